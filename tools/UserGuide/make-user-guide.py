#!/usr/bin/env python3
"""Makes the studio's user guide: one HTML page from the README and the notes under docs/.

    make-user-guide.py OUTPUT [--topics MAP --resources DIR] [--screenshots DIR]
        docs/guide/1-a.md ... README.md docs/a.md docs/b.md ...

Each file becomes a section whose id is the file's name without ".md" ("readme" for the
README); a chapter of the user's part (docs/guide/, numbered in its order) gets "guide-" and its
name without the number ("1-first-layout.md" is "guide-first-layout"). Each heading in it gets
the id "<section>-<heading slug>", so that the help commands can open the guide at a pane's
section. Links between the notes lead inside the guide. The sources stand in the guide in the
order given: the user's chapters first, then the README and the notes.

Pictures of the chapters ("screenshots/NAME.png") are the screenshots the test suite takes;
with --screenshots they are found in that folder, addressed relative to the guide.

F1 in a dialog opens the guide at the dialog's help topic (its template key). MAP gives each
topic the section or heading that describes it ("TOPIC<TAB>anchor" lines, "#" comments); the
topic becomes an id at that place. The guide is not made, and the build fails, when a dialog
template of the resource sources below DIR has no topic, when a topic leads to an anchor the
guide lacks, or when a topic belongs to no template (a page's own variant is named
"TEMPLATE_variant").
"""
import argparse
import glob
import html
import os
import re
import sys

import markdown
from markdown.extensions.toc import slugify


def section_id(path):
    stem = os.path.splitext(os.path.basename(path))[0].lower()
    # The user's chapters are numbered in their order; a link between them names the file alone.
    chapter = re.match(r"^[0-9]+-(.+)$", stem)
    return "guide-" + chapter.group(1) if chapter else stem


def convert(path, section, screenshots=None):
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
    # A chapter's picture is a screenshot of the suite's, in the folder given.
    if screenshots is not None:
        body = re.sub(r'(src=")screenshots/', lambda m: m.group(1) + screenshots + "/", body)
    title = md.toc_tokens[0]["name"] if md.toc_tokens else section
    return title, body


def read_topics(path):
    """The map's topics in order, each with its anchor and line number."""
    topics = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            fields = line.split()
            if len(fields) != 2 or fields[0] in topics:
                sys.exit("%s:%d: a line is TOPIC<TAB>anchor, each topic once" % (path, number))
            topics[fields[0]] = (fields[1], number)
    return topics


def dialog_templates(folder):
    keys = set()
    for source in glob.glob(os.path.join(folder, "**", "*.rsrc"), recursive=True):
        with open(source, encoding="utf-8") as f:
            keys.update(re.findall(r"^\[Dialog ([^\]]+)\]", f.read(), re.M))
    return keys


def check_topics(map_path, topics, templates, anchors):
    faults = []
    for key in sorted(templates - set(topics)):
        faults.append("%s: the dialog %s has no section in the guide" % (map_path, key))
    for topic, (anchor, number) in topics.items():
        if not any(topic == key or topic.startswith(key + "_") for key in templates):
            faults.append("%s:%d: %s is no dialog template's topic" % (map_path, number, topic))
        if anchor not in anchors:
            faults.append("%s:%d: the guide has no section %s" % (map_path, number, anchor))
    if faults:
        sys.exit("\n".join(faults))


def place_topics(page, topics):
    """Each topic becomes an empty element with its id, first inside its anchor's element."""
    by_anchor = {}
    for topic, (anchor, _) in topics.items():
        by_anchor.setdefault(anchor, []).append(topic)
    def add(match):
        marks = "".join('<span id="%s"></span>' % html.escape(t, quote=True) for t in by_anchor[match.group(2)])
        return match.group(0) + marks
    return re.sub(r'(<(?:h[1-6]|section) id="([^"]+)"[^>]*>)', lambda m: add(m) if m.group(2) in by_anchor else m.group(0), page)


def main():
    parser = argparse.ArgumentParser(description="Makes the studio's user guide.")
    parser.add_argument("output")
    parser.add_argument("--topics", help="the map of dialog help topics to sections")
    parser.add_argument("--resources", help="the folder of the resource sources")
    parser.add_argument("--screenshots", help="the folder of the test suite's screenshots")
    parser.add_argument("sources", nargs="+")
    args = parser.parse_args()
    if bool(args.topics) != bool(args.resources):
        sys.exit("--topics and --resources go together")
    output, sources = args.output, args.sources
    screenshots = None
    if args.screenshots:
        screenshots = os.path.relpath(args.screenshots, os.path.dirname(os.path.abspath(output))).replace(os.sep, "/")
    sections = [(section_id(p),) + convert(p, section_id(p), screenshots) for p in sources]
    parts = [
        "<!DOCTYPE html>",
        '<html lang="en"><head><meta charset="utf-8"><title>Praxel Studio: user guide</title>',
        "<style>body{font-family:sans-serif;max-width:60em;margin:auto;padding:1em}"
        "pre,code{background:#f4f4f4}pre{padding:.5em;overflow:auto}"
        "table{border-collapse:collapse}td,th{border:1px solid #ccc;padding:.2em .4em}"
        "img{max-width:100%;border:1px solid #ccc}</style>",
        "</head><body>",
        '<nav id="contents"><h1>Praxel Studio: user guide</h1><ul>',
    ]
    for sid, title, _ in sections:
        parts.append('<li><a href="#%s">%s</a></li>' % (sid, title))
    parts.append("</ul></nav>")
    for sid, _, body in sections:
        parts.append('<section id="%s">\n%s\n</section>' % (html.escape(sid, quote=True), body))
    parts.append("</body></html>")
    page = "\n".join(parts) + "\n"
    if args.topics:
        topics = read_topics(args.topics)
        anchors = set(re.findall(r'<(?:h[1-6]|section) id="([^"]+)"', page))
        check_topics(args.topics, topics, dialog_templates(args.resources), anchors)
        page = place_topics(page, topics)
    tmp = output + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(page)
    os.replace(tmp, output)


if __name__ == "__main__":
    main()
