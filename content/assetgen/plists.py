"""Property lists: every plists/NAME.json (content/plists/ and each activity's own
content/ACTIVITY/plists/) becomes NAME.plist in the assets folder.

JSON numbers written with a decimal point or exponent become <real>, the others
<integer>; strings, booleans, objects and arrays map one to one. Key order is kept."""

import glob
import json
import os

from . import cache, plist


def convert(source, output):
    with open(source, encoding="utf-8") as f:
        value = json.load(f)
    if not isinstance(value, dict):
        raise ValueError(f"{source}: the top level must be an object (a plist dict)")
    tmp = output + ".tmp"
    plist.write(tmp, value)
    os.replace(tmp, output)


def jobs(ctx):
    result = []
    sources = glob.glob(os.path.join(ctx.content_dir, "plists", "*.json"))
    sources += glob.glob(os.path.join(ctx.content_dir, "*", "plists", "*.json"))
    for source in sorted(sources):
        name = os.path.splitext(os.path.basename(source))[0] + ".plist"
        output = os.path.join(ctx.assets_dir, name)
        key = cache.recipe_key(__file__, plist.__file__, source)
        result.append(ctx.job(name, [output], key,
                              lambda source=source, output=output: convert(source, output)))
    return result
