#!/usr/bin/env python3
"""Builds the sample world's binary files from code: the model archives (descriptor XML, PNG frames or
atlases and, for the avatar, binary depth maps) and the interface symbols' SVG art, and copies the text files beside them, so that the output folder is
an application folder the game can load from.

    make_content.py SOURCE_FOLDER OUTPUT_FOLDER
    make_content.py --list      (the files it writes, for the build)

Only the standard library is used; the same input always gives the same bytes. The file "content-build" names
this content by a digest of everything else written: the device cache keeps only files of the build it names."""
import hashlib
import math
import os
import shutil
import struct
import sys
import zipfile
import zlib

# Text files kept as they are, relative to the source and the output folder.
TEXT_FILES = ["res/SecurityGate.level", "res/Cellar.level", "res/texts.csv", "scenario/scenario.xml",
              "config/config.cfg", "tracker/tracker.html", "pages/pages.js", "pages/pages.css",
              "pages/tour-start.html", "pages/poi.html", "pages/tour-end.html", "pages/minigame.html",
              "pages/caretaker.html", "pages/caretaker.json", "pages/caretaker-recount.json",
              "pages/end.html", "pages/end.json", "pages/end-recount.json"]

# Colours a test can look for on the stage (0xRRGGBB, drawn opaque).
AVATAR_BODY = 0xE03030
AVATAR_LEGS = 0x902020
AVATAR_HAT = 0x30B040
GUARD_BODY = 0x3050D0
GUARD_LEGS = 0x203080
KEY_GOLD = 0xF0C020
FACE = 0xF0D0B0
INK_RGB = 0x1E2530
AVATAR_HAIR = 0x6A4020
GUARD_HAIR = 0x2A2A2A
WALL = 0x8A5A30
WALL_JOINT = 0x5A3A20
GATE_TILES = (0x808890, 0x9098A0)
CELLAR_TILES = (0x403050, 0x4A3A5C)

DIRECTIONS = 8
FIGURE_WIDTH = 40
FIGURE_HEIGHT = 80
FPS = 12
# Figures a row in an atlas.
ATLAS_COLUMNS = 8
# Every entry carries the same date, so that the archives do not change from one build to the next.
ENTRY_DATE = (1980, 1, 1, 0, 0, 0)


class Canvas:
    """RGBA pixels, transparent at first."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = bytearray(width * height * 4)

    def fill(self, left, top, width, height, rgb):
        colour = bytes([(rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255, 255])
        for y in range(max(top, 0), min(top + height, self.height)):
            start = max(left, 0)
            end = min(left + width, self.width)
            if start < end:
                self.pixels[(y * self.width + start) * 4:(y * self.width + end) * 4] = colour * (end - start)

    def clear(self, left, top, width, height):
        """Makes the pixels transparent again."""
        for y in range(max(top, 0), min(top + height, self.height)):
            start = max(left, 0)
            end = min(left + width, self.width)
            if start < end:
                self.pixels[(y * self.width + start) * 4:(y * self.width + end) * 4] = bytes(4 * (end - start))

    def draw(self, other, left, top):
        """Another canvas over this one, its top left corner at (left, top)."""
        for y in range(other.height):
            for x in range(other.width):
                at = (y * other.width + x) * 4
                if other.pixels[at + 3]:
                    rgb = (other.pixels[at] << 16) | (other.pixels[at + 1] << 8) | other.pixels[at + 2]
                    self.put(left + x, top + y, rgb, other.pixels[at + 3])

    def polygon(self, points, rgb, alpha=255):
        """Fills the pixels whose centres lie inside the polygon (even-odd rule)."""
        top = max(int(math.floor(min(y for _, y in points))), 0)
        bottom = min(int(math.ceil(max(y for _, y in points))), self.height)
        for y in range(top, bottom):
            centre = y + 0.5
            crossings = []
            for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
                if (y0 <= centre < y1) or (y1 <= centre < y0):
                    crossings.append(x0 + (centre - y0) * (x1 - x0) / (y1 - y0))
            crossings.sort()
            for start, end in zip(crossings[0::2], crossings[1::2]):
                for x in range(max(int(math.ceil(start - 0.5)), 0), min(int(math.ceil(end - 0.5)), self.width)):
                    self.put(x, y, rgb, alpha)

    def ellipse(self, cx, cy, rx, ry, rgb, alpha=255):
        for y in range(max(int(cy - ry), 0), min(int(cy + ry) + 1, self.height)):
            for x in range(max(int(cx - rx), 0), min(int(cx + rx) + 1, self.width)):
                if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1:
                    self.put(x, y, rgb, alpha)

    def put(self, x, y, rgb, alpha=255):
        """One pixel, blended over what is there ("over" compositing, straight alpha)."""
        if not (0 <= x < self.width and 0 <= y < self.height):
            return
        at = (y * self.width + x) * 4
        colour = ((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255)
        if alpha == 255:
            self.pixels[at:at + 4] = bytes(colour + (255,))
            return
        under = self.pixels[at + 3]
        out = alpha + under * (255 - alpha) // 255
        if out == 0:
            return
        for channel in range(3):
            self.pixels[at + channel] = (colour[channel] * alpha + self.pixels[at + channel] * under *
                                         (255 - alpha) // 255) // out
        self.pixels[at + 3] = out

    def alpha(self, x, y):
        return self.pixels[(y * self.width + x) * 4 + 3]

    def png(self):
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        stride = self.width * 4
        rows = b"".join(b"\x00" + bytes(self.pixels[y * stride:(y + 1) * stride]) for y in range(self.height))
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
                chunk(b"IEND", b""))


def relative_depth_map(canvas, rank, elements):
    """A relative depth map of the canvas: rank where it has a pixel, 0 elsewhere; values packed column by
    column, most significant bit first, after a big-endian 16-bit width and height."""
    bits = elements.bit_length()
    values = []
    for x in range(canvas.width):
        for y in range(canvas.height):
            values.append(rank if canvas.alpha(x, y) else 0)
    out = bytearray(struct.pack(">HH", canvas.width, canvas.height))
    accumulator = 0
    count = 0
    for value in values:
        accumulator = (accumulator << bits) | value
        count += bits
        while count >= 8:
            count -= 8
            out.append((accumulator >> count) & 255)
    if count:
        out.append((accumulator << (8 - count)) & 255)
    return bytes(out)


def facing(angle):
    """The on-screen direction a figure at this angle looks to: 0 faces the viewer, 90 left, 270 right."""
    radians = math.radians(angle)
    return -math.sin(radians), math.cos(radians)


def shade(rgb, factor):
    """The colour darkened (factor below 1) or lightened toward white (above 1)."""
    channels = [(rgb >> shift) & 255 for shift in (16, 8, 0)]
    if factor <= 1:
        channels = [round(c * factor) for c in channels]
    else:
        channels = [round(c + (255 - c) * (factor - 1)) for c in channels]
    return (channels[0] << 16) | (channels[1] << 8) | channels[2]


def body_width(angle):
    # Seen from the side a figure is narrower.
    return 18 + round(8 * abs(facing(angle)[1]))


def stride(animation, frame):
    """How far the left leg is ahead (+1), level (0) or behind (-1) in this frame."""
    return (0, 1, 0, -1)[frame % 4] if animation == "Walk" else 0


def draw_legs(canvas, angle, animation, frame, legs):
    dx, dy = facing(angle)
    centre = FIGURE_WIDTH // 2
    step = stride(animation, frame)
    apart = round(5 * abs(dy))
    for side, phase in ((-1, step), (1, -step)):
        left = centre - 2 + side * apart + round(4 * dx * phase) - (2 if side < 0 else 0)
        lift = 2 if phase > 0 else 0
        top = 56
        bottom = FIGURE_HEIGHT - lift
        canvas.fill(left, top, 5, bottom - top, legs)
        canvas.fill(left, top, 1, bottom - top, shade(legs, 1.25))
        # Shoes, in the legs' colour down to the sole (tests find the feet by it), with a lace line.
        canvas.fill(left - (1 if dx < -0.3 else 0), bottom - 3, 6, 3, legs)
        canvas.fill(left - (1 if dx < -0.3 else 0), bottom - 4, 6, 1, shade(legs, 0.6))


def draw_body(canvas, angle, animation, frame, body, legs, hair):
    """A standing or walking figure whose feet are at the bottom centre, lit from the upper left: a shadow on
    the ground, legs, a shaded torso with arms, a neck and a head turned to the direction; walking swings
    the legs and arms and bobs, idling breathes."""
    dx, dy = facing(angle)
    centre = FIGURE_WIDTH // 2
    width = body_width(angle)
    step = stride(animation, frame)
    bob = 1 if animation == "Walk" and frame % 2 else (frame % 2 if animation == "Idle" else 0)
    canvas.ellipse(centre, FIGURE_HEIGHT - 3, 12, 3.5, 0x000000, 70)
    draw_legs(canvas, angle, animation, frame, legs)
    # The torso: the colour a test looks for in the middle, darker at both edges and at the belt.
    top = 30 - bob
    left = centre - width // 2
    canvas.fill(left, top, width, 28, body)
    canvas.fill(left, top, 1, 28, shade(body, 0.72))
    canvas.fill(left + width - 1, top, 1, 28, shade(body, 0.6))
    canvas.fill(left, top + 24, width, 2, shade(body, 0.55))
    # Arms: at both sides seen from the front, one in front of the torso seen from the side.
    swing = 3 * step
    arm = shade(body, 0.82)
    if abs(dy) > 0.4:
        canvas.fill(left - 4, top + 2 + max(swing, 0), 4, 20, arm)
        canvas.fill(left + width, top + 2 + max(-swing, 0), 4, 20, shade(arm, 0.85))
        canvas.fill(left - 4, top + 22 + max(swing, 0), 4, 3, FACE)
        canvas.fill(left + width, top + 22 + max(-swing, 0), 4, 3, shade(FACE, 0.85))
    else:
        reach = round(3 * dx * step)
        canvas.fill(centre - 1 + reach, top + 3, 3, 20, arm)
        canvas.fill(centre - 1 + reach, top + 23, 3, 3, FACE)
    # Neck and head.
    canvas.fill(centre - 2, top - 3, 5, 4, shade(FACE, 0.85))
    head_y = top - 11
    canvas.ellipse(centre, head_y, 8, 9, FACE)
    canvas.ellipse(centre + 3, head_y + 1, 5, 8, shade(FACE, 0.88))
    canvas.ellipse(centre, head_y, 6, 8, FACE)
    if dy < -0.5:
        # Seen from behind: all hair.
        canvas.ellipse(centre, head_y - 1, 8, 8, hair)
        return
    canvas.ellipse(centre - round(2 * dx), head_y - 5, 8, 5, hair)
    eye_y = head_y + 1
    if abs(dx) < 0.4:
        for side in (-1, 1):
            canvas.fill(centre + side * 3 - 1 + round(2 * dx), eye_y, 2, 2, INK_RGB)
        canvas.fill(centre - 2 + round(2 * dx), eye_y + 5, 4, 1, shade(FACE, 0.6))
    else:
        eye_x = centre + round(4 * dx)
        canvas.fill(eye_x - (1 if dx < 0 else 0), eye_y, 2, 2, INK_RGB)
        canvas.fill(centre + round(8 * dx) - (1 if dx < 0 else 0), eye_y + 2, 2, 2, shade(FACE, 0.8))


def draw_hat(canvas, angle, animation, frame):
    """A cap with a brim toward the figure's front."""
    dx, dy = facing(angle)
    bob = 1 if animation == "Walk" and frame % 2 else (frame % 2 if animation == "Idle" else 0)
    centre = FIGURE_WIDTH // 2
    head_y = 30 - bob - 11
    canvas.ellipse(centre, head_y - 6, 9, 5, AVATAR_HAT)
    canvas.ellipse(centre + 3, head_y - 5, 5, 3, shade(AVATAR_HAT, 0.8))
    canvas.ellipse(centre - 2, head_y - 8, 4, 2, shade(AVATAR_HAT, 1.3))
    if dy > -0.5:
        canvas.ellipse(centre + round(6 * dx), head_y - 2 + round(1 * dy), 7 - round(2 * abs(dx)), 2.5,
                       shade(AVATAR_HAT, 0.7))


def tiled_ground(width, height, tiles):
    """Diamond tiles of 64 x 32 in two alternating colours, each with a lit upper edge and a grout line
    along its lower edges; the pattern repeats every 32 rows."""
    canvas = Canvas(width, height)
    colours = [bytes([(c >> 16) & 255, (c >> 8) & 255, c & 255, 255]) for c in tiles]
    lit = [bytes([(c >> 16) & 255, (c >> 8) & 255, c & 255, 255]) for c in (shade(t, 1.12) for t in tiles)]
    grout = [bytes([(c >> 16) & 255, (c >> 8) & 255, c & 255, 255]) for c in (shade(t, 0.78) for t in tiles)]
    rows = []
    for y in range(32):
        row = bytearray()
        for x in range(width):
            a = x / 64 + y / 32
            b = y / 32 - x / 64
            u = math.floor(a)
            v = math.floor(b)
            kind = (u + v) % 2
            # Distance to the tile's edges along each diagonal, in rows.
            near_a = (a - u) * 32
            near_b = (b - v) * 32
            if near_a > 31 or near_b > 31:
                row += grout[kind]
            elif near_a < 1 or near_b < 1:
                row += lit[kind]
            else:
                row += colours[kind]
        rows.append(bytes(row))
    for y in range(height):
        canvas.pixels[y * width * 4:(y + 1) * width * 4] = rows[y % 32]
    return canvas


def iso_box(canvas, base, half_width, half_height, height, top, left, right):
    """A box standing on the diamond whose left corner is at base (x, y) of the canvas: its top, its lit
    left face and its shaded right face."""
    x, y = base
    west = (x, y)
    south = (x + half_width, y + half_height)
    east = (x + 2 * half_width, y)
    north = (x + half_width, y - half_height)
    up = lambda point: (point[0], point[1] - height)
    canvas.polygon([west, south, up(south), up(west)], left)
    canvas.polygon([south, east, up(east), up(south)], right)
    canvas.polygon([up(west), up(south), up(east), up(north)], top)
    return west, south, east


# The cellar's wall: a brick wall running from the lower left to the upper right, 160 pixels long on the
# screen, 70 high and 16 thick. The gate's wall is longer and higher, so that its gate stands as high as a
# figure.
WALL_LENGTH = 160
WALL_HEIGHT = 70
WALL_THICKNESS = 16
GATE_WALL_LENGTH = 176
GATE_WALL_HEIGHT = 96


def wall_size(length, height):
    return length + WALL_THICKNESS, length // 2 + height + WALL_THICKNESS // 2


WALL_SIZE = wall_size(WALL_LENGTH, WALL_HEIGHT)
GATE_WALL_SIZE = wall_size(GATE_WALL_LENGTH, GATE_WALL_HEIGHT)


def wall(length=WALL_LENGTH, high=WALL_HEIGHT):
    """The front face in the brick colour with sheared courses, the top lighter, the near end darker."""
    width, height = wall_size(length, high)
    canvas = Canvas(width, height)
    foot_left = (WALL_THICKNESS, height)
    foot_right = (width, height - length // 2)
    back_left = (0, height - WALL_THICKNESS // 2)
    back_right = (length, height - WALL_THICKNESS // 2 - length // 2)
    up = lambda point: (point[0], point[1] - high)
    canvas.polygon([up(back_left), up(back_right), up(foot_right), up(foot_left)], shade(WALL, 1.35))
    canvas.polygon([back_left, foot_left, up(foot_left), up(back_left)], shade(WALL, 0.62))
    canvas.polygon([foot_left, foot_right, up(foot_right), up(foot_left)], WALL)
    # Courses every 14 pixels, parallel to the foot; joints every 40 pixels, shifted every other course.
    for x in range(foot_left[0], width):
        u = x - foot_left[0]
        foot_y = foot_left[1] - u / 2
        for y in range(max(int(foot_y - high), 0), min(int(math.ceil(foot_y)), height)):
            rise = foot_y - (y + 0.5)
            course = int(rise // 14)
            shift = 20 if course % 2 else 0
            if rise % 14 < 2 or (u + shift) % 40 < 2:
                canvas.put(x, y, WALL_JOINT)
    return canvas


IRON = 0x3A3A44
STONE = 0x9A9080
# The gate's opening in the wall: along the foot from GATE_FROM to GATE_TO, GATE_HEIGHT high.
GATE_FROM = 30
GATE_TO = 94
GATE_HEIGHT = 80
# The stairwell behind it, by depth from the wall's front face: the sill, a short level landing, then a flight
# going down away from the gate. The flight is less steep than the line of sight, so that each tread shows above
# the one before it, lower and darker, its riser turned away. The stairwell is open above, as a cellar's outside
# stair is; its right-hand side wall, beyond the opening's right-hand side, shows stone courses and a handrail
# running down along the flight across them, and beyond its top edge the ground goes on. The bottom lies deeper
# than the opening shows.
LANDING_END = WALL_THICKNESS + 6
STEP_DEPTH = 20
STEP_RISE = 14
STAIRWELL_RIGHT = GATE_TO + 36
# The side wall's courses, the handrail's height over the treads' edges, and how deep below the ground the dark
# swallows everything.
COURSE = 8
RAIL = 14
DARKNESS = 50


def in_the_dark(rgb, height):
    """The colour as lit at this height: daylight at the ground, the darker the deeper."""
    return shade(rgb, max(0.05, 1 + min(height, 0) / DARKNESS))


def seen_through_gate(u, z):
    """The colour seen through the opening at (u, z) of the wall's front face, looking into the stairwell: the
    line of sight goes one pixel along the wall, one into the depth and one down at a time, and what it meets
    first is seen. None where it meets the ground beyond the stairwell, which the scene's own ground shows."""
    jamb = GATE_TO - u
    if jamb < WALL_THICKNESS and z >= jamb:
        return shade(WALL, 0.5)
    if z <= WALL_THICKNESS:
        return shade(STONE, 1.25)
    if z <= LANDING_END:
        return shade(STONE, 1.5 if LANDING_END - z < 1.5 else 1.05)
    if u + z > STAIRWELL_RIGHT:
        return None
    # The first tread whose far edge the line of sight does not clear.
    step = math.ceil((z - LANDING_END) / (STEP_DEPTH - STEP_RISE))
    depth = z + step * STEP_RISE
    side = STAIRWELL_RIGHT - u
    if depth > side:
        return side_wall(side, z - side)
    height = -step * STEP_RISE
    edge = LANDING_END + step * STEP_DEPTH
    if edge - depth < 1.5:
        # The edges catch the light deeper down than the treads, so that the flight shows going on into the dark.
        return in_the_dark(shade(STONE, 1.5), height / 2)
    if depth - (edge - STEP_DEPTH + STEP_RISE) < 2:
        # The foot of the step in front, in its shadow.
        return in_the_dark(shade(STONE, 0.6), height)
    return in_the_dark(shade(STONE, 0.95), height)


def side_wall(depth, height):
    """The stairwell's right-hand side wall at this depth and height below the ground: its lit top edge, the
    handrail with its shadow under it, stone courses."""
    if height > -1.5:
        return shade(STONE, 1.3)
    rail = RAIL - (depth - LANDING_END) * STEP_RISE / STEP_DEPTH
    if 0 <= rail - height < 1.5:
        return in_the_dark(shade(IRON, 1.8), height)
    if 0 <= height - rail < 1:
        return in_the_dark(shade(IRON, 0.6), height)
    joint = height % COURSE < 1 or (depth + (COURSE if (height // COURSE) % 2 else 0)) % (2 * COURSE) < 1
    return in_the_dark(shade(STONE, 0.4 if joint else 0.65), height)


def gate_bars(canvas, at):
    """The gate's leaf as `at(u, z)` places it: upright bars, two rails and the lock near its free edge."""
    for u in range(4, GATE_TO - GATE_FROM, 10):
        canvas.polygon([at(u, 0), at(u + 2, 0), at(u + 2, GATE_HEIGHT), at(u, GATE_HEIGHT)], IRON)
        canvas.polygon([at(u, 0), at(u + 1, 0), at(u + 1, GATE_HEIGHT), at(u, GATE_HEIGHT)], shade(IRON, 1.4))
    width = GATE_TO - GATE_FROM
    for z in (6, GATE_HEIGHT - 9):
        canvas.polygon([at(0, z), at(width, z), at(width, z + 3), at(0, z + 3)], IRON)
    canvas.polygon([at(3, 40), at(10, 40), at(10, 49), at(3, 49)], shade(IRON, 0.7))
    canvas.polygon([at(6, 43), at(7, 43), at(7, 47), at(6, 47)], 0x101014)


def gate_wall(open_gate=False):
    """The wall with an iron gate in it and the stairs behind it going down into the dark, seen through the
    bars; a stone lintel over the opening. Where the opening looks over the stairwell onto the ground beyond, the
    picture is clear, and the scene's ground, which lies there, shows. Open, the gate's leaf stands out from the
    wall on its right-hand hinges and nothing is in front of the stairs."""
    canvas = wall(GATE_WALL_LENGTH, GATE_WALL_HEIGHT)
    foot_x = WALL_THICKNESS
    foot_y = canvas.height
    at = lambda u, z: (foot_x + u, foot_y - u / 2 - z)
    canvas.polygon([at(GATE_FROM - 4, GATE_HEIGHT), at(GATE_TO + 4, GATE_HEIGHT), at(GATE_TO + 4, GATE_HEIGHT + 8),
                    at(GATE_FROM - 4, GATE_HEIGHT + 8)], STONE)
    canvas.polygon([at(GATE_FROM - 4, GATE_HEIGHT + 8), at(GATE_TO + 4, GATE_HEIGHT + 8),
                    at(GATE_TO + 4, GATE_HEIGHT + 9), at(GATE_FROM - 4, GATE_HEIGHT + 9)], shade(STONE, 1.25))
    for u in range(GATE_FROM, GATE_TO):
        x = foot_x + u
        bottom = foot_y - (u + 0.5) / 2
        for y in range(int(math.ceil(bottom - GATE_HEIGHT - 0.5)), int(math.ceil(bottom - 0.5))):
            colour = seen_through_gate(u + 0.5, bottom - (y + 0.5))
            if colour is None:
                canvas.clear(x, y, 1, 1)
            else:
                canvas.put(x, y, colour)
    if open_gate:
        # Swung out by a quarter turn: the leaf runs from the right-hand jamb toward the viewer.
        gate_bars(canvas, lambda u, z: (foot_x + GATE_TO + GATE_TO - GATE_FROM - u,
                                        foot_y - GATE_TO / 2 + (GATE_TO - GATE_FROM - u) / 2 - z))
    else:
        gate_bars(canvas, lambda u, z: at(GATE_FROM + u, z))
    return canvas


def gate_pivot():
    """The foot of the gate's middle, in the picture: where the gate stands, and where one walks up to."""
    middle = (GATE_FROM + GATE_TO) / 2
    return WALL_THICKNESS + middle, GATE_WALL_SIZE[1] - middle / 2


def iso_block(canvas, west, along, across, height, top, left, right):
    """A block standing on the parallelogram whose left corner is west, with sides `along` (running up to the
    right, as the wall's foot) and `across` (running down to the right): its top, its lit left face and its
    shaded right face."""
    x, y = west
    south = (x + across[0], y + across[1])
    east = (south[0] + along[0], south[1] + along[1])
    north = (x + along[0], y + along[1])
    up = lambda point: (point[0], point[1] - height)
    canvas.polygon([west, south, up(south), up(west)], left)
    canvas.polygon([south, east, up(east), up(south)], right)
    canvas.polygon([up(west), up(south), up(east), up(north)], top)


STAIR_STEPS = 7
STAIR_RISE = 10
# One step's depth and the flight's width, on the screen.
STAIR_STEP = (10, 5)
STAIR_WIDTH = (40, -20)
STAIRS_SIZE = (STAIR_STEPS * STAIR_STEP[0] + STAIR_WIDTH[0] + 1,
               STAIR_STEPS * STAIR_STEP[1] - STAIR_WIDTH[1] + STAIR_STEPS * STAIR_RISE + 1)


def stairs():
    """A flight of stone steps coming down to the front, the top one as high as the wall; its pivot is the front
    left corner of its foot."""
    canvas = Canvas(*STAIRS_SIZE)
    top_y = -STAIR_WIDTH[1] + STAIR_STEPS * STAIR_RISE
    for step in range(STAIR_STEPS):
        west = (step * STAIR_STEP[0], top_y + step * STAIR_STEP[1])
        iso_block(canvas, west, STAIR_WIDTH, STAIR_STEP, (STAIR_STEPS - step) * STAIR_RISE, shade(STONE, 1.15),
                  STONE, shade(STONE, 0.7))
    return canvas


def stairs_pivot():
    return STAIR_STEPS * STAIR_STEP[0], STAIRS_SIZE[1] - 1


LAMP_WOOD = 0x6A4A2A
LAMP_GLASS = 0xF8D070
LAMP_FLAME = 0xFFF4C0


def lamp():
    """An old iron lantern on a wooden post, lit: 36 wide, 96 high, its pivot at the post's foot."""
    canvas = Canvas(36, 96)
    centre = 18
    canvas.ellipse(centre, 26, 17, 17, 0xFFD070, 45)
    iso_box(canvas, (centre - 5, 93), 5, 2.5, 58, shade(LAMP_WOOD, 1.2), LAMP_WOOD, shade(LAMP_WOOD, 0.7))
    iso_box(canvas, (centre - 8, 36), 8, 4, 3, shade(IRON, 1.4), IRON, shade(IRON, 0.7))
    canvas.fill(centre - 6, 16, 12, 18, LAMP_GLASS)
    canvas.ellipse(centre, 26, 3, 6, 0xF09030)
    canvas.ellipse(centre, 27, 2, 4, LAMP_FLAME)
    for x in (centre - 7, centre - 1, centre + 5):
        canvas.fill(x, 15, 2, 20, IRON)
    canvas.polygon([(centre - 8, 16), (centre, 8), (centre + 8, 16)], IRON)
    canvas.polygon([(centre - 8, 16), (centre, 8), (centre, 10), (centre - 6, 16)], shade(IRON, 1.4))
    canvas.ellipse(centre, 6, 3, 3, IRON)
    canvas.ellipse(centre, 6, 1.5, 1.5, shade(IRON, 0.4))
    return canvas


def wall_depth_points(x, y):
    """The depth line of a wall placed with its image's lower left corner at (x, y): along its front foot."""
    return [(x + WALL_THICKNESS, y), (x + WALL_SIZE[0], y - WALL_LENGTH // 2)]


CRATE_LIGHT = 0xC8924A
CRATE_PLANK = 0x8A5A28


def crates():
    """Two crates, one on the other, seen from their corner: 140 wide, 130 high."""
    canvas = Canvas(140, 130)
    west, south, east = iso_box(canvas, (0, 95), 70, 35, 48, shade(CRATE_LIGHT, 1.2), CRATE_LIGHT,
                                shade(CRATE_LIGHT, 0.7))
    for offset in (16, 32):
        canvas.polygon([(0, 95 - offset), (70, 130 - offset), (70, 128 - offset), (0, 93 - offset)], CRATE_PLANK)
        canvas.polygon([(70, 130 - offset), (140, 95 - offset), (140, 93 - offset), (70, 128 - offset)],
                       shade(CRATE_PLANK, 0.7))
    iso_box(canvas, (30, 62), 36, 18, 40, shade(CRATE_LIGHT, 1.25), shade(CRATE_LIGHT, 0.95),
            shade(CRATE_LIGHT, 0.65))
    canvas.polygon([(30, 42), (66, 60), (66, 58), (30, 40)], CRATE_PLANK)
    canvas.polygon([(66, 60), (102, 42), (102, 40), (66, 58)], shade(CRATE_PLANK, 0.7))
    return canvas


def crates_depth_points(x, y):
    """The depth line of the crates placed with their image's lower left corner at (x, y): along the front
    edges of the lower crate's foot."""
    return [(x, y - 35), (x + 70, y), (x + 140, y - 35)]


BARREL_WOOD = 0x7A4A2A
BARREL_HOOP = 0x3A3A40


def barrel():
    """A barrel, 44 wide and 60 high, lit from the left: staves shaded across, two hoops, a lid."""
    canvas = Canvas(44, 60)
    canvas.ellipse(22, 52, 22, 7, shade(BARREL_WOOD, 0.5))
    for x in range(44):
        light = 1.15 - 0.6 * (x / 43)
        canvas.fill(x, 8, 1, 44, shade(BARREL_WOOD, light))
        for hoop in (16, 40):
            canvas.fill(x, hoop, 1, 3, shade(BARREL_HOOP, light))
    for x in range(44):
        # The rounded bottom edge below the staves.
        depth = round(7 * math.sqrt(max(0.0, 1 - ((x + 0.5 - 22) / 22) ** 2)))
        canvas.fill(x, 52, 1, depth, shade(BARREL_WOOD, (1.15 - 0.6 * (x / 43)) * 0.8))
    canvas.ellipse(22, 8, 22, 7, shade(BARREL_WOOD, 1.3))
    canvas.ellipse(22, 8, 18, 5, shade(BARREL_WOOD, 0.9))
    return canvas


def key():
    """The brass key: a ring for a bow, a shaft and two teeth, 26 x 12."""
    canvas = Canvas(26, 12)
    canvas.fill(0, 2, 9, 9, KEY_GOLD)
    canvas.clear(3, 5, 3, 3)
    canvas.fill(9, 5, 17, 3, KEY_GOLD)
    canvas.fill(18, 8, 3, 3, KEY_GOLD)
    canvas.fill(23, 8, 3, 4, KEY_GOLD)
    canvas.fill(9, 5, 17, 1, shade(KEY_GOLD, 1.35))
    return canvas


# The key on the ground: a faint gleam around it, which also takes the pointer, so that a click near the key
# takes it.
KEY_ITEM_SIZE = (40, 32)


def key_item():
    canvas = Canvas(*KEY_ITEM_SIZE)
    width, height = KEY_ITEM_SIZE
    canvas.ellipse(width / 2, height / 2, width / 2, height / 2, KEY_GOLD, 40)
    canvas.ellipse(width / 2, height / 2, width / 2 - 6, height / 2 - 5, KEY_GOLD, 40)
    drawn = key()
    canvas.draw(drawn, (width - drawn.width) // 2, (height - drawn.height) // 2)
    return canvas


def enlarged(canvas, factor):
    """The canvas with every pixel a factor x factor square."""
    large = Canvas(canvas.width * factor, canvas.height * factor)
    for y in range(large.height):
        for x in range(large.width):
            source = ((y // factor) * canvas.width + x // factor) * 4
            large.pixels[(y * large.width + x) * 4:(y * large.width + x + 1) * 4] = canvas.pixels[source:source + 4]
    return large


# Pictures of the items a scenario may declare (the inventory shows them), by path from the output folder.
ITEM_PICTURES = {"items/key.png": lambda: enlarged(key(), 3)}


def angles():
    return [direction * 360 // DIRECTIONS for direction in range(DIRECTIONS)]


def animations_xml(animations):
    return "".join('<animation name="%s" angles="%d" length="%d"/>' % (name, directions, length)
                   for name, directions, length in animations)


def frames_of(animations):
    """(animation, angle, frame from 0) of every frame, in the order the atlases hold them."""
    return [(name, direction * 360 // directions, frame)
            for name, directions, length in animations for direction in range(directions) for frame in range(length)]


def atlas_place(index):
    """The top left corner of frame number index in an atlas of ATLAS_COLUMNS figures a row."""
    return (index % ATLAS_COLUMNS) * FIGURE_WIDTH, (index // ATLAS_COLUMNS) * FIGURE_HEIGHT


def atlas(frames, draw):
    """One bitmap holding every frame side by side, each drawn by draw(canvas, animation, angle, frame)."""
    rows = -(-len(frames) // ATLAS_COLUMNS)
    sheet = Canvas(ATLAS_COLUMNS * FIGURE_WIDTH, rows * FIGURE_HEIGHT)
    for index, (name, angle, frame) in enumerate(frames):
        figure = Canvas(FIGURE_WIDTH, FIGURE_HEIGHT)
        draw(figure, name, angle, frame)
        left, top = atlas_place(index)
        for y in range(FIGURE_HEIGHT):
            start = ((top + y) * sheet.width + left) * 4
            row = figure.pixels[y * FIGURE_WIDTH * 4:(y + 1) * FIGURE_WIDTH * 4]
            sheet.pixels[start:start + FIGURE_WIDTH * 4] = row
    return sheet


def resources_xml(element, animations, x, y, atlas_id=None):
    """One resource per frame: every frame has its pivot at (x, y) from the top left corner; with an atlas
    id, each also names its rectangle in that atlas."""
    parts = ['<element name="%s">' % element]
    index = 0
    for name, directions, length in animations:
        parts.append('<animation name="%s">' % name)
        for direction in range(directions):
            for frame in range(1, length + 1):
                place = ""
                if atlas_id is not None:
                    left, top = atlas_place(index)
                    place = ' atid="%s" atx="%d" aty="%d" atw="%d" ath="%d"' % (atlas_id, left, top, FIGURE_WIDTH,
                                                                                 FIGURE_HEIGHT)
                index += 1
                parts.append('<resource a="%d" f="%d" png_x="%d" png_y="%d"%s/>' %
                             (direction * 3600 // directions, frame, x, y, place))
        parts.append("</animation>")
    parts.append("</element>")
    return "".join(parts)


def simple_descriptor(animations, x, y):
    return ('<model><header fps="%d"/><animations>%s</animations><resourceType display="bitmap-single"/>'
            '<resources>%s</resources></model>\n' % (FPS, animations_xml(animations),
                                                     resources_xml("all", animations, x, y)))


def frame_name(mark, element, animation, angle, frame, extension):
    return "%s/%s/%s/%d/%04d.%s" % (mark, element, animation, angle * 10, frame, extension)


def still_model(canvas, x, y):
    """A model of one frame: animation Stand, one direction."""
    entries = {"descriptor.xml": simple_descriptor([("Stand", 1, 1)], x, y)}
    entries[frame_name("color", "all", "Stand", 0, 1, "png")] = canvas.png()
    return entries


def atlas_name(element):
    return "color/%s/atlas.png" % element


def draw_guard(canvas, angle, animation, frame):
    """The guard: the figure in blue with a peaked cap."""
    draw_body(canvas, angle, animation, frame, GUARD_BODY, GUARD_LEGS, GUARD_HAIR)
    dx, dy = facing(angle)
    head_y = 30 - (1 if animation == "Walk" and frame % 2 else 0) - 11
    centre = FIGURE_WIDTH // 2
    canvas.fill(centre - 8, head_y - 9, 16, 5, GUARD_LEGS)
    canvas.fill(centre - 8, head_y - 9, 16, 1, shade(GUARD_LEGS, 1.4))
    canvas.fill(centre - 2, head_y - 8, 4, 2, KEY_GOLD)
    if dy > -0.5:
        canvas.fill(centre - 7 + round(5 * dx), head_y - 4, 14 - round(4 * abs(dx)), 2, shade(GUARD_LEGS, 0.6))


def guard():
    """The guard's frames in one atlas: an archive of two entries."""
    animations = [("Stand", DIRECTIONS, 1), ("Walk", DIRECTIONS, 4)]
    descriptor = ('<model><header fps="%d"/><animations>%s</animations>'
                  '<spritesheet><description file="%s" id="all"/></spritesheet>'
                  '<resourceType display="spritesheet"/><resources>%s</resources></model>\n' %
                  (FPS, animations_xml(animations), atlas_name("all"),
                   resources_xml("all", animations, -FIGURE_WIDTH // 2, -FIGURE_HEIGHT, "all")))
    sheet = atlas(frames_of(animations),
                  lambda canvas, name, angle, frame: draw_guard(canvas, angle, name, frame))
    return {"descriptor.xml": descriptor, atlas_name("all"): sheet.png()}


AVATAR_ANIMATIONS = [("Stand", DIRECTIONS, 1), ("Idle", DIRECTIONS, 2), ("Walk", DIRECTIONS, 4)]
# The body is chosen by default; the hat is persistent, so both show, merged by their depth maps.
AVATAR_ELEMENTS = ["Perso", "Hat"]


def avatar_descriptor():
    x, y = -FIGURE_WIDTH // 2, -FIGURE_HEIGHT
    elements = "".join('<element name="%s"/>' % element for element in AVATAR_ELEMENTS)
    sheets = "".join('<description element="%s" file="%s" id="%s"/>' % (element, atlas_name(element), element)
                     for element in AVATAR_ELEMENTS)
    resources = "".join(resources_xml(element, AVATAR_ANIMATIONS, x, y, element) for element in AVATAR_ELEMENTS)
    return ('<model><header compType="map" fps="%d"/><animations>%s</animations><elements>%s</elements>'
            '<Group type="persistent"><element name="Hat"/></Group><spritesheet>%s</spritesheet>'
            '<resourceType display="spritesheet" depth="binary-depth-zmap-atlas"/><resources>%s</resources></model>\n' %
            (FPS, animations_xml(AVATAR_ANIMATIONS), elements, sheets, resources))


def draw_avatar_element(element, canvas, name, angle, frame):
    if element == "Hat":
        draw_hat(canvas, angle, name, frame)
    else:
        draw_body(canvas, angle, name, frame, AVATAR_BODY, AVATAR_LEGS, AVATAR_HAIR)


def avatar_depth_name(element):
    """The depth map packed as the element's colour atlas, read for the atlas of the same path."""
    return "depth/%s/atlas.zmap" % element


def avatar():
    """Each element's frames in one atlas, and its depth maps in one map laid out as that atlas."""
    entries = {"descriptor.xml": avatar_descriptor()}
    frames = frames_of(AVATAR_ANIMATIONS)
    # The hat is nearer the viewer (rank 1) than the body (rank 2) wherever both have pixels.
    for element, rank in (("Perso", 2), ("Hat", 1)):
        draw = lambda canvas, name, angle, frame, element=element: draw_avatar_element(element, canvas, name, angle,
                                                                                        frame)
        sheet = atlas(frames, draw)
        entries[atlas_name(element)] = sheet.png()
        entries[avatar_depth_name(element)] = relative_depth_map(sheet, rank, len(AVATAR_ELEMENTS))
    return entries


# The identifier of the content, beside it in the output folder.
BUILD_FILE = "content-build"


def write_build(output):
    digest = hashlib.sha256()
    for path in sorted(list(MODELS) + TEXT_FILES + list(ITEM_PICTURES) + [gui_file(symbol) for symbol in GUI_SYMBOLS]):
        with open(os.path.join(output, path), "rb") as made:
            data = made.read()
        digest.update(("%s %d\n" % (path, len(data))).encode())
        digest.update(data)
    with open(os.path.join(output, BUILD_FILE), "w") as build:
        build.write(digest.hexdigest() + "\n")


# Archive path (from the output folder) to the maker of its entries (name to bytes or text).
MODELS = {
    "models/gate-ground.zip": lambda: still_model(tiled_ground(800, 600, GATE_TILES), 0, 0),
    "models/cellar-ground.zip": lambda: still_model(tiled_ground(800, 600, CELLAR_TILES), 0, 0),
    "models/hall.zip": lambda: still_model(wall(), 0, -WALL_SIZE[1]),
    "models/gate.zip": lambda: still_model(gate_wall(), -gate_pivot()[0], -gate_pivot()[1]),
    "models/gate-open.zip": lambda: still_model(gate_wall(True), -gate_pivot()[0], -gate_pivot()[1]),
    "models/stairs.zip": lambda: still_model(stairs(), -stairs_pivot()[0], -stairs_pivot()[1]),
    "models/lamp.zip": lambda: still_model(lamp(), -18, -93),
    "models/crates.zip": lambda: still_model(crates(), 0, -130),
    "models/barrel.zip": lambda: still_model(barrel(), -22, -52),
    "models/key.zip": lambda: still_model(key_item(), -KEY_ITEM_SIZE[0] // 2, -KEY_ITEM_SIZE[1]),
    "models/guard.zip": guard,
    "assets/Avatar/Avatar.zip": avatar,
}


# The interface symbols' art: one SVG picture per symbol, "gui/<symbol>.svg". Element ids are the paths of
# the symbol's children ("choiceSlider.cursor"); "<path>.frameN" is frame N of a clip ("frameN" of the
# symbol); a text field is a box with its text style in "data-" attributes (see README.md).
INK = "#1E2530"
# Fill and outline of the eight button frames: standard, rollover, press, disabled, then the same selected.
BUTTON_FRAMES = [("#FFFFFF", "#9AA7B8"), ("#FFF4CC", "#F0C020"), ("#F0C020", "#B08A10"), ("#C8CDD4", "#9AA7B8"),
                 ("#E3F6E6", "#30B040"), ("#CDEFD3", "#30B040"), ("#30B040", "#1E7A2E"), ("#C8D4CA", "#7A9A80")]


def svg(view, body):
    x, y, width, height = view
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="%g %g %g %g" width="%g" height="%g">\n%s</svg>\n' %
            (x, y, width, height, width, height, "".join("  %s\n" % line for line in body)))


def rect(x, y, width, height, fill="none", stroke=None, radius=0, extra=""):
    outline = ' stroke="%s" stroke-width="2"' % stroke if stroke else ""
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"%s%s/>' % (x, y, width, height, radius, fill,
                                                                                   outline, extra)


def text_box(path, x, y, width, height, size, colour=INK, align="left", bold=False, wrap=False, background=None):
    filled = ' data-background="%s"' % background if background else ""
    return ('<rect id="%s" x="%g" y="%g" width="%g" height="%g" fill="none" data-font-size="%g" '
            'data-text-color="%s" data-align="%s" data-bold="%s" data-wrap="%s"%s/>' %
            (path, x, y, width, height, size, colour, align, "true" if bold else "false", "true" if wrap else "false",
             filled))


def click_zone(path, x, y, width, height):
    # Takes the presses without showing anything.
    return '<rect id="%s" x="%g" y="%g" width="%g" height="%g" fill="#000000" fill-opacity="0"/>' % (path, x, y,
                                                                                                     width, height)


def group(path, lines):
    return ['<g id="%s">' % path] + ["  " + line for line in lines] + ["</g>"]


def frame_id(path, frame):
    return "%s.frame%d" % (path, frame) if path else "frame%d" % frame


def button_frames(path, x, y, width, height, radius, icon=lambda frame: ""):
    """The eight button frames of a clip: a rounded box in each frame's colours, with an optional icon."""
    lines = []
    for frame, (fill, outline) in enumerate(BUTTON_FRAMES, 1):
        lines.append('<g id="%s">%s%s</g>' % (frame_id(path, frame), rect(x + 1, y + 1, width - 2, height - 2, fill,
                                                                        outline, radius), icon(frame)))
    return lines


def slider(path, x, y, width, height):
    """A slider block's clip: the window and list holder, the bar and its cursor, a waiting mark, a message."""
    return group(path, [
        click_zone(path + ".maskReference", x, y, width, height),
        rect(x, y, width, height, extra=' id="%s.container"' % path),
        rect(x + width + 23, y, 10, height, "#3A4658", radius=5, extra=' id="%s.barScroll"' % path),
        rect(x + width + 19, y, 18, 40, "#F0C020", "#B08A10", 9, extra=' id="%s.cursor"' % path),
        '<circle id="%s.waitAnim" cx="%g" cy="%g" r="12" fill="none" stroke="#F0C020" stroke-width="4" '
        'stroke-dasharray="40 20"/>' % (path, x + width / 2, y + height / 2),
        text_box(path + ".infos", x, y + height / 2 - 12, width, 24, 15, "#FFFFFF", "center"),
    ])


def panel(x, y, width, height, fill="#1F2A3A", accent="#F0C020", radius=14):
    return [rect(x, y, width, height, fill, radius=radius),
            rect(x + radius, y, width - 2 * radius, 3, accent)]


def cross(x, y, size):
    return ('<path d="M%g %gL%g %gM%g %gL%g %g" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round"/>' %
            (x, y, x + size, y + size, x + size, y, x, y + size))


def bag(frame):
    colour = "#FFFFFF" if frame in (3, 7) else INK
    return ('<path d="M20 26h24l4 26H16z" fill="none" stroke="%s" stroke-width="3" stroke-linejoin="round"/>'
            '<path d="M25 26v-4a7 7 0 0 1 14 0v4" fill="none" stroke="%s" stroke-width="3"/>' % (colour, colour))


GUI_SYMBOLS = {
    "closeBtn": lambda: svg((0, 0, 36, 36), ['<g id="frame1"><circle cx="18" cy="18" r="17" fill="#E03030"/>%s</g>' %
                                             cross(11, 11, 14)]),
    "reloadBtn": lambda: svg((0, 0, 36, 36), [
        '<g id="frame1"><circle cx="18" cy="18" r="17" fill="#3050D0"/><path d="M26 18a8 8 0 1 1-3-6.2" '
        'fill="none" stroke="#FFFFFF" stroke-width="3" stroke-linecap="round"/>'
        '<path d="M20 8l5 4-6 3z" fill="#FFFFFF"/></g>']),
    # The bubble's origin is its top centre: the art is centred on x = 0. Frame 1 is the avatar's colour,
    # frame 2 everybody else's; their outlines differ from the figures' colours, which tests look for.
    "dialogBulle": lambda: svg((-160, 0, 320, 60), group("bgBulle", [
        '<g id="bgBulle.frame1">%s</g>' % rect(-159, 1, 318, 58, "#FFF8E1", "#C84848", 16),
        '<g id="bgBulle.frame2">%s</g>' % rect(-159, 1, 318, 58, "#EEF3FF", "#4A68D8", 16),
    ]) + [text_box("content", -144, 20, 288, 22, 16, INK, "center", wrap=True)]),
    "dialogChoiceBlock": lambda: svg((0, 0, 687, 34), button_frames("", 0, 0, 687, 34, 8) + [
        click_zone("zoneClick", 0, 0, 687, 34),
        text_box("title", 14, 6, 660, 22, 15),
    ]),
    "dialogChoicePopup": lambda: svg((0, 0, 800, 200), ['<g id="frame1">'] + panel(0, 0, 800, 200, radius=0) + ['</g>'] + [
        text_box("title", 20, 8, 760, 24, 18, "#FFFFFF", bold=True),
    ] + slider("choiceSlider", 20, 34, 687, 163)),
    # Over the whole design area, so that a tap anywhere reaches the pop-up; it shows nothing.
    "dialogPopUp": lambda: svg((0, 0, 800, 600), [click_zone("bg", 0, 0, 800, 600)]),
    "hud.inventory": lambda: svg((0, 0, 76, 72), group("btnInventory", button_frames("btnInventory", 0, 8, 64, 64, 14,
                                                                                        bag) +
                                                        [click_zone("btnInventory.zoneClick", 0, 8, 64, 64)]) +
                                 group("notif", ['<circle id="notif.frame1" cx="62" cy="14" r="13" fill="#E03030"/>',
                                                 text_box("notif.nbreNotif", 49, 4, 26, 20, 13, "#FFFFFF", "center",
                                                          bold=True)])),
    "inventoryItemSlider": lambda: svg((0, 0, 420, 40), button_frames("", 0, 0, 420, 40, 8) + [
        click_zone("zoneClick", 0, 0, 420, 40),
        text_box("title", 14, 9, 390, 22, 15),
    ]),
    "inventoryPopup": lambda: svg((0, 0, 720, 460), ['<g id="frame1">'] + panel(0, 0, 720, 460) + [
        '<text x="20" y="38" font-family="DejaVu Sans" font-size="22" font-weight="bold" fill="#FFFFFF">'
        'Inventory</text>', '</g>',
        rect(470, 60, 230, 300, extra=' id="displayContainer"'),
    ] + group("closeBtn", button_frames("closeBtn", 676, 8, 36, 36, 18, lambda frame: cross(687, 19, 14).replace(
        "#FFFFFF", INK)) + [click_zone("closeBtn.zoneClick", 676, 8, 36, 36)]) + slider("slider", 20, 60, 400, 380)),
    "itemDisplay": lambda: svg((0, 0, 230, 300), ['<g id="frame1">%s</g>' % rect(1, 1, 228, 298, "#FFFFFF",
                                                                                  "#9AA7B8", 12),
                                                  text_box("title", 12, 12, 206, 26, 18, INK, "center", True, True),
                                                  # The item's picture is fitted into this square.
                                                  rect(65, 44, 100, 100, extra=' id="picture"'),
                                                  text_box("desc", 12, 150, 206, 138, 14, INK, "left", wrap=True)]),
    # The texts pop-up sizes and places the field in the box between its two markers, so the field carries its
    # own background: a panel of fixed size would not follow the box.
    "textBlock": lambda: svg((0, 0, 600, 140), [
        text_box("content", 0, 0, 600, 140, 16, "#FFFFFF", "center", wrap=True, background="#1F2A3A")]),
}


def write_zip(path, entries):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    temporary = path + ".part"
    with zipfile.ZipFile(temporary, "w") as archive:
        for name in sorted(entries):
            data = entries[name]
            info = zipfile.ZipInfo(name, ENTRY_DATE)
            # A PNG is compressed already: deflating it again only costs the reader an inflate.
            info.compress_type = zipfile.ZIP_STORED if name.endswith(".png") else zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            archive.writestr(info, data.encode() if isinstance(data, str) else data)
    os.replace(temporary, path)


def gui_file(symbol):
    return "gui/%s.svg" % symbol


def write_text(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    temporary = path + ".part"
    with open(temporary, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)
    os.replace(temporary, path)


def main():
    if sys.argv[1:] == ["--list"]:
        # For the build: what is copied, then what is made.
        print(";".join(["text=" + path for path in TEXT_FILES] + ["archive=" + path for path in MODELS] +
                       ["gui=" + gui_file(symbol) for symbol in GUI_SYMBOLS] +
                       ["picture=" + path for path in ITEM_PICTURES] + ["build=" + BUILD_FILE]))
        return
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, output = sys.argv[1], sys.argv[2]
    for path, make in MODELS.items():
        write_zip(os.path.join(output, path), make())
    for symbol, make in GUI_SYMBOLS.items():
        write_text(os.path.join(output, gui_file(symbol)), make())
    for path, make in ITEM_PICTURES.items():
        target = os.path.join(output, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target + ".part", "wb") as out:
            out.write(make().png())
        os.replace(target + ".part", target)
    for path in TEXT_FILES:
        target = os.path.join(output, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(os.path.join(source, path), target)
    write_build(output)


if __name__ == "__main__":
    main()
