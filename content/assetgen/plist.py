"""XML property lists written from plain Python values (dicts, lists, str, int, float, bool).

The output is stable: keys keep the order of the source, reals are written with the
shortest text that reads back to the same value, and there is no date anywhere."""

from xml.sax.saxutils import escape

HEADER = (
    '<?xml version="1.0" encoding="UTF-8"?>\n'
    '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
    '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
    '<plist version="1.0">\n'
)


def _real(value):
    text = repr(float(value))
    return text[:-2] if text.endswith(".0") else text


def _write(value, indent, out):
    pad = "\t" * indent
    if isinstance(value, bool):
        out.append(f"{pad}<{'true' if value else 'false'}/>")
    elif isinstance(value, int):
        out.append(f"{pad}<integer>{value}</integer>")
    elif isinstance(value, float):
        out.append(f"{pad}<real>{_real(value)}</real>")
    elif isinstance(value, str):
        out.append(f"{pad}<string>{escape(value)}</string>")
    elif isinstance(value, dict):
        out.append(f"{pad}<dict>")
        for key, item in value.items():
            out.append(f"{pad}\t<key>{escape(str(key))}</key>")
            _write(item, indent + 1, out)
        out.append(f"{pad}</dict>")
    elif isinstance(value, (list, tuple)):
        out.append(f"{pad}<array>")
        for item in value:
            _write(item, indent + 1, out)
        out.append(f"{pad}</array>")
    else:
        raise TypeError(f"cannot write {type(value).__name__} to a property list")


def dumps(value):
    out = []
    _write(value, 0, out)
    return HEADER + "\n".join(out) + "\n</plist>\n"


def write(path, value):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(dumps(value))
