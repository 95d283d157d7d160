#!/usr/bin/env python3
"""The layer check against small made-up trees: each case breaks one rule, or none."""

import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import layers  # noqa: E402

WINDOW = "#pragma once\nclass TFormMenu : public ui::Form\n{\n};\n"
OTHER_WINDOW = "#pragma once\nclass TFormAbout : public ui::Form\n{\n};\n"

# name, files of the tree, links of oks7_banks, known reaches, what the problems must mention
CASES = [
    ("a clean tree", {}, ["Qt6::Core"], set(), []),
    ("banks linking Qt Gui", {}, ["Qt6::Core", "Qt6::Gui"], set(), ["links Qt6::Gui"]),
    ("banks linking a library of ours", {}, ["oks7_ui", "Qt6::Core"], set(), ["links oks7_ui"]),
    ("banks including ui/", {"banks/banks.h": '#include "ui/Colors.h"\n'}, ["Qt6::Core"], set(),
     ["not in banks/"]),
    ("banks including a widget header", {"banks/Labs.cpp": "#include <QWidget>\n"},
     ["Qt6::Core"], set(), ["not a Qt Core header"]),
    ("banks including a widget header by its module", {"banks/banks.h": "#include <QtWidgets/QWidget>\n"},
     ["Qt6::Core"], set(), ["not a Qt Core header"]),
    ("banks including a C library", {"banks/Labs.cpp": "#include <gif_lib.h>\n"}, ["Qt6::Core"],
     set(), ["neither Qt Core's"]),
    ("a window including another window",
     {"app/Menu_Teoria.cpp": '#include "Menu_Teoria.h"\n#include "About.h"\n'}, ["Qt6::Core"],
     set(), ["app/Menu_Teoria.cpp includes the window About.h"]),
    ("a window header including another window by its full path",
     {"app/Menu_Teoria.h": WINDOW + '#include "app/About.h"\n'}, ["Qt6::Core"], set(),
     ["app/Menu_Teoria.h includes the window app/About.h"]),
    ("a reach still listed", {"app/Menu_Teoria.cpp": '#include "About.h"\n'}, ["Qt6::Core"],
     {("Menu_Teoria.cpp", "About.h")}, []),
    ("a listed reach gone", {}, ["Qt6::Core"], {("Menu_Teoria.cpp", "About.h")},
     ["no longer includes About.h"]),
    ("a window including the session", {"app/About.cpp": '#include "app/Session.h"\n'},
     ["Qt6::Core"], set(), ["app/About.cpp includes the flow's app/Session.h"]),
    ("a window including the result keeper", {"app/About.cpp": '#include "ResultKeeper.h"\n'},
     ["Qt6::Core"], set(), ["includes the flow's ResultKeeper.h"]),
    ("link including its own header and banks/",
     {"link/Engine.cpp": '#include "link/Engine.h"\n#include "Trace.h"\n#include "banks/banks.h"\n'},
     ["Qt6::Core"], set(), []),
    ("link including a widget header", {"link/Engine.cpp": "#include <QWidget>\n"}, ["Qt6::Core"],
     set(), ["link/Engine.cpp includes <QWidget>, which is not a Qt Core header"]),
    ("link including the export layer", {"link/Engine.cpp": '#include "export/Mtp2.h"\n'},
     ["Qt6::Core"], set(), ["link/Engine.cpp includes \"export/Mtp2.h, which is not in link/"]),
    ("link including a C library", {"link/Wire.cpp": "#include <pcap.h>\n"}, ["Qt6::Core"], set(),
     ["link/Wire.cpp includes <pcap.h>, which is neither"]),
    ("a link test may include Qt Test", {"link/Engine_test.cpp": "#include <QTest>\n"},
     ["Qt6::Core"], set(), []),
    ("a test of a window includes the windows it drives",
     {"app/Menu_Teoria_test.cpp": '#include "About.h"\n'}, ["Qt6::Core"], set(), []),
]


def make_tree(root, files):
    base = {
        "banks/banks.h": "#pragma once\n#include <QString>\n#include <array>\n",
        "banks/Labs.cpp": '#include "Labs.h"\n#include "banks/banks.h"\n',
        "banks/Labs.h": '#pragma once\n#include "banks/banks.h"\n',
        "app/Menu_Teoria.h": WINDOW,
        "app/Menu_Teoria.cpp": '#include "Menu_Teoria.h"\n',
        "app/About.h": OTHER_WINDOW,
        "app/Session.cpp": '#include "About.h"\n#include "Menu_Teoria.h"\n',
        "QtCore/QString": "",
        "QtWidgets/QWidget": "",
    }
    base.update(files)
    for name, text in base.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")


class LayersTest(unittest.TestCase):
    def test_cases(self):
        for name, files, links, known, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as tmp:
                root = pathlib.Path(tmp)
                make_tree(root, files)
                dirs = [str(root / "QtCore"), str(root)]
                problems = layers.check_banks(root, links, dirs)
                problems += layers.check_link(root, ["Qt6::Core"], dirs)
                problems += layers.check_windows(root, known)
                if not expected:
                    self.assertEqual(problems, [])
                for text in expected:
                    self.assertTrue(any(text in p for p in problems), (text, problems))

    def test_link_links(self):
        with tempfile.TemporaryDirectory() as tmp:
            root = pathlib.Path(tmp)
            make_tree(root, {"link/Engine.h": "#pragma once\n"})
            dirs = [str(root / "QtCore")]
            self.assertEqual(layers.check_link(root, ["Qt6::Core", "oks7_banks"], dirs), [])
            problems = layers.check_link(root, ["Qt6::Core", "oks7_canvas"], dirs)
            self.assertTrue(any("oks7_link links oks7_canvas" in p for p in problems), problems)

    def test_this_repository(self):
        # The windows of the program are found by their class names.
        app = pathlib.Path(__file__).resolve().parent.parent / "app"
        windows = layers.window_headers(app)
        for header in ["Labs_Hello.h", "Menu_Teoria.h", "Test2.h", "Ozenka_SU.h", "About.h",
                       "Zastavka.h"]:
            self.assertIn(header, windows)


if __name__ == "__main__":
    unittest.main()
