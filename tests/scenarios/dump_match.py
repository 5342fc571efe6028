"""Expectations on the nodes of a `dump` line, by field name (see README.md here).

    @ [TIME] NAME field=value ...

says that a dump line (at TIME, as the trace writes it, or at any time) holds a node named
NAME whose fields are as stated. `@` lines that follow one another in an .expect file are
facts about one and the same dump line. A fact is checked against the parsed dump, so it
cannot slip from one node into the next as a regular expression over the line can.

NAME is the node's `name` as the dump writes it, or a shell pattern: `*` for a node of any
name (the fields then pick it), `DV_SubPanel*`. `!NAME` says that no such node (with those
fields) is in the dump.

A field is written `FIELD OP VALUE`, with OP one of = != < > <= >=:
- a number is compared by its value as the dump writes it (the dump prints %g, so 0.986667
  is the whole value; `x=1e+08` and `x=100000000` are the same); `x=265~5` allows 5 either
  way; < > <= >= compare numbers only;
- text is compared with the decoded string, true/false/null as written, an array as the
  dump writes it, without spaces: `box=[258,115,538,239]`;
- `parent.FIELD` is a field of the node's parent (`parent.parent.x` of its grandparent);
- `FIELD` alone says the node has the field, `!FIELD` that it has not.
Values with spaces are quoted as in a shell: `@ "a picture.png" x=3`."""

import fnmatch
import functools
import json
import re
import shlex

TIME = re.compile(r"[0-9]+\.[0-9]{3}")
FIELD = re.compile(r"(?P<absent>!)?(?P<path>(?:parent\.)*[A-Za-z_][A-Za-z0-9_]*)"
                   r"(?:(?P<op>!=|<=|>=|=|<|>)(?P<value>.*))?")
ANY_NAME = "*"
PATTERN_SIGNS = re.compile(r"[*?[]")
# How many nodes a failure shows for one fact, closest first.
SHOWN_NODES = 3


class BadFact(Exception):
    """An `@` line the checker cannot read."""


class Number(str):
    """A number exactly as the dump wrote it."""

    @property
    def value(self):
        return float(self)


def written(value):
    """A dump value as the dump writes it: numbers as printed, strings decoded."""
    if isinstance(value, Number):
        return str(value)
    if isinstance(value, str):
        return value
    if isinstance(value, list):
        return "[" + ",".join(written_in_array(v) for v in value) + "]"
    if isinstance(value, dict):
        return "{...}"
    return json.dumps(value)  # true, false, null


def written_in_array(value):
    return json.dumps(value, ensure_ascii=False) if type(value) is str else written(value)


def as_number(text):
    try:
        return float(text)
    except ValueError:
        return None


class Field:
    """One field of a fact: `FIELD OP VALUE`, `FIELD` (there) or `!FIELD` (not there)."""

    def __init__(self, token, where):
        found = FIELD.fullmatch(token)
        if not found:
            raise BadFact(f"{where}: cannot read the field {token!r} (FIELD=VALUE, FIELD, !FIELD)")
        self.token = token
        self.absent = found["absent"] is not None
        self.steps_up = found["path"].count("parent.")
        self.name = found["path"].rsplit(".", 1)[-1]
        self.op = found["op"]
        self.tolerance = None
        self.value = found["value"]
        if self.absent and self.op:
            raise BadFact(f"{where}: {token!r}: an absent field has no value")
        if self.op and self.value == "":
            raise BadFact(f"{where}: {token!r}: no value after {self.op}")
        if self.op == "=" and "~" in self.value:
            value, tolerance = self.value.rsplit("~", 1)
            self.value, self.tolerance = value, as_number(tolerance)
            if as_number(value) is None or self.tolerance is None or self.tolerance < 0:
                raise BadFact(f"{where}: {token!r}: a tolerance is NUMBER~NUMBER")
        if self.op in ("<", ">", "<=", ">=") and as_number(self.value) is None:
            raise BadFact(f"{where}: {token!r}: {self.op} compares numbers")

    def label(self):
        return "parent." * self.steps_up + self.name

    def mismatch(self, entry):
        """None when the field of this node is as stated, else what the dump had."""
        for _ in range(self.steps_up):
            entry = entry.parent
            if entry is None:
                return f"{self.label()}: the node has no parent"
        node = entry.node
        if self.absent:
            if self.name in node:
                return f"{self.label()} is {written(node[self.name])}, expected no such field"
            return None
        if self.name not in node:
            return f"no field {self.label()}"
        if self.op is None:
            return None
        actual = node[self.name]
        if self.holds(actual):
            return None
        return f"{self.label()} is {written(actual)}, expected {self.stated()}"

    def stated(self):
        if self.tolerance is not None:
            return f"{self.value} within {self.tolerance:g}"
        return self.value if self.op == "=" else f"{self.op} {self.value}"

    def holds(self, actual):
        number = actual.value if isinstance(actual, Number) else None
        wanted = as_number(self.value)
        if self.op in ("=", "!="):
            if number is not None and wanted is not None:
                same = abs(number - wanted) <= (self.tolerance or 0)
            else:
                same = self.tolerance is None and written(actual) == self.value
            return same == (self.op == "=")
        if number is None:
            return False
        return {"<": number < wanted, ">": number > wanted,
                "<=": number <= wanted, ">=": number >= wanted}[self.op]


class Entry:
    """A node of a parsed dump, with its parent and its place in the tree."""

    def __init__(self, node, parent):
        self.node = node
        self.parent = parent
        label = node.get("name") or node.get("type") or "?"
        self.path = f"{parent.path}/{label}" if parent else label

    def describe(self):
        tag = self.node.get("tag")
        return self.path + (f" (tag {tag})" if tag not in (None, "-1") else "")


class Dump:
    """A dump line's tree, its nodes in order and by name; `error` says why a dump line could
    not be read (the runner writes one JSON object a line)."""

    def __init__(self, time, root, error=None):
        self.time = time
        self.error = error
        self.entries = []
        self.by_name = {}
        pending = [(root, None)] if root is not None else []
        while pending:
            node, parent = pending.pop()
            entry = Entry(node, parent)
            self.entries.append(entry)
            self.by_name.setdefault(node.get("name"), []).append(entry)
            children = node.get("children")
            if isinstance(children, list):
                pending.extend((child, entry) for child in reversed(children)
                               if isinstance(child, dict))


@functools.lru_cache(maxsize=32)
def parse_dump(line):
    """The dump a trace line prints, or None for any other line."""
    words = line.split(" ", 2)
    if len(words) < 3 or words[1] != "dump":
        return None
    try:
        root = json.loads(words[2], parse_int=Number, parse_float=Number)
    except ValueError as error:
        return Dump(words[0], None, f"not JSON: {error}")
    if not isinstance(root, dict):
        return Dump(words[0], None, "not a JSON object")
    return Dump(words[0], root)


class NodeFact:
    """One `@` line: a node of the dump and its fields."""

    def __init__(self, number, text, where):
        self.number = number
        self.where = where
        try:
            words = shlex.split(text)
        except ValueError as error:
            raise BadFact(f"{where}: {error}")
        self.time = words.pop(0) if words and TIME.fullmatch(words[0]) else None
        if not words:
            raise BadFact(f"{where}: no node name after @ (a name, or * for any node)")
        name = words.pop(0)
        self.absent = name.startswith("!") and name != "!"
        self.name = name[1:] if self.absent else name
        self.fields = [Field(word, where) for word in words]

    def candidates(self, dump):
        if self.name == ANY_NAME:
            return dump.entries
        if PATTERN_SIGNS.search(self.name):
            return [e for e in dump.entries if isinstance(e.node.get("name"), str)
                    and fnmatch.fnmatchcase(e.node["name"], self.name)]
        return dump.by_name.get(self.name, [])

    def misses(self, entry):
        return [m for m in (field.mismatch(entry) for field in self.fields) if m is not None]

    def holds(self, dump):
        found = any(not self.misses(entry) for entry in self.candidates(dump))
        return found != self.absent

    def node_label(self):
        picked = " ".join(field.token for field in self.fields)
        return (f"node {self.name}" if self.name != ANY_NAME else "a node") + \
            (f" with {picked}" if picked else "")

    def explain(self, dump):
        """Why this fact does not hold on the dump: the nodes it names and what they had."""
        if self.absent:
            there = [e for e in self.candidates(dump) if not self.misses(e)]
            return [f"{self.where}: {self.node_label()} is in the dump, expected none: "
                    + ", ".join(e.describe() for e in there[:SHOWN_NODES])]
        candidates = self.candidates(dump)
        if not candidates:
            return [f"{self.where}: no node named {self.name} in the dump; names there: "
                    + similar_names(self.name, dump)]
        closest = sorted(candidates, key=lambda e: len(self.misses(e)))[:SHOWN_NODES]
        lines = [f"{self.where}: {self.node_label()}: not in the dump; the closest of "
                 f"{len(candidates)} node(s):"]
        for entry in closest:
            lines.append(f"    {entry.describe()}: " + "; ".join(self.misses(entry)))
        return lines


def similar_names(name, dump, limit=8):
    names = sorted(n for n in dump.by_name if isinstance(n, str) and n)
    stem = re.split(r"[._0-9]", name, maxsplit=1)[0].lower()
    alike = [n for n in names if stem and stem in n.lower()]
    shown = alike or names
    more = f" (and {len(shown) - limit} more)" if len(shown) > limit else ""
    return ", ".join(shown[:limit]) + more


class DumpExpectation:
    """Consecutive `@` lines of an .expect file: facts about the nodes of one dump line."""

    def __init__(self, facts, forbidden, source):
        self.facts = facts
        self.forbidden = forbidden
        self.number = facts[0].number
        self.source = source
        self.time = facts[0].time
        for fact in facts[1:]:
            if fact.time is not None:
                raise BadFact(f"{fact.where}: only the first @ line of a dump gives its time "
                              "(a blank line between them starts another dump)")

    def matches(self, line):
        dump = parse_dump(line)
        if dump is None or dump.error or (self.time is not None and dump.time != self.time):
            return False
        return all(fact.holds(dump) for fact in self.facts)

    def describe(self):
        last = self.facts[-1].number
        lines = f"line {self.number}" if last == self.number else f"lines {self.number}-{last}"
        when = f" at {self.time}" if self.time else ""
        names = ", ".join(("no " if fact.absent else "") + fact.name for fact in self.facts)
        return f"{self.source} {lines} (nodes of a dump{when}): {names}"

    def explain(self, trace, position):
        """The dump after `position` that comes closest, and each fact it fails."""
        dumps, unread = [], []
        for i in range(position, len(trace)):
            dump = parse_dump(trace[i])
            if dump is not None and (self.time is None or dump.time == self.time):
                (unread if dump.error else dumps).append((i, dump))
        report = [f"trace line {i + 1}: the checker cannot read this dump ({dump.error})"
                  for i, dump in unread[:1]]
        if not dumps:
            if unread:
                return report
            times = [parse_dump(trace[i]).time for i in range(position, len(trace))
                     if parse_dump(trace[i]) is not None]
            at = f" at {self.time}" if self.time else ""
            there = f"; dumps there at {', '.join(times)}" if times else ""
            return [f"no dump line{at} from trace line {position + 1} on{there}"]
        line, dump = min(dumps, key=lambda d: sum(not f.holds(d[1]) for f in self.facts))
        report.append(f"the closest dump: trace line {line + 1} at {dump.time}"
                      + (f" (of {len(dumps)} tried)" if len(dumps) > 1 else ""))
        for fact in self.facts:
            if not fact.holds(dump):
                report.extend(fact.explain(dump))
        return report
