#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests: once optimised, once with
# the address and undefined-behaviour sanitizers, the web page once; then fuzzes the file
# readers briefly.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup test
# The C++ sources as the checked-in .clang-format lays them out (scripts/check-format --fix).
scripts/check-format
cmake --workflow --preset default
# The web page in headless Chromium, once (it builds the web preset).
ctest --preset web
cmake --workflow --preset asan
# The readers of outside bytes, fuzzed for a few seconds each (clang; a small build of its own).
scripts/fuzz
