#!/usr/bin/env python3
# Opens a CSV file in LibreOffice Calc as a double click does: no filter options, so Calc's own
# text import dialog comes up with what it chose for the file (character set, separators), and
# its OK is pressed. Prints the first sheet's used cells as JSON rows of [type, text], type "n" a
# number, "s" text. Needs an X display (the dialog), soffice and Debian's python3-uno.
# Usage: calc_open.py FILE.csv
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.table.CellContentType import VALUE, TEXT

TIMEOUT = 120


def press_ok(stop):
    # The dialog's default button is OK; the key goes to the dialog, focused first.
    deadline = time.monotonic() + TIMEOUT
    while not stop.is_set() and time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--name", "^Text Import"],
                               capture_output=True, text=True).stdout.split()
        if found:
            subprocess.run(["xdotool", "windowfocus", "--sync", found[0]], capture_output=True)
            subprocess.run(["xdotool", "key", "--clearmodifiers", "Return"], capture_output=True)
        time.sleep(0.5)


def main():
    csv = os.path.abspath(sys.argv[1])
    profile = tempfile.mkdtemp(prefix="oks7-calc-")
    pipe = "oks7calc%d" % os.getpid()
    # A profile of its own: no other session's LibreOffice, no remembered import settings.
    office = subprocess.Popen(
        ["soffice", "-env:UserInstallation=" + uno.systemPathToFileUrl(profile), "--norestore",
         "--nologo", "--nodefault", "--accept=pipe,name=%s;urp;" % pipe],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    stop = threading.Event()
    try:
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        context = None
        deadline = time.monotonic() + TIMEOUT
        while context is None:
            try:
                context = resolver.resolve(
                    "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
            except Exception:
                if time.monotonic() > deadline or office.poll() is not None:
                    raise
                time.sleep(0.5)
        manager = context.ServiceManager
        desktop = manager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
        handler = manager.createInstanceWithContext("com.sun.star.task.InteractionHandler",
                                                    context)
        threading.Thread(target=press_ok, args=(stop,), daemon=True).start()
        document = desktop.loadComponentFromURL(
            uno.systemPathToFileUrl(csv), "_blank", 0,
            (PropertyValue(Name="InteractionHandler", Value=handler),))
        stop.set()
        sheet = document.Sheets.getByIndex(0)
        cursor = sheet.createCursor()
        cursor.gotoEndOfUsedArea(False)
        end = cursor.RangeAddress
        rows = []
        for r in range(end.EndRow + 1):
            row = []
            for c in range(end.EndColumn + 1):
                cell = sheet.getCellByPosition(c, r)
                kind = cell.Type
                row.append(["n" if kind == VALUE else "s" if kind == TEXT else "",
                            cell.String])
            rows.append(row)
        document.close(True)
        sys.stdout.write(json.dumps(rows, ensure_ascii=False))
        try:
            desktop.terminate()
        except Exception:
            pass  # the bridge goes with the office
    finally:
        stop.set()
        try:
            office.wait(timeout=30)
        except subprocess.TimeoutExpired:
            office.kill()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
