#!/usr/bin/env python3
"""Writes the ZIP64 archives of the zip reader's tests with the zip command (Info-ZIP 3.0):

- zip64.zip: `zip -fz` into a file: ZIP64 end record and locator, an end record whose directory offset
  is 0xFFFFFFFF, and ZIP64 extra fields (after the time and owner fields) in the central headers.
- zip64-streamed.zip: `zip -fz -` writing to a pipe: data descriptors, ZIP64 extra fields, and an end
  record whose offset is 0xFFFFFFFF with no ZIP64 end record at all.
- zip64-stdin.zip: `zip -fz - -` from a pipe to a pipe: one entry named "-" holding the piped text.

Every archive holds notes.txt (text that deflates) and img/dot.bin (8 bytes 0..7); the first two also
the folder entry img/."""
import os
import subprocess
import tempfile

NOTES = "notes notes notes notes notes notes notes notes\n"
DOT = bytes(range(8))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    with tempfile.TemporaryDirectory() as work:
        os.makedirs(os.path.join(work, "img"))
        with open(os.path.join(work, "notes.txt"), "w") as out:
            out.write(NOTES)
        with open(os.path.join(work, "img", "dot.bin"), "wb") as out:
            out.write(DOT)
        names = ["notes.txt", "img/", "img/dot.bin"]

        target = os.path.join(here, "zip64.zip")
        if os.path.exists(target):
            os.remove(target)
        subprocess.run(["zip", "-q", "-fz", target] + names, cwd=work, check=True)

        # Reading from the pipe's end makes zip's output unseekable, so it streams.
        streamed = subprocess.run(["zip", "-q", "-fz", "-"] + names, cwd=work, check=True,
                                  stdout=subprocess.PIPE).stdout
        with open(os.path.join(here, "zip64-streamed.zip"), "wb") as out:
            out.write(streamed)

        piped = subprocess.run(["zip", "-q", "-fz", "-", "-"], cwd=work, check=True, input=NOTES.encode(),
                               stdout=subprocess.PIPE).stdout
        with open(os.path.join(here, "zip64-stdin.zip"), "wb") as out:
            out.write(piped)


if __name__ == "__main__":
    main()
