#!/usr/bin/env python3
"""Makes the studio's user guide: one HTML page from the README and the notes under docs/.

    make-user-guide.py OUTPUT README.md docs/a.md docs/b.md ...

Each file becomes a section whose id is the file's name without ".md" ("readme" for the
README); each heading in it gets the id "<section>-<heading slug>", so that the help commands
can open the guide at a pane's section. Links between the notes lead inside the guide.
"""
import html
import os
import re
import sys

import markdown
from markdown.extensions.toc import slugify


def section_id(path):
    stem = os.path.splitext(os.path.basename(path))[0].lower()
    return stem


def convert(path, section):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    md = markdown.Markdown(
        extensions=["toc", "tables", "fenced_code"],
        extension_configs={"toc": {"slugify": lambda value, sep: section + sep + slugify(value, sep)}},
    )
    body = md.convert(text)
    # A link to another note ("docs/x.md", "x.md#part") leads to its section in the guide.
    def relink(match):
        target, fragment = match.group(2), match.group(3) or ""
        anchor = section_id(target) + ("-" + fragment[1:] if fragment else "")
        return match.group(1) + "#" + anchor + '"'
    body = re.sub(r'(href=")(?!https?:)([^"#]*\.md)(#[^"]*)?"', relink, body)
    title = md.toc_tokens[0]["name"] if md.toc_tokens else section
    return title, body


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: make-user-guide.py OUTPUT FILE.md...")
    output, sources = sys.argv[1], sys.argv[2:]
    sections = [(section_id(p),) + convert(p, section_id(p)) for p in sources]
    parts = [
        "<!DOCTYPE html>",
        '<html lang="en"><head><meta charset="utf-8"><title>Praxel Studio: user guide</title>',
        "<style>body{font-family:sans-serif;max-width:60em;margin:auto;padding:1em}"
        "pre,code{background:#f4f4f4}pre{padding:.5em;overflow:auto}"
        "table{border-collapse:collapse}td,th{border:1px solid #ccc;padding:.2em .4em}</style>",
        "</head><body>",
        '<nav id="contents"><h1>Praxel Studio: user guide</h1><ul>',
    ]
    for sid, title, _ in sections:
        parts.append('<li><a href="#%s">%s</a></li>' % (sid, title))
    parts.append("</ul></nav>")
    for sid, _, body in sections:
        parts.append('<section id="%s">\n%s\n</section>' % (html.escape(sid, quote=True), body))
    parts.append("</body></html>")
    tmp = output + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write("\n".join(parts) + "\n")
    os.replace(tmp, output)


if __name__ == "__main__":
    main()
