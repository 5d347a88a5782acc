#!/usr/bin/env python3
"""Writes a manual page from one chapter of the README, so that the page and
the README say the same thing.

    readme-to-man.py README.md OUT.1 --chapter "The window: pelinor" \\
        --name "pelinor" --summary "..." --version 1.0.0.1 \\
        [--skip "Install it"]... [--see-also "pelinor-cli(1)"]...

The chapter's first paragraphs become DESCRIPTION, each of its "###" sections
a section of the page (those named by --skip are left out). Understood: plain
paragraphs, **bold**, `code`, [links](...), indented or fenced code blocks,
numbered and bulleted lists and two-column tables.
"""
import argparse
import re
import sys


def escape(text):
    text = text.replace("\\", "\\e")
    return text


def inline(text):
    """Markdown inline markup to roff font changes."""
    out = []
    pos = 0
    pattern = re.compile(r"\*\*(.+?)\*\*|`([^`]+)`|\[([^\]]+)\]\([^)]*\)")
    for match in pattern.finditer(text):
        out.append(escape(text[pos:match.start()]))
        bold, code, link = match.groups()
        if bold is not None:
            out.append("\\fB" + inline(bold) + "\\fR")
        elif code is not None:
            out.append("\\fB" + escape(code).replace("-", "\\-") + "\\fR")
        else:
            out.append(inline(link))
        pos = match.end()
    out.append(escape(text[pos:]))
    return "".join(out)


def line_safe(text):
    """A roff text line must not start with a control character."""
    return "\\&" + text if text[:1] in (".", "'") else text


def code_block(lines):
    body = [line_safe(escape(line).replace("-", "\\-")) for line in lines]
    return [".PP", ".RS 4", ".nf"] + body + [".fi", ".RE"]


def table_cells(line):
    return [cell.strip() for cell in line.strip().strip("|").split("|")]


def convert_blocks(lines):
    """Markdown lines of one section to roff lines."""
    out = []
    i = 0
    while i < len(lines):
        line = lines[i]
        if not line.strip():
            i += 1
            continue
        if line.startswith("```"):
            j = i + 1
            while j < len(lines) and not lines[j].startswith("```"):
                j += 1
            out += code_block(lines[i + 1:j])
            i = j + 1
            continue
        if line.startswith("    "):
            j = i
            while j < len(lines) and (lines[j].startswith("    ") or not lines[j].strip()):
                j += 1
            block = [l[4:] for l in lines[i:j]]
            while block and not block[-1].strip():
                block.pop()
            out += code_block(block)
            i = j
            continue
        if line.startswith("|"):
            j = i
            while j < len(lines) and lines[j].startswith("|"):
                j += 1
            rows = [table_cells(l) for l in lines[i:j]]
            for cells in rows[2:]:  # after the header and its rule
                out += [".TP", inline(cells[0]), line_safe(inline(" ".join(cells[1:])))]
            i = j
            continue
        item = re.match(r"(\d+\.|[-*]) (.*)", line)
        if item:
            j = i + 1
            text = [item.group(2)]
            while j < len(lines) and lines[j].startswith("  ") and lines[j].strip():
                text.append(lines[j].strip())
                j += 1
            mark = item.group(1) if item.group(1)[0].isdigit() else "\\(bu"
            out += [".IP %s 4" % mark, line_safe(inline(" ".join(text)))]
            i = j
            continue
        j = i
        text = []
        while (j < len(lines) and lines[j].strip() and not lines[j].startswith(("|", "```", "    "))
               and not re.match(r"(\d+\.|[-*]) ", lines[j])):
            text.append(lines[j].strip())
            j += 1
        out += [".PP", line_safe(inline(" ".join(text)))]
        i = j
    return out


def chapter(readme, title):
    lines = readme.splitlines()
    try:
        start = lines.index("## " + title) + 1
    except ValueError:
        sys.exit("readme-to-man.py: the README has no chapter \"## %s\"" % title)
    end = next((k for k in range(start, len(lines)) if lines[k].startswith("## ")), len(lines))
    return lines[start:end]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("readme")
    parser.add_argument("out")
    parser.add_argument("--chapter", required=True)
    parser.add_argument("--name", required=True)
    parser.add_argument("--summary", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--skip", action="append", default=[])
    parser.add_argument("--see-also", action="append", default=[])
    args = parser.parse_args()

    with open(args.readme, encoding="utf-8") as source:
        lines = chapter(source.read(), args.chapter)
    sections = [("DESCRIPTION", [])]
    for line in lines:
        if line.startswith("### "):
            sections.append((line[4:].strip(), []))
        else:
            sections[-1][1].append(line)

    name = args.name.replace("-", "\\-")
    page = ['.TH %s 1 "" "Pelinor %s" "Pelinor"' % (args.name.upper(), args.version),
            ".SH NAME", "%s \\- %s" % (name, args.summary),
            ".SH SYNOPSIS", ".B %s" % name]
    for title, body in sections:
        if title in args.skip:
            continue
        page.append('.SH "%s"' % escape(title.upper()))
        page += convert_blocks(body)
    if args.see_also:
        page.append(".SH \"SEE ALSO\"")
        refs = [re.match(r"(.+)\((\d)\)$", ref) for ref in args.see_also]
        page += [".BR %s (%s)%s" % (m.group(1).replace("-", "\\-"), m.group(2),
                                     "," if k < len(refs) - 1 else "")
                 for k, m in enumerate(refs)]
    with open(args.out, "w", encoding="utf-8") as out:
        out.write("\n".join(page) + "\n")


if __name__ == "__main__":
    main()
