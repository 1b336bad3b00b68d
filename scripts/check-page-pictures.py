#!/usr/bin/env python3
"""Checks pictures of the cellar's pages (content/pages/) as the browser drew them, by their structure: the
page's background all round, its panel in the middle, the panel's yellow line on top and the title below it,
where the style sheet puts it. A page that drew nothing, or drew without its style, fails.

    check-page-pictures.py PICTURE...

Prints one line per picture that fails and ends with status 1 if any did. Standard library only."""
import struct
import sys
import zlib

BACKGROUND = (0x1F, 0x2A, 0x3A)
PANEL = (0x2A, 0x38, 0x50)
YELLOW = (0xF0, 0xC0, 0x20)
# The panel's padding (32) and line (4) before the title's first row, and its padding at the left (40); a
# glyph may start a few pixels inside its box.
TITLE_BELOW_LINE = (30, 56)
TITLE_RIGHT_OF_EDGE = (38, 48)


def read_png(path):
    """The picture as rows of (r, g, b): 8-bit RGB or RGBA, not interlaced."""
    with open(path, "rb") as png:
        data = png.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    at = 8
    idat = b""
    width = height = None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError("not an 8-bit RGB or RGBA picture")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
    if width is None:
        raise ValueError("no header")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                guess = left + up - corner
                nearest = min((abs(guess - left), 0, left), (abs(guess - up), 1, up), (abs(guess - corner), 2, corner))
                line[x] = (line[x] + nearest[2]) & 255
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, channels)])
        previous = line
    return rows


def box(rows, colour, area=None):
    """(left, top, right, bottom, count) of the pixels of the colour, within area when given."""
    left, top, right, bottom = area or (0, 0, len(rows[0]), len(rows))
    found = [(x, y) for y in range(top, bottom) for x in range(left, right) if rows[y][x] == colour]
    if not found:
        return None
    xs = [x for x, _ in found]
    ys = [y for _, y in found]
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1, len(found)


def problem(rows):
    """Why the picture is not a page of the cellar as drawn; None when it is."""
    height = len(rows)
    width = len(rows[0])
    # The browser's own bars drawn over the page's top push it down and cut off its bottom.
    for y in (0, height - 1):
        if any(pixel != BACKGROUND for pixel in rows[y]):
            return "the page's background is not all along its %s edge: something else is drawn there" % (
                "top" if y == 0 else "bottom")
    corners = [rows[0][0], rows[0][width - 1], rows[height - 1][0], rows[height - 1][width - 1]]
    if any(corner != BACKGROUND for corner in corners):
        return "the page's background is not all round it (corners %s)" % corners
    panel = box(rows, PANEL)
    if panel is None or panel[2] - panel[0] < 300 or panel[3] - panel[1] < 120:
        return "no panel of the page's own colour"
    left, top, right, bottom, _ = panel
    if abs((left + right) / 2 - width / 2) > 2 or abs((top + bottom) / 2 - height / 2) > 4:
        return "the panel is not in the middle (%d..%d, %d..%d)" % (left, right, top, bottom)
    line = box(rows, YELLOW, (left, top - 4, right, top))
    if line is None or line[4] < (right - left) * 4 * 0.9:
        return "no yellow line along the panel's top"
    title = box(rows, YELLOW, (left, top, right, top + TITLE_BELOW_LINE[1] + 30))
    if title is None or title[4] < 80:
        return "no title in the panel"
    below = title[1] - top
    right_of = title[0] - left
    if not (TITLE_BELOW_LINE[0] <= below <= TITLE_BELOW_LINE[1] and
            TITLE_RIGHT_OF_EDGE[0] <= right_of <= TITLE_RIGHT_OF_EDGE[1]):
        return "the title is out of its place (%d below the panel's top, %d right of its edge)" % (below, right_of)
    return None


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    failed = False
    for path in sys.argv[1:]:
        try:
            reason = problem(read_png(path))
        except (OSError, ValueError, zlib.error, struct.error, IndexError) as error:
            reason = "cannot be read: %s" % error
        if reason:
            print("%s: %s" % (path, reason))
            failed = True
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
