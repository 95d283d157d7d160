#!/usr/bin/env python3
"""The licensing is declared three times: REUSE.toml for the repository, debian/copyright for the
package and the AppStream metadata for software centres. Checks that they agree file by file, that
every file of the repository is covered, that every licence named has its text in LICENSES/ and
that no declaration names a file that is gone.

Usage: licensing_test.py <source root>
"""

import re
import subprocess
import sys
import tomllib
import xml.etree.ElementTree as ET
from pathlib import Path

# debian/copyright's short names and the SPDX identifiers they stand for.
DEP5_TO_SPDX = {"GPL-3+": "GPL-3.0-or-later", "CC0-1.0": "CC0-1.0"}
METAINFO = "packaging/ru.oks7.oks7.metainfo.xml"
COPYRIGHT = "packaging/debian/copyright"

failures = []


def fail(message):
    failures.append(message)


def reuse_pattern(glob):
    """REUSE.toml globs: * stays within a folder, ** crosses folders, \\* is a literal star."""
    out, i = "", 0
    while i < len(glob):
        if glob.startswith("\\*", i):
            out, i = out + re.escape("*"), i + 2
        elif glob.startswith("**", i):
            out, i = out + ".*", i + 2
        elif glob[i] == "*":
            out, i = out + "[^/]*", i + 1
        else:
            out, i = out + re.escape(glob[i]), i + 1
    return re.compile(out + r"\Z")


def dep5_pattern(glob):
    """debian/copyright globs: * matches anything, / included; ? one character."""
    out = "".join(
        ".*" if c == "*" else "." if c == "?" else re.escape(c) for c in glob
    )
    return re.compile(out + r"\Z")


def last_match(rules, files):
    """Each file's licence by (pattern, licence) rules: in both formats the last match wins."""
    result = {}
    for f in files:
        for pattern, licence in rules:
            if pattern.match(f):
                result[f] = licence
    return result


def repository_files(root):
    listed = subprocess.run(
        ["git", "-C", str(root), "ls-files", "-z"],
        capture_output=True,
        check=True,
    ).stdout.decode()
    return sorted(f for f in listed.split("\0") if f)


def reuse_licences(root, files):
    """The licence REUSE.toml gives each file: the last annotation that matches wins."""
    with open(root / "REUSE.toml", "rb") as f:
        reuse = tomllib.load(f)
    if reuse.get("version") != 1:
        fail("REUSE.toml: version is not 1")
    rules = []
    for n, a in enumerate(reuse.get("annotations", []), 1):
        paths = a.get("path")
        paths = [paths] if isinstance(paths, str) else paths or []
        licence = a.get("SPDX-License-Identifier")
        if not paths or not licence or not a.get("SPDX-FileCopyrightText"):
            fail(f"REUSE.toml: annotation {n} lacks a path, a licence or a copyright")
            continue
        for p in paths:
            pattern = reuse_pattern(p)
            if not any(pattern.match(f) for f in files):
                fail(f"REUSE.toml: {p!r} matches no file")
            rules.append((pattern, licence))
    return last_match(rules, files)


def copyright_licences(root, files):
    """The licence debian/copyright gives each file: the last Files paragraph that matches."""
    text = (root / COPYRIGHT).read_text(encoding="utf-8")
    paragraphs = [p for p in re.split(r"\n\s*\n", text) if p.strip()]
    if not paragraphs[0].startswith(
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
    ):
        fail(f"{COPYRIGHT}: not in the machine-readable format")
    rules, texts = [], set()
    for p in paragraphs[1:]:
        fields = dict(re.findall(r"^([A-Za-z-]+):[ \t]*(.*)$", p, re.M))
        if "Files" in fields:
            licence = DEP5_TO_SPDX.get(fields.get("License", ""))
            if licence is None or not fields.get("Copyright"):
                fail(f"{COPYRIGHT}: Files: {fields['Files']} lacks a known licence or a copyright")
                continue
            for glob in fields["Files"].split():
                pattern = dep5_pattern(glob)
                if not any(pattern.match(f) for f in files):
                    fail(f"{COPYRIGHT}: {glob!r} matches no file")
                rules.append((pattern, licence))
        elif "License" in fields:
            texts.add(fields["License"])
    for name in {DEP5_TO_SPDX.get(n) for n in texts} ^ {lic for _, lic in rules}:
        fail(f"{COPYRIGHT}: {name} is used without its licence paragraph, or the reverse")
    return last_match(rules, files)


def main():
    root = Path(sys.argv[1]).resolve()
    files = repository_files(root)
    if not files:
        fail("no files listed")
    by_reuse = reuse_licences(root, files)
    by_copyright = copyright_licences(root, files)

    for f in files:
        if f not in by_reuse:
            fail(f"{f}: not covered by REUSE.toml")
        elif f not in by_copyright:
            fail(f"{f}: not covered by {COPYRIGHT}")
        elif by_reuse[f] != by_copyright[f]:
            fail(f"{f}: {by_reuse[f]} in REUSE.toml, {by_copyright[f]} in {COPYRIGHT}")

    # AppStream: the program's licence is that of its code, the metadata's that of the file.
    component = ET.parse(root / METAINFO).getroot()
    program = by_reuse.get("app/main.cpp")
    if component.findtext("project_license") != program:
        fail(f"{METAINFO}: project_license is not {program}")
    if component.findtext("metadata_license") != by_reuse.get(METAINFO):
        fail(f"{METAINFO}: metadata_license is not {by_reuse.get(METAINFO)}")

    # Every licence named has its text, and every text is named.
    used = set(by_reuse.values())
    present = {p.stem for p in (root / "LICENSES").glob("*.txt")}
    for name in sorted(used - present):
        fail(f"LICENSES/{name}.txt is missing")
    for name in sorted(present - used):
        fail(f"LICENSES/{name}.txt names a licence no file has")
    gpl = root / "LICENSES" / "GPL-3.0-or-later.txt"
    if gpl.exists() and (root / "LICENSE").read_bytes() != gpl.read_bytes():
        fail("LICENSE differs from LICENSES/GPL-3.0-or-later.txt")

    for message in failures:
        print("FAIL:", message, file=sys.stderr)
    print(f"licensing_test: {len(files)} files, {len(failures)} problems")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
