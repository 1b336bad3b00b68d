#!/usr/bin/env python3
"""Writes the program's manual page, compressed as Debian wants it, from its template and the program's own
--help, so that the page lists every option the program takes in the program's words.

make_manual.py PROGRAM TEMPLATE DATE VERSION OUTPUT.gz
"""
import gzip
import re
import subprocess
import sys


def roff(text):
    """Text as roff shows it: backslashes and hyphens as themselves, no line read as a request."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text[:1] in (".", "'") else text


def options(help_text):
    """(name, argument, description) of each option of --help: an option's line starts with two spaces and a
    hyphen, its description at the column of the first option's, carried on by lines indented to that column."""
    found = []
    column = None
    for line in help_text.splitlines():
        if line.startswith("  -"):
            if column is None:
                column = re.match(r"  \S+( \S+)?\s+", line).end()
            head, description = line[:column], line[column:]
            if not head.endswith(" ") or not description:
                sys.exit(f"make_manual.py: the option's line does not keep the column {column}: {line!r}")
            name, _, argument = head.strip().partition(" ")
            found.append([name, argument, description.strip()])
        elif found and column and line.startswith(" " * column):
            found[-1][2] += " " + line.strip()
    if not found:
        sys.exit("make_manual.py: --help lists no option")
    return found


def option_entries(help_text):
    lines = []
    for name, argument, description in options(help_text):
        head = "\\fB" + roff(name) + "\\fR" + (" \\fI" + roff(argument) + "\\fR" if argument else "")
        lines += [".TP", head, roff(description)]
    return "\n".join(lines)


def main():
    program, template, date, version, output = sys.argv[1:]
    help_text = subprocess.run([program, "--help"], check=True, capture_output=True, text=True).stdout
    with open(template, encoding="utf-8") as source:
        page = source.read()
    page = page.replace("@DATE@", date).replace("@VERSION@", version).replace("@OPTIONS@", option_entries(help_text))
    with open(output, "wb") as target, gzip.GzipFile("", "wb", 9, target, mtime=0) as packed:
        packed.write(page.encode("utf-8"))


if __name__ == "__main__":
    main()
