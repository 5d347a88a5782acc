#!/usr/bin/env python3
"""Every relative link of the given Markdown files leads to a file that is there
and, when it names one, to a heading of that file.

    check_links.py FILE.md...
"""
import os
import re
import sys

LINK = re.compile(r"\[[^\]]*\]\(([^)\s]+)\)")


def anchors(path):
    """The anchors a Markdown renderer gives the headings of a file."""
    found = set()
    in_code = False
    with open(path, encoding="utf-8") as source:
        for line in source:
            if line.startswith("```"):
                in_code = not in_code
            if in_code or not line.startswith("#"):
                continue
            title = line.lstrip("#").strip().lower()
            title = re.sub(r"[^\w\- ]", "", title)
            found.add(title.replace(" ", "-"))
    return found


def main(files):
    failures = 0
    for path in files:
        with open(path, encoding="utf-8") as source:
            text = re.sub(r"(?ms)^```.*?^```", "", source.read())
        for target in LINK.findall(text):
            if re.match(r"[a-z]+:", target):
                continue
            name, _, anchor = target.partition("#")
            where = os.path.normpath(os.path.join(os.path.dirname(path), name)) if name else path
            if not os.path.exists(where):
                print("FAIL: %s links to %s, which is not there" % (path, target))
                failures += 1
            elif anchor and where.endswith(".md") and anchor not in anchors(where):
                print("FAIL: %s links to %s, which has no heading #%s" % (path, name or path, anchor))
                failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
