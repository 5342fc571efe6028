#!/usr/bin/env python3
"""The checker's matching rules on made-up traces: order, exact and regular-expression lines,
forbidden lines between two matches, run marks, the complete trace, and the facts of `@` lines
about the nodes of a dump."""

import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_scenario  # noqa: E402
from check_scenario import (Expectation, Failure, check_exact, check_expect,  # noqa: E402
                            expectations_of)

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


def node(name, kind="Sprite", children=(), **fields):
    """A dump node as the runner writes it (numbers given as the text it prints)."""
    written = {"type": kind, "name": name, "tag": -1, "z": 0, "x": 0, "y": 0, "sx": 1, "sy": 1,
               "visible": True, "opacity": 255, "actions": 0}
    written.update(fields)
    written["children"] = list(children)
    return written


def dump_line(time, root):
    text = json.dumps(root, separators=(",", ":"), ensure_ascii=False)
    # the runner prints numbers with %g: 1e+08, not 100000000
    return f"{time} dump " + text.replace('"x":100000000', '"x":1e+08')


def screen(panel_open):
    return node("", "Scene", [
        node("MainScreen", "Layer", sx=0.82, children=[
            node("MainScreen_Bg.png", x=384, y=512, sx=1.22, blend=[1, 771]),
            node("Eye.png", x=266.088, y=666.264, actions=4),
            node("Eye.png", x=358.088, y=666.264),
            node("Button.png", sx=0.986667),
            node("a picture.png", x=3),
            node("DV_SubPanel_NextButton.png", x=10),
            node("", "Menu", x=-70, y=270, enabled=True, children=[
                node("Setting_3_1.png", "MenuItem", tag=1002, x=100000000, enabled=panel_open),
                node("Setting_1_1.png", "MenuItem", tag=1000, x=55, enabled=True),
            ]),
        ] + ([node("Panel.png")] if panel_open else [])),
    ])


DUMP_TRACE = [
    "0.017 scene MainScreen",
    dump_line("1.000", screen(panel_open=False)),
    "1.000 state {\"Sound_Music\":1}",
    "1.000 log between",
    dump_line("2.000", screen(panel_open=True)),
]


class NodeFacts(unittest.TestCase):
    CASES = [
        # (expect lines, passes)
        (["@ MainScreen_Bg.png x=384 y=512 sx=1.22"], True),
        (["@ MainScreen_Bg.png x=385"], False),
        (["@ Nothing.png"], False),
        (["@ MainScreen_Bg.png nosuch=1"], False),
        # the dump's time, as the trace writes it
        (["@ 1.000 MainScreen_Bg.png"], True),
        (["@ 1.500 MainScreen_Bg.png"], False),
        # numbers by their value as written: %g's text is the whole value
        (["@ Setting_3_1.png x=1e+08"], True),
        (["@ Setting_3_1.png x=100000000"], True),
        (["@ Button.png sx=0.986667"], True),
        (["@ Button.png sx=0.99"], False),
        (["@ Eye.png x=265~2"], True),
        (["@ Eye.png x=265~1"], False),
        (["@ Eye.png actions>0"], True),
        (["@ Eye.png actions>4"], False),
        (["@ Eye.png actions>=4"], True),
        (["@ Eye.png actions<1"], True),
        (["@ MainScreen sx!=1"], True),
        (["@ MainScreen sx!=0.82"], False),
        (["@ MainScreen type>1"], False),  # text is not a number
        # text, booleans and arrays as the dump writes them
        (["@ MainScreen type=Layer"], True),
        (["@ MainScreen type=layer"], False),
        (["@ Setting_1_1.png enabled=true"], True),
        (["@ Setting_1_1.png enabled=1"], False),
        (["@ MainScreen_Bg.png blend=[1,771]"], True),
        (["@ MainScreen_Bg.png blend=[1,770]"], False),
        (['@ "a picture.png" x=3'], True),
        # every field of a fact on one node: two eyes do not make one
        (["@ Eye.png x=358.088 actions=0"], True),
        (["@ Eye.png x=358.088 actions=4"], False),
        # any name, picked by the fields; a shell pattern
        (["@ * tag=1002 enabled=false"], True),
        (["@ * type=Menu x=-70 y=270"], True),
        (["@ * type=Menu x=70"], False),
        (["@ DV_SubPanel* x=10"], True),
        # the parent's fields
        (["@ Setting_3_1.png parent.type=Menu parent.x=-70"], True),
        (["@ Setting_3_1.png parent.x=70"], False),
        (["@ MainScreen_Bg.png parent.parent.type=Scene"], True),
        (["@ MainScreen_Bg.png parent.parent.parent.type=Scene"], False),  # above the root
        # a field there or not, a node there or not
        (["@ MainScreen_Bg.png blend"], True),
        (["@ MainScreen blend"], False),
        (["@ MainScreen !blend"], True),
        (["@ MainScreen_Bg.png !blend"], False),
        (["@ 1.000 !Panel.png"], True),
        (["@ 2.000 !Panel.png"], False),
        (["@ !DV_SubPanel*"], False),
        (["@ 1.000 !Setting_3_1.png enabled=true"], True),
        (["@ 1.000 !Setting_3_1.png enabled=false"], False),
        # following @ lines are one dump: the first dump on which all of them hold
        (["@ Setting_3_1.png enabled=false", "@ Setting_1_1.png enabled=true"], True),
        (["@ Setting_3_1.png enabled=true", "@ Panel.png"], True),
        (["@ Setting_3_1.png enabled=false", "@ Panel.png"], False),
        (["@ Setting_3_1.png enabled=false", "# a comment keeps them together", "@ Panel.png"],
         False),
        # a blank line or another line between them: two dumps, in order
        (["@ Setting_3_1.png enabled=false", "", "@ Panel.png"], True),
        (["@ Panel.png", "", "@ Setting_3_1.png enabled=false"], False),
        (["@ Setting_3_1.png enabled=false", "1.000 log between", "@ Panel.png"], True),
        (["@ Panel.png", "1.000 log between"], False),
        # forbidden between two matches
        (["0.017 scene MainScreen", "! @ Panel.png", "1.000 log between"], True),
        (["1.000 log between", "! @ Panel.png"], False),
        (["0.017 scene MainScreen", "! @ Panel.png", "! @ Nothing.png", "1.000 log between"],
         True),
    ]

    def test_cases(self):
        for lines, passes in self.CASES:
            with self.subTest(lines=lines):
                items = expectations_of(lines, "case.expect")
                if passes:
                    check_expect(items, DUMP_TRACE)
                else:
                    with self.assertRaises(Failure):
                        check_expect(items, DUMP_TRACE)

    BAD_LINES = [
        ["@ "],
        ["@ 1.000"],
        ["@ X x="],
        ["@ X x=1~"],
        ["@ X x=a~1"],
        ["@ X x>abc"],
        ["@ X !x=3"],
        ["@ X 9x=3"],
        ["@ X 'unclosed"],
        ["@ 1.000 A", "@ 2.000 B"],  # one dump has one time
    ]

    def test_lines_it_cannot_read_name_their_line(self):
        for lines in self.BAD_LINES:
            with self.subTest(lines=lines):
                with self.assertRaises(Failure) as caught:
                    expectations_of(["0.017 scene MainScreen"] + lines, "bad.expect")
                self.assertIn(f"bad.expect:{len(lines) + 1}", str(caught.exception))

    REPORTS = [
        # (expect lines, what the report must say): the file and line, the dump, the node,
        # each field that differs and what the dump had there
        (["0.017 scene MainScreen", "@ 1.000 MainScreen_Bg.png x=385 y=512"],
         ["t.expect line 2", "trace line 2 at 1.000", "t.expect:2: node MainScreen_Bg.png",
          "Scene/MainScreen/MainScreen_Bg.png: x is 384, expected 385"]),
        (["@ Setting_2_1.png"], ["no node named Setting_2_1.png", "Setting_1_1.png"]),
        (["@ MainScreen nosuch=3"], ["t.expect:1", "no field nosuch"]),
        (["@ 2.000 !Panel.png"], ["is in the dump, expected none: Scene/MainScreen/Panel.png"]),
        (["@ Eye.png x=358.088 actions=4"],
         ["Scene/MainScreen/Eye.png: actions is 0, expected 4",
          "Scene/MainScreen/Eye.png: x is 266.088, expected 358.088"]),
        (["@ Eye.png x=100~2"], ["x is 266.088, expected 100 within 2"]),
        (["@ Eye.png actions>4"], ["actions is 4, expected > 4"]),
        (["@ 3.000 MainScreen"], ["no dump line at 3.000", "dumps there at 1.000, 2.000"]),
    ]

    def test_report_says_what_the_dump_had(self):
        for lines, said in self.REPORTS:
            with self.subTest(lines=lines):
                with self.assertRaises(Failure) as caught:
                    check_expect(expectations_of(lines, "t.expect"), DUMP_TRACE)
                for text in said:
                    self.assertIn(text, str(caught.exception))

    def test_report_names_a_dump_it_cannot_read(self):
        trace = DUMP_TRACE + ['3.000 dump {"type":"Scene","children":[']  # cut short
        for lines in (["@ 3.000 MainScreen"], ["@ Nothing.png"]):
            with self.subTest(lines=lines):
                with self.assertRaises(Failure) as caught:
                    check_expect(expectations_of(lines), trace)
                self.assertIn("trace line 6: the checker cannot read this dump (not JSON",
                              str(caught.exception))

    def test_report_lists_only_the_fields_that_differ(self):
        with self.assertRaises(Failure) as caught:
            check_expect(expectations_of(["@ MainScreen_Bg.png x=385 y=512"]), DUMP_TRACE)
        self.assertNotIn("y is", str(caught.exception))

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
