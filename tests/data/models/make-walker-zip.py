#!/usr/bin/env python3
"""Writes walker.zip with the zip command: a simple model of one animation, "walk", in 2 directions of
3 frames. Frame f (from 1) of the direction at angle a (degrees) is a 4 x 5 PNG of colour
0xFF000000 | a << 16 | f << 8 | 0x40, named color/all/walk/<a * 10>/<f as 4 digits>.png.
Given names, writes <name>.zip of the same model for each instead, and the descriptor beside them as
descriptor.xml (the sample scene's hall and guard, which name it as a file of its own)."""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

DESCRIPTOR = """<model>
  <header fps="12"/>
  <animations><animation name="walk" angles="2" length="3"/></animations>
  <resourceType display="bitmap-single"/>
  <resources><element name="all"><animation name="walk">
    <resource a="0" f="1" png_x="-2" png_y="-5"/>
    <resource a="1800" f="3" png_x="-1" png_y="-4"/>
  </animation></element></resources>
</model>
"""


def png(width, height, argb):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rgba = bytes([(argb >> 16) & 255, (argb >> 8) & 255, argb & 255, argb >> 24])
    rows = b"".join(b"\x00" + rgba * width for _ in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


def main():
    folder = os.path.dirname(os.path.abspath(__file__))
    for name in sys.argv[1:] or ["walker"]:
        write(os.path.join(folder, name + ".zip"))
    if sys.argv[1:]:
        with open(os.path.join(folder, "descriptor.xml"), "w") as out:
            out.write(DESCRIPTOR)


def write(target):
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "descriptor.xml"), "w") as out:
            out.write(DESCRIPTOR)
        for angle in (0, 180):
            folder = os.path.join(work, "color", "all", "walk", str(angle * 10))
            os.makedirs(folder)
            for frame in (1, 2, 3):
                with open(os.path.join(folder, "%04d.png" % frame), "wb") as out:
                    out.write(png(4, 5, 0xFF000000 | angle << 16 | frame << 8 | 0x40))
        if os.path.exists(target):
            os.remove(target)
        subprocess.run(["zip", "-q", "-r", "-X", target, "descriptor.xml", "color"], cwd=work, check=True)


if __name__ == "__main__":
    main()
