#!/usr/bin/env python3
"""scripts/check-layers on a small tree made here: every spelling of an include that runs up the layers or closes a
cycle fails it, the clean tree passes."""
import contextlib
import importlib.machinery
import importlib.util
import io
import pathlib
import shutil
import tempfile
import unittest

REPO = pathlib.Path(__file__).resolve().parents[2]
# Loaded once and run in this process: a fresh interpreter per case would cost more than the cases.
_loader = importlib.machinery.SourceFileLoader("check_layers", str(REPO / "scripts" / "check-layers"))
check_layers = importlib.util.module_from_spec(importlib.util.spec_from_loader("check_layers", _loader))
_loader.exec_module(check_layers)

# The clean tree: a model package including another below the views, two views packages by a known edge, a header
# included from beside it.
TREE = {
    "utils/Random.h": "#pragma once\n",
    "utils/Random.cpp": '#include "utils/Random.h"\n',
    "api/API.h": '#pragma once\n#include "utils/Random.h"\n',
    "journal/CloudDatabaseStatements.h": "#pragma once\n",
    "common/ui/Box.h": "#pragma once\n",
    "common/ui/Label.cpp": '#include "Box.h"\n#include "popups/Popup.h"\n',
    "popups/Popup.h": '#pragma once\n#include "common/ui/Box.h"\n',
    "components/Piece.h": '#pragma once\n#include <common/ui/Box.h>\n',
    "managers/PopupManager.h": '#pragma once\n#include "../popups/Popup.h"\n',
}

# (file, line added to it, what the fault says)
BAD = [
    ("utils/Random.cpp", '#include "common/ui/Box.h"', "utils/Random.cpp:2: includes common/ui/Box.h, which is in the views layer above model"),
    ("utils/Random.cpp", "#include <common/ui/Box.h>", "utils/Random.cpp:2: includes common/ui/Box.h, which is in the views layer above model"),
    ("utils/Random.cpp", '#include "../common/ui/Box.h"', "utils/Random.cpp:2: includes common/ui/Box.h, which is in the views layer above model"),
    ("utils/Random.cpp", "#include <api/API.h>", "the packages api, utils include each other in a cycle"),
    ("utils/Random.cpp", '  #  include "../api/API.h"', "the packages api, utils include each other in a cycle"),
    ("components/Piece.h", '#include "managers/PopupManager.h"', "components includes managers, above it in the views packages' order"),
    ("utils/Random.cpp", "#include <journal/CloudDatabaseStatements.h>", "utils/Random.cpp:2: talks to SQLite"),
]


class CheckLayersTest(unittest.TestCase):
    def setUp(self):
        self.root = pathlib.Path(tempfile.mkdtemp(prefix="check-layers-"))
        self.addCleanup(shutil.rmtree, self.root)
        src = self.root / "src"
        src.mkdir()
        # The libraries' package lists are the real tree's, so that they match the layers the script holds.
        shutil.copy(REPO / "src" / "CMakeLists.txt", src / "CMakeLists.txt")
        for name, text in TREE.items():
            (src / name).parent.mkdir(parents=True, exist_ok=True)
            (src / name).write_text(text)

    def check(self):
        out, err = io.StringIO(), io.StringIO()
        with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
            status = check_layers.main([str(self.root)])
        return status, out.getvalue(), err.getvalue()

    def test_clean_tree_passes_and_names_the_known_edges_gone(self):
        status, out, err = self.check()
        self.assertEqual(status, 0, err)
        self.assertIn("the known edge common -> managers is gone", out)
        self.assertNotIn("common -> popups", out)

    def test_each_spelling_of_a_bad_include_fails(self):
        for name, line, fault in BAD:
            with self.subTest(file=name, line=line):
                path = self.root / "src" / name
                clean = path.read_text()
                path.write_text(clean + line + "\n")
                status, out, err = self.check()
                path.write_text(clean)
                self.assertEqual(status, 1, out + err)
                self.assertIn(fault, err)


if __name__ == "__main__":
    unittest.main()
