#!/usr/bin/env python3
"""Fails when a layer reaches where it must not.

- banks/, the lowest layer, links Qt Core alone and includes nothing but its own headers, Qt
  Core's and the standard library's;
- link/, level 2 as it runs, the same, and may include banks/ besides;
- a window (a TForm class, in a unit of app/) includes no other window's header, nor the
  session's, start-up's or the result keeper's: windows meet through the session, which they
  tell what happened with their signals, and never reach into each other's controls.

Usage: layers.py SOURCE_DIR --banks-links 'A|B' --link-links 'A|B' --core-dirs 'DIR|DIR'
(the libraries oks7_banks and oks7_link link, the folders of Qt Core's headers)
"""

import argparse
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
# The windows keep the design's class names: TFormHello, TFormMenu, ... TFormZast.
WINDOW_CLASS = re.compile(r"^class\s+TForm\w+\s*:", re.MULTILINE)

# Window units allowed to include another window's header, as (including file, included header);
# a reach listed here that is gone fails too, so the list can only shrink.
KNOWN_REACHES = set()

# What runs the flow: the windows signal to it and know nothing of it.
FLOW_HEADERS = {"Session.h", "Startup.h", "ResultKeeper.h"}


def includes(path):
    return INCLUDE.findall(path.read_text(encoding="utf-8"))


def window_headers(app):
    """The headers of app/ that declare a window."""
    return {h.name for h in app.glob("*.h") if WINDOW_CLASS.search(h.read_text(encoding="utf-8"))}


def is_core_header(name, core_dirs):
    if "/" in name:
        return name.startswith("QtCore/")
    folders = [pathlib.Path(d) for d in core_dirs if pathlib.Path(d).name == "QtCore"]
    return any((folder / name).exists() for folder in folders)


def check_core_layer(source, folder, links, core_dirs, reaches=()):
    """A layer on Qt Core alone: links Qt Core (and the layers it may reach), includes its own
    headers, those of the folders in `reaches`, Qt Core's and the standard library's."""
    problems = []
    allowed_links = {"Qt6::Core"} | {f"oks7_{r}" for r in reaches}
    for library in links:
        if library and library not in allowed_links:
            problems.append(f"oks7_{folder} links {library}; it may link Qt Core alone")
    layer = source / folder
    allowed_folders = {layer} | {source / r for r in reaches}
    where_may = "in " + " or ".join(f"{f}/" for f in [folder, *reaches])
    for path in sorted(layer.glob("*.[ch]*")):
        if path.stem.endswith("_test"):  # a test links Qt Test as well
            continue
        for kind, name in includes(path):
            where = f"{folder}/{path.name} includes {kind}{name}"
            if kind == '"':
                target = source / name if "/" in name else layer / name
                if target.parent not in allowed_folders:
                    problems.append(f"{where}, which is not {where_may}")
            elif name.startswith("Q"):
                if not is_core_header(name, core_dirs):
                    problems.append(f"{where}>, which is not a Qt Core header")
            elif "." in name:
                problems.append(f"{where}>, which is neither Qt Core's nor the standard library's")
    return problems


def check_banks(source, links, core_dirs):
    return check_core_layer(source, "banks", links, core_dirs)


def check_link(source, links, core_dirs):
    """link/, level 2 as it runs: Qt Core, the standard library, its own headers and banks/."""
    if not (source / "link").is_dir():
        return []
    return check_core_layer(source, "link", links, core_dirs, reaches=("banks",))


def check_windows(source, known=KNOWN_REACHES):
    app = source / "app"
    windows = window_headers(app)
    problems, seen = [], set()
    for path in sorted(app.glob("*.[ch]*")):
        own = path.stem + ".h"
        if own not in windows or path.stem.endswith("_test"):
            continue
        for kind, name in includes(path):
            header = pathlib.PurePosixPath(name)
            if kind != '"' or header.parent not in (
                pathlib.PurePosixPath("."),
                pathlib.PurePosixPath("app"),
            ):
                continue
            if header.name in FLOW_HEADERS:
                problems.append(f"the window unit app/{path.name} includes the flow's {name}")
                continue
            if header.name not in windows or header.name == own:
                continue
            reach = (path.name, header.name)
            seen.add(reach)
            if reach not in known:
                problems.append(f"the window unit app/{path.name} includes the window {name}")
    for including, included in sorted(known - seen):
        problems.append(f"app/{including} no longer includes {included}: strike it from the list")
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("source")
    parser.add_argument("--banks-links", default="")
    parser.add_argument("--link-links", default="")
    parser.add_argument("--core-dirs", default="")
    args = parser.parse_args()
    source = pathlib.Path(args.source)
    core_dirs = [d for d in args.core_dirs.split("|") if d]
    if not core_dirs:
        parser.error("no --core-dirs: Qt Core's headers are needed to tell them apart")
    problems = check_banks(source, args.banks_links.split("|"), core_dirs)
    problems += check_link(source, args.link_links.split("|"), core_dirs)
    problems += check_windows(source)
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        return 1
    left = f" but the {len(KNOWN_REACHES)} listed" if KNOWN_REACHES else ""
    print(f"banks/ and link/ reach Qt Core alone; no window includes another window{left}, nor the flow")
    return 0


if __name__ == "__main__":
    sys.exit(main())
