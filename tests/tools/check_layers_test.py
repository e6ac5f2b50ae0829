#!/usr/bin/env python3
"""Cases for tools/check_layers.py: small repositories written to a temporary folder, each checked against
its own folder order."""

import importlib.util
import io
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "tools", "check_layers.py")
spec = importlib.util.spec_from_file_location("check_layers", SCRIPT)
check_layers = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_layers)

ORDER = """# Contributing

### Folder order

```text
app/                 top
game/  shop/         two game folders side by side
level/  types.*      below the game
---------            engine below
platform/ui/
platform/core/
```
"""

# A repository that follows ORDER; every case adds or replaces files.
BASE = {
    "app/main.cpp": '#include "game/Game.h"\n#include "platform/ui/Ui.h"\n',
    "game/Game.h": '#include "level/Level.h"\n#include "types.h"\n#include <vector>\n',
    "shop/Shop.cpp": '#include "level/Level.h"\n#include "stb_image.h"\n',
    "level/Level.h": '#include "platform/core/Object.h"\n',
    "types.h": "",
    "platform/ui/Ui.h": '#include "platform/core/Object.h"\n',
    "platform/core/Object.h": "",
    "tests/AnyTest.cpp": '#include "app/anything.h"\n#include "platform/ui/Ui.h"\n',
}

CASES = [
    # name, files added, allowed arrows, expected failure lines (substrings), or [] when the check passes
    ("the order kept passes", {}, {}, []),
    ("an include of a folder above fails with its place",
     {"level/Level.cpp": '#include "level/Level.h"\n\n#include "game/Game.h"\n'}, {},
     ["level/Level.cpp:3: level/ may not include game/Game.h: game/ is above it",
      "include cycle between game/, level/"]),
    ("an include beside on the same floor fails",
     {"shop/Shop.h": '#include "game/Game.h"\n'}, {},
     ["shop/Shop.h:1: shop/ may not include game/Game.h: game/ is beside it on the same floor"]),
    ("the engine including game code fails",
     {"platform/core/Object.cpp": '#include "platform/core/Object.h"\n#include "level/Level.h"\n'}, {},
     ["platform/core/Object.cpp:2: platform/core/ may not include level/Level.h",
      "include cycle between level/, platform/core/"]),
    ("a module reaching a module above fails",
     {"platform/core/Log.cpp": '#include "platform/ui/Ui.h"\n'}, {},
     ["platform/core/Log.cpp:1: platform/core/ may not include platform/ui/Ui.h: platform/ui/ is above it",
      "include cycle between platform/core/, platform/ui/: platform/core/Log.cpp:1"]),
    ("a cycle between folders is named with its includes",
     {"level/Back.cpp": '#include "game/Game.h"\n'}, {},
     ["level/Back.cpp:1: level/ may not include game/Game.h",
      "include cycle between game/, level/: game/Game.h:1 (game/ -> level/); level/Back.cpp:1 (level/ -> game/)"]),
    ("an allowed arrow passes, its cycle with it",
     {"level/Back.cpp": '#include "game/Game.h"\n'}, {("level/", "game/"): "why"}, []),
    ("an allowance nothing uses fails",
     {}, {("level/", "game/"): "why"},
     ["the allowance level/ -> game/ is no longer used"]),
    ("a folder without a floor fails",
     {"web/Host.cpp": '#include "platform/core/Object.h"\n'}, {},
     ["web/Host.cpp:1: web/ holds code but has no floor in the folder order"]),
    ("an include relative to the including file counts",
     {"platform/core/detail/Impl.cpp": '#include "../../ui/Ui.h"\n'}, {},
     ["platform/core/detail/Impl.cpp:1: platform/core/ may not include platform/ui/Ui.h",
      "include cycle between platform/core/, platform/ui/"]),
]


class CheckLayersTest(unittest.TestCase):
    def run_case(self, files, allowed):
        with tempfile.TemporaryDirectory() as root:
            for path, text in {**BASE, **files}.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w") as f:
                    f.write(text)
            with open(os.path.join(root, "CONTRIBUTING.md"), "w") as f:
                f.write(ORDER)
            saved = check_layers.ALLOWED
            check_layers.ALLOWED = allowed
            try:
                out = io.StringIO()
                ok = check_layers.check(root, os.path.join(root, "CONTRIBUTING.md"), out=out)
            finally:
                check_layers.ALLOWED = saved
            return ok, out.getvalue().splitlines()

    def test_cases(self):
        for name, files, allowed, expected in CASES:
            with self.subTest(name):
                ok, lines = self.run_case(files, allowed)
                self.assertEqual(ok, not expected, lines)
                self.assertEqual(len(lines), len(expected), lines)
                for want in expected:
                    self.assertTrue(any(want in line for line in lines), f"{want!r} not in {lines}")

    def test_graph_marks_the_arrows_against_the_order(self):
        with tempfile.TemporaryDirectory() as root:
            files = {**BASE, "level/Back.cpp": '#include "game/Game.h"\n'}
            for path, text in files.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w") as f:
                    f.write(text)
            with open(os.path.join(root, "CONTRIBUTING.md"), "w") as f:
                f.write(ORDER)
            saved = check_layers.ALLOWED
            check_layers.ALLOWED = {}
            try:
                out = io.StringIO()
                check_layers.check(root, os.path.join(root, "CONTRIBUTING.md"), show_graph=True, out=out)
            finally:
                check_layers.ALLOWED = saved
            lines = out.getvalue().splitlines()
            self.assertIn("level/ -> game/  1   <- against the order", lines)
            self.assertIn("game/ -> level/  1", lines)
            self.assertIn("8 arrows between folders, 1 against the order", lines)

    def test_a_missing_picture_is_one_clear_error(self):
        with tempfile.TemporaryDirectory() as root:
            path = os.path.join(root, "CONTRIBUTING.md")
            with open(path, "w") as f:
                f.write("# Contributing\n\nNo picture here.\n")
            with self.assertRaises(SystemExit) as raised:
                check_layers.check(root, path)
            self.assertIn("no 'Folder order' picture", str(raised.exception))


if __name__ == "__main__":
    unittest.main()
