#!/usr/bin/env python3
"""The checker's matching rules on made-up traces: order, exact and regular-expression lines,
forbidden lines between two matches, run marks, the complete trace."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_scenario  # noqa: E402
from check_scenario import Expectation, Failure, check_exact, check_expect  # noqa: E402

TRACE = [
    "0.000 store set Scale_Ratio float 1",
    "0.000 log Sound_Music = 1",
    "0.017 scene SplashActivity",
    "0.517 log method called",
    "0.533 scene MainScreen",
    "=== run 2",
    "0.000 store set Scale_Ratio float 1",
    "0.017 scene SplashActivity",
]


def expect(*lines):
    return [Expectation(n, line) for n, line in enumerate(lines, start=1)]


class Matching(unittest.TestCase):
    CASES = [
        # (expect lines, passes)
        (["0.000 log Sound_Music = 1", "0.533 scene MainScreen"], True),
        (["0.533 scene MainScreen", "0.000 log Sound_Music = 1"], False),  # order
        (["0.000 log Sound_Music"], False),  # a whole line, not a prefix
        (["~ [0-9.]+ scene Main.*"], True),
        (["~ scene Main"], False),  # a regex matches the whole line too
        (["0.017 scene SplashActivity", "! 0.517 log method called", "0.533 scene MainScreen"], False),
        (["0.017 scene SplashActivity", "! ~ .* method .*", "0.533 scene MainScreen"], False),
        (["0.517 log method called", "! ~ .* method .*", "0.533 scene MainScreen"], True),
        (["! ~ .* scene .*", "0.000 log Sound_Music = 1"], True),  # before the first match
        (["! ~ .* scene .*", "0.517 log method called"], False),
        (["0.533 scene MainScreen", "! ~ .* scene SplashActivity"], False),  # to the end
        (["0.533 scene MainScreen", "=== run 2", "0.017 scene SplashActivity"], True),
        (["=== run 2", "0.533 scene MainScreen"], False),  # run 1's line is not in run 2
        # the first occurrence is taken, so a forbidden window is as short as it can be
        (["0.000 store set Scale_Ratio float 1", "! 0.017 scene SplashActivity",
          "0.000 log Sound_Music = 1"], True),
    ]

    def test_cases(self):
        for lines, passes in self.CASES:
            with self.subTest(lines=lines):
                if passes:
                    check_expect(expect(*lines), TRACE)
                else:
                    with self.assertRaises(Failure):
                        check_expect(expect(*lines), TRACE)

    def test_report_names_the_missing_line_and_where_it_looked(self):
        with self.assertRaises(Failure) as caught:
            check_expect(expect("0.017 scene SplashActivity", "0.600 scene MainScreen"), TRACE)
        report = str(caught.exception)
        self.assertIn("expect line 2", report)
        self.assertIn("searched from trace line 4", report)
        self.assertIn("0.533 scene MainScreen", report)  # the same channel, later on

    def test_bad_regex_is_reported(self):
        with self.assertRaises(Failure):
            Expectation(3, "~ (unclosed")


class Files(unittest.TestCase):
    def test_expect_file_skips_blank_lines_and_comments(self):
        with tempfile.NamedTemporaryFile("w", suffix=".expect", delete=False) as f:
            f.write("# a comment\n\n0.533 scene MainScreen\n")
        try:
            items = check_scenario.read_expectations(f.name)
        finally:
            os.unlink(f.name)
        self.assertEqual([(i.number, i.text) for i in items], [(3, "0.533 scene MainScreen")])

    def test_complete_trace_must_be_identical(self):
        with tempfile.NamedTemporaryFile("w", suffix=".trace", delete=False) as f:
            f.write("\n".join(TRACE) + "\n")
        try:
            check_exact(f.name, TRACE)
            with self.assertRaises(Failure):
                check_exact(f.name, TRACE[:-1])
        finally:
            os.unlink(f.name)

    def test_script_arguments_come_from_the_header_only(self):
        with tempfile.NamedTemporaryFile("w", suffix=".script", delete=False) as f:
            f.write("# args: --frame 600x800\n# about it\n# args: --missing-java 'A/B.c'\n"
                    "wait 1\n# args: --no-java\n")
        try:
            args = check_scenario.script_arguments(f.name)
        finally:
            os.unlink(f.name)
        self.assertEqual(args, ["--frame", "600x800", "--missing-java", "A/B.c"])


if __name__ == "__main__":
    unittest.main()
