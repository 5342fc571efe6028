"""The princess as a skeletal animation: character.json, character.atlas, character.png.

princess/princess.svg draws her in her setup pose, one group per part; princess/rig.json
names each part's bone and rectangle, the bones' setup positions and the animations. The
parts are packed into one page picture (a shelf packer), which is rendered once from an
SVG that shows each group through a window the size of its rectangle. Attachments are
one page pixel per skeleton unit, centred where their rectangle sits in the setup pose."""

import base64
import hashlib
import json
import math
import os
import re

from . import cache, pictures, princess

PADDING = 2  # transparent pixels around every region, so linear filtering never bleeds
PAGE_WIDTH = 1024


class Region:
    def __init__(self, name, x, y, width, height):
        self.name = name
        self.x, self.y, self.width, self.height = x, y, width, height


def atlas_text(page, page_width, page_height, regions):
    lines = ["", page, f"size: {page_width},{page_height}", "format: RGBA8888",
             "filter: Linear,Linear", "repeat: none"]
    for r in regions:
        lines += [r.name, "  rotate: false", f"  xy: {r.x}, {r.y}", f"  size: {r.width}, {r.height}",
                  f"  orig: {r.width}, {r.height}", "  offset: 0, 0", "  index: -1"]
    return "\n".join(lines) + "\n"


def pack(sizes, page_width):
    """Shelf packing, tallest first: {name: (x, y)} and the page height (a power of two)."""
    order = sorted(sizes, key=lambda name: (-sizes[name][1], name))
    places, x, y, shelf = {}, PADDING, PADDING, 0
    for name in order:
        w, h = sizes[name]
        if w + 2 * PADDING > page_width:
            raise ValueError(f"part '{name}' is wider than the page")
        if x + w + PADDING > page_width:
            x, y, shelf = PADDING, y + shelf + PADDING, 0
        places[name] = (x, y)
        x += w + PADDING
        shelf = max(shelf, h)
    used = y + shelf + PADDING
    return places, 1 << math.ceil(math.log2(used))


def bone_positions(rig):
    """Setup positions of the bones in the root's unscaled space, by name."""
    positions = {"root": (0.0, 0.0)}
    for bone in rig["bones"]:
        if bone["parent"] not in positions:
            raise ValueError(f"bone '{bone['name']}' comes before its parent '{bone['parent']}'")
        positions[bone["name"]] = tuple(float(v) for v in bone["at"])
    return positions


def _number(value):
    """Whole numbers as ints, the rest rounded to 0.01: stable, readable JSON."""
    value = round(value, 2)
    return int(value) if value == int(value) else value


def skeleton_json(rig, regions):
    at = bone_positions(rig)
    bones = [{"name": "root", "x": 0, "y": 0, "rotation": 0, "scaleX": rig["root_scale_x"],
              "scaleY": 1}]
    for bone in rig["bones"]:
        px, py = at[bone["parent"]]
        x, y = at[bone["name"]]
        bones.append({"name": bone["name"], "parent": bone["parent"], "x": _number(x - px),
                      "y": _number(y - py), "rotation": 0, "scaleX": 1, "scaleY": 1,
                      "length": bone.get("length", 0)})
    slots, skin = [], {}
    left = bottom = math.inf
    right = top = -math.inf
    for part in rig["parts"]:
        name, bone = part["name"], part["bone"]
        sx, sy, sw, sh = part["rect"]
        cx, cy = sx + sw / 2, -(sy + sh / 2)  # SVG y runs down, skeleton y up
        bx, by = at[bone]
        region = regions[name]
        slots.append({"name": name, "bone": bone, "attachment": name})
        skin[name] = {name: {"x": _number(cx - bx), "y": _number(cy - by), "rotation": 0,
                             "scaleX": 1, "scaleY": 1, "width": region.width,
                             "height": region.height}}
        left, right = min(left, sx), max(right, sx + sw)
        bottom, top = min(bottom, -(sy + sh)), max(top, -sy)
    body = {"bones": bones, "slots": slots, "skins": {"default": skin},
            "animations": rig["animations"]}
    digest = hashlib.sha1(json.dumps(body, sort_keys=True).encode()).digest()
    header = {"hash": base64.b64encode(digest).decode()[:27], "spine": "3.8",
              "width": _number((right - left) * rig["root_scale_x"]),
              "height": _number(top - bottom)}
    return {"skeleton": header, **body}


_OUTER = re.compile(r"^(.*?<svg\b[^>]*>)(.*)(</svg>\s*)$", re.S)


def page_svg(svg_text, rig, places, page_width, page_height):
    """The page: every part's group seen through a window at its packed place."""
    match = _OUTER.match(svg_text)
    if not match:
        raise ValueError("princess.svg has no <svg> element")
    content = match.group(2)
    windows = []
    for part in rig["parts"]:
        sx, sy, sw, sh = part["rect"]
        x, y = places[part["name"]]
        windows.append(f'  <svg x="{x}" y="{y}" width="{sw}" height="{sh}" '
                       f'viewBox="{sx} {sy} {sw} {sh}" overflow="hidden">'
                       f'<use xlink:href="#{part["name"]}"/></svg>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'viewBox="0 0 {page_width} {page_height}">\n<defs>{content}</defs>\n'
            + "\n".join(windows) + "\n</svg>\n")


def _write_text(path, text):
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    os.replace(tmp, path)


def make_character(svg_path, rig_path, assets_dir, work_dir):
    with open(rig_path, encoding="utf-8") as f:
        rig = json.load(f)
    with open(svg_path, encoding="utf-8") as f:
        svg_text = f.read()
    for name, content in princess.skeleton_groups().items():
        svg_text = svg_text.replace(f'<g id="{name}"/>', f'<g id="{name}">{content}</g>')
    for part in rig["parts"]:
        if f'id="{part["name"]}"' not in svg_text:
            raise ValueError(f"princess.svg has no group with id '{part['name']}'")
    sizes = {p["name"]: (int(p["rect"][2]), int(p["rect"][3])) for p in rig["parts"]}
    places, page_height = pack(sizes, PAGE_WIDTH)
    regions = {name: Region(name, *places[name], *sizes[name]) for name in sizes}
    page = rig["page"]
    stem = os.path.splitext(page)[0]
    page_source = page_svg(svg_text, rig, places, PAGE_WIDTH, page_height)
    _write_text(os.path.join(work_dir, stem + "_page.svg"), page_source)
    pictures.render_svg(page_source, PAGE_WIDTH, page_height, os.path.join(assets_dir, page))
    ordered = [regions[p["name"]] for p in rig["parts"]]
    _write_text(os.path.join(assets_dir, stem + ".atlas"),
                atlas_text(page, PAGE_WIDTH, page_height, ordered))
    _write_text(os.path.join(assets_dir, stem + ".json"),
                json.dumps(skeleton_json(rig, regions), indent=1) + "\n")


def jobs(ctx):
    folder = os.path.join(ctx.content_dir, "princess")
    svg_path = os.path.join(folder, "princess.svg")
    rig_path = os.path.join(folder, "rig.json")
    outputs = [os.path.join(ctx.assets_dir, n) for n in
               ("character.png", "character.atlas", "character.json")]
    key = cache.recipe_key(__file__, pictures.__file__, princess.__file__, svg_path, rig_path)
    return [ctx.job("character", outputs, key,
                    lambda: make_character(svg_path, rig_path, ctx.assets_dir, ctx.work_dir))]
