"""Atlas pages: the pictures of each table packed into a few large pictures, so that a screen
draws from one texture instead of one per picture.

Groups come from the tables themselves, so a new row joins its group without being listed:
content/pictures.tsv (the frame's screens) is the group "frame", each activity's own table
content/ACTIVITY/pictures.tsv the group ACTIVITY. A picture larger than LARGE_AREA pixels (the
full-screen backgrounds) stays a file of its own, and so does a group's only small picture,
and so do the pictures of the game's first frame (FIRST_FRAME): launch decodes only what the
splash draws, not a whole page for its one button.

The packing is stb_rect_pack's, through the build's atlas_pack program (content/packer/),
which also composes the pages: pictures premultiplied, each with PADDING pixels of its own
edge repeated around it, so linear filtering at a picture's edge never reads a neighbour.
Pages are at most PAGE_SIDE pixels a side (what every GL ES 2.0 phone takes) and cut to what
they hold; GL ES 2.0 draws such sizes with clamped, unmipmapped textures, as the engine does.

The frame list, FRAME_LIST in the assets folder, gives for every page its file and size and
for every picture in it its rectangle (x, y from the top left, its width and height):

    {"pages": [{"file": "atlas_frame_0.png", "group": "frame", "width": W, "height": H,
                "premultiplied": true,
                "pictures": {"MainScreen_Play.png": [X, Y, W, H], ...}}, ...],
     "files": {"MainScreen_Bg.png": "frame", ...},
     "resident": ["frame"]}

"files" gives the group of each picture that stays a file. "resident" names the groups whose
pictures the engine keeps cached while no screen shows them: the frame's screens come back
often; an activity's pictures are let go when the player leaves it, and read again on the
next visit."""

import json
import os

from . import tools

FRAME_LIST = "atlases.json"
PAGE_SIDE = 2048
PADDING = 2
LARGE_AREA = 512 * 512
FIRST_FRAME = {"splash_tarnwick_portarit.png", "play_portrait.png"}
RESIDENT_GROUPS = ["frame"]
# The rooms' backgrounds stand in the frame's table (their sizes are written beside the
# screens' scales there) but belong to their rooms: they go when the player leaves the room.
ROOM_BACKGROUNDS = {"HV_Background.png": "hair", "SV_Background.png": "spa",
                    "MV_Bg_Ipad.png": "makeup", "Dressup_Background.png": "dressup"}


def group_name(ctx, picture):
    folder = os.path.abspath(picture.folder)
    return "frame" if folder == os.path.abspath(ctx.content_dir) else os.path.basename(folder)


def page_file(group, index):
    return f"atlas_{group}_{index}.png"


class Page:
    def __init__(self, group, index, width, height):
        self.group = group
        self.file = page_file(group, index)
        self.width = width
        self.height = height
        self.frames = []  # (picture, x, y)


def plan(ctx, pictures):
    """(pages, singles): the pages with their pictures placed, and the pictures that stay
    files of their own. Every picture stays single without a packer."""
    if not ctx.packer:
        return [], list(pictures)
    groups = {}
    singles = []
    for picture in pictures:
        if picture.width * picture.height > LARGE_AREA or picture.name in FIRST_FRAME:
            singles.append(picture)
        else:
            groups.setdefault(group_name(ctx, picture), []).append(picture)
    pages = []
    for group, members in sorted(groups.items()):
        if len(members) < 2:
            singles.extend(members)
            continue
        listing = "".join(f"{p.name} {p.width} {p.height}\n" for p in members)
        if any(" " in p.name for p in members):
            # The packer reads names as words; such a group stays as files.
            singles.extend(members)
            continue
        try:
            out = tools.run([ctx.packer, "plan", str(PAGE_SIDE), str(PADDING)],
                            listing.encode("utf-8")).decode("utf-8")
        except tools.ToolError as error:
            raise ValueError(f"packing the pictures of {group}: {error}")
        by_name = {p.name: p for p in members}
        group_pages = []
        for line in out.splitlines():
            words = line.split()
            if words[0] == "page":
                group_pages.append(Page(group, int(words[1]), int(words[2]), int(words[3])))
            elif words[0] == "frame":
                group_pages[int(words[2])].frames.append(
                    (by_name[words[1]], int(words[3]), int(words[4])))
        pages.extend(group_pages)
    return pages, singles


def frame_list(ctx, pages, singles):
    return {"pages": [{"file": page.file, "group": page.group, "width": page.width,
                       "height": page.height, "premultiplied": True,
                       "pictures": {p.name: [x, y, p.width, p.height] for p, x, y in page.frames}}
                      for page in pages],
            "files": {p.name: ROOM_BACKGROUNDS.get(p.name, group_name(ctx, p)) for p in singles},
            "resident": RESIDENT_GROUPS}


def compose(ctx, page, sources):
    """Writes the page into the assets folder from the pictures' files in `sources`."""
    listing = "".join(f"{sources[p.name]} {x} {y} {p.width} {p.height}\n"
                      for p, x, y in page.frames)
    tools.run([ctx.packer, "compose", os.path.join(ctx.assets_dir, page.file), str(page.width),
               str(page.height), str(PADDING)], listing.encode("utf-8"))


def write_frame_list(ctx, pages, singles):
    output = os.path.join(ctx.assets_dir, FRAME_LIST)
    tmp = output + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump(frame_list(ctx, pages, singles), f, indent=1, sort_keys=True)
        f.write("\n")
    os.replace(tmp, output)


def read_frame_list(assets_dir):
    """{picture name: (page file, page size, (x, y, w, h))} from a built assets folder; empty
    when it has no frame list."""
    path = os.path.join(assets_dir, FRAME_LIST)
    if not os.path.exists(path):
        return {}
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    regions = {}
    for page in data["pages"]:
        for name, rect in page["pictures"].items():
            regions[name] = (page["file"], (page["width"], page["height"]), tuple(rect))
    return regions
