#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests: once optimised, once with
# the address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup
cmake --workflow --preset default
cmake --workflow --preset asan
