"""Pictures: every row of pictures.tsv becomes one PNG of exactly the size the row gives.

A source is either an SVG file under content/ or a template ("button:gear", "card:hair")
that templates.py turns into SVG. An SVG source is drawn as the picture looks on screen;
the generator gives it the table's pixel size with preserveAspectRatio="none", so a
picture that a screen shows squeezed (the main screen shows its items at 0.902 x 0.7) is
stored pre-stretched and looks right where it is used.

Most pictures are then packed into atlas pages (atlases.py); the others, the large ones, are
files of their own in the assets folder. Either way the game names a picture by its file
name."""

import glob
import os
import re

from . import atlases, cache, templates, tools

TABLE = "pictures.tsv"


class Picture:
    def __init__(self, name, width, height, source, shown_at, note, folder):
        self.name = name
        self.width = width
        self.height = height
        self.source = source
        self.shown_at = shown_at  # "SXxSY": the scale the screens draw it at
        self.note = note
        self.folder = folder  # the folder of the table that names it; SVG paths start there

    def view_size(self):
        """The size the picture has on screen, in design points: the SVG is drawn in it."""
        sx, sy = (float(v) for v in self.shown_at.split("x"))
        return self.width * sx, self.height * sy


def tables(content_dir):
    """The picture tables: content/pictures.tsv (the frame's screens) and one pictures.tsv in
    each activity's folder (content/hair/, content/spa/, ...)."""
    own = [os.path.join(content_dir, TABLE)]
    return own + sorted(glob.glob(os.path.join(content_dir, "*", TABLE)))


def read_table(content_dir):
    """The rows of every picture table; ValueError with the file and line for a bad row or a
    name that two rows give."""
    pictures = []
    named = {}
    for path in tables(content_dir):
        for picture in _read_one(path):
            if picture.name in named:
                raise ValueError(f"{picture.name} is in both {named[picture.name]} and {path}")
            named[picture.name] = path
            pictures.append(picture)
    return pictures


def _read_one(path):
    folder = os.path.dirname(path)
    pictures = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) < 5:
                raise ValueError(f"{path}:{number}: expected name, width, height, source, "
                                 f"shown at[, note] separated by tabs")
            name, width, height, source, shown_at = fields[:5]
            note = fields[5] if len(fields) > 5 else ""
            pictures.append(Picture(name, int(width), int(height), source, shown_at, note,
                                    folder))
    return pictures


_SVG_TAG = re.compile(r"<svg\b[^>]*>", re.S)
_SIZE_ATTR = re.compile(r'\s(width|height|preserveAspectRatio)="[^"]*"')


def sized_svg(svg_text, width, height):
    """The SVG with its outermost element set to width x height pixels, stretched to fill."""
    match = _SVG_TAG.search(svg_text)
    if not match:
        raise ValueError("no <svg> element")
    tag = _SIZE_ATTR.sub("", match.group(0))
    tag = tag[:4] + f' width="{width}" height="{height}" preserveAspectRatio="none"' + tag[4:]
    return svg_text[: match.start()] + tag + svg_text[match.end():]


_VIEW_BOX = re.compile(r'<svg\b[^>]*?viewBox="([^"]+)"', re.S)

# librsvg lays text out wrongly under a non-uniform scale (the letters shrink and shift), so
# an SVG with text that is stored stretched is drawn at a uniform scale first, twice as large
# as the largest stretch, and that picture is then resampled to the table's size.
SUPERSAMPLE = 2


def _write(png, output):
    tmp = output + ".tmp"
    with open(tmp, "wb") as f:
        f.write(png)
    os.replace(tmp, output)


def render_svg(svg_text, width, height, output):
    match = _VIEW_BOX.search(svg_text)
    view = [float(v) for v in match.group(1).replace(",", " ").split()] if match else None
    stretched = view and abs((width / height) / (view[2] / view[3]) - 1) > 0.005
    if not (stretched and "<text" in svg_text):
        _write(tools.run(["rsvg-convert", "--format", "png"],
                         sized_svg(svg_text, width, height).encode("utf-8")), output)
        return
    scale = SUPERSAMPLE * max(width / view[2], height / view[3])
    big_w, big_h = round(view[2] * scale), round(view[3] * scale)
    big = output + ".uniform.png"
    _write(tools.run(["rsvg-convert", "--format", "png"],
                     sized_svg(svg_text, big_w, big_h).encode("utf-8")), big)
    # The resampling document sits beside the picture it shows: librsvg reads images only
    # from the document's own folder.
    wrapper = output + ".resample.svg"
    with open(wrapper, "w", encoding="utf-8") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">'
                f'<image href="{os.path.basename(big)}" width="{width}" height="{height}" '
                f'preserveAspectRatio="none"/></svg>')
    try:
        _write(tools.run(["rsvg-convert", "--format", "png", wrapper]), output)
    finally:
        os.remove(wrapper)
        os.remove(big)


def source_svg(ctx, picture):
    """(SVG text, files it was made from) for a table row."""
    if picture.source.endswith(".svg"):
        path = os.path.join(picture.folder, picture.source)
        with open(path, encoding="utf-8") as f:
            return f.read(), [path]
    return templates.render(ctx, picture)


def _recipe_key(ctx, picture):
    _, inputs = source_svg(ctx, picture)
    return cache.recipe_key(__file__, *inputs, picture.source, picture.width, picture.height)


def jobs(ctx):
    result = []
    pages, singles = atlases.plan(ctx, read_table(ctx.content_dir))
    for picture in singles:
        output = os.path.join(ctx.assets_dir, picture.name)

        def make(picture=picture, output=output):
            svg, _ = source_svg(ctx, picture)
            render_svg(svg, picture.width, picture.height, output)

        result.append(ctx.job(picture.name, [output], _recipe_key(ctx, picture), make))

    # A page is remade when one of its pictures changed; its pictures are drawn in the
    # scratch folder first.
    drawn = os.path.join(ctx.work_dir, "atlas_pictures")
    for page in pages:
        members = [p for p, _, _ in page.frames]

        def make(page=page, members=members):
            os.makedirs(drawn, exist_ok=True)
            sources = {}
            for picture in members:
                sources[picture.name] = os.path.join(drawn, picture.name)
                svg, _ = source_svg(ctx, picture)
                render_svg(svg, picture.width, picture.height, sources[picture.name])
            atlases.compose(ctx, page, sources)

        key = cache.recipe_key(__file__, atlases.__file__, ctx.packer, page.width, page.height,
                               [(p.name, x, y, _recipe_key(ctx, p)) for p, x, y in page.frames])
        result.append(ctx.job(page.file, [os.path.join(ctx.assets_dir, page.file)], key, make))
    if pages:
        listing = atlases.frame_list(ctx, pages, singles)
        result.append(ctx.job(atlases.FRAME_LIST,
                              [os.path.join(ctx.assets_dir, atlases.FRAME_LIST)],
                              cache.recipe_key(__file__, atlases.__file__, listing),
                              lambda: atlases.write_frame_list(ctx, pages, singles)))
    return result
