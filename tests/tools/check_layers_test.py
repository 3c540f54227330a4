#!/usr/bin/env python3
"""The layering check passes on the tree and fails, naming file and line, on planted includes."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
CHECK = ROOT / "tools" / "check_layers.py"
sys.path.insert(0, str(ROOT / "tools"))
import check_layers  # noqa: E402


def run(root):
    return subprocess.run([sys.executable, str(CHECK), "--root", str(root)], capture_output=True, text=True)


class CheckLayersTest(unittest.TestCase):
    def test_the_tree_passes(self):
        result = run(ROOT)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def plant(self, files):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        root = pathlib.Path(folder.name)
        for name, text in files.items():
            path = root / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
        return run(root)

    def test_an_include_up_the_library_order_fails_with_file_and_line(self):
        result = self.plant({
            "platform/engine/Thing.h": '#pragma once\n#include "platform/engine/Other.h"\n#include "game/x/Role.h"\n',
        })
        self.assertEqual(result.returncode, 1)
        self.assertIn("platform/engine/Thing.h:3: includes game/x/Role.h", result.stdout)
        self.assertIn("corva_platform is not built on corva_game", result.stdout)

    def test_an_upward_include_between_core_folders_fails_with_file_and_line(self):
        result = self.plant({
            "framework/log/CDebug.cpp": '#include "framework/log/CDebug.h"\n#include "framework/base/TypeName.h"\n'
                                        '#include "framework/kernel/Module.h"\n',
            "framework/net/NetModule.cpp": '#include "framework/kernel/Module.h"\n#include "framework/fileio/F.h"\n',
            "framework/kernel/Kernel.cpp": '#include "framework/message/BaseMessage.h"\n',
        })
        self.assertEqual(result.returncode, 1)
        lines = result.stdout.splitlines()
        self.assertEqual(len(lines), 2, result.stdout)
        self.assertIn("framework/log/CDebug.cpp:3: includes framework/kernel/Module.h: "
                      "framework/log (level 2) may not see framework/kernel (level 7)", lines)
        self.assertIn("framework/net/NetModule.cpp:2: includes framework/fileio/F.h: "
                      "framework/net and framework/fileio share level 8 and stay independent", lines)

    def test_the_framework_library_keeps_its_levels(self):
        result = self.plant({
            "framework/gui/script/GUIScript.cpp": '#include "framework/gui/controls/Button.h"\n#include "framework/gui/UIElement.h"\n',
            "framework/gui/controls/Button.cpp": '#include "framework/gui/script/GUIScript.h"\n',
            "framework/model/Pool.cpp": '#include "framework/resource/Bundle.h"\n#include "framework/gui/UIElement.h"\n',
            "framework/lua/LuaModule.cpp": '#include "framework/resource/Bundle.h"\n',
        })
        self.assertEqual(result.returncode, 1)
        lines = result.stdout.splitlines()
        self.assertEqual(len(lines), 3, result.stdout)
        self.assertIn("framework/gui/controls/Button.cpp:1: includes framework/gui/script/GUIScript.h: "
                      "framework/gui/controls (level 4) may not see framework/gui/script (level 5)", lines)
        self.assertIn("framework/model/Pool.cpp:2: includes framework/gui/UIElement.h: "
                      "framework/model (level 2) may not see framework/gui (level 3)", lines)
        self.assertIn("framework/lua/LuaModule.cpp:1: includes framework/resource/Bundle.h: "
                      "framework/lua and framework/resource share level 1 and stay independent", lines)

    def test_the_game_library_keeps_its_levels_and_a_new_folder_needs_one(self):
        result = self.plant({
            "game/login/LoginManager.cpp": '#include "game/net/NetManager.h"\n#include "game/script/CL.h"\n',
            "game/gui/MessageBox.cpp": '#include "game/net/NetManager.h"\n#include "game/app/IManager.h"\n',
            "game/GameServices.cpp": '#include "game/script/CL.h"\n',
            "game/unlisted/UnlistedManager.cpp": '#include "game/app/IManager.h"\n',
        })
        self.assertEqual(result.returncode, 1)
        lines = result.stdout.splitlines()
        self.assertEqual(len(lines), 3, result.stdout)
        self.assertIn("game/login/LoginManager.cpp:2: includes game/script/CL.h: "
                      "game/login (level 4) may not see game/script (level 14)", lines)
        self.assertIn("game/gui/MessageBox.cpp:1: includes game/net/NetManager.h: "
                      "game/gui and game/net share level 2 and stay independent", lines)
        self.assertIn("game/unlisted/UnlistedManager.cpp: corva_game gives its folders levels, and this folder has none", lines)

    def test_the_update_library_keeps_its_levels_and_a_new_folder_needs_one(self):
        result = self.plant({
            "update/flow/UpdateManager.cpp": '#include "update/oem/OEMServerListDownload.h"\n'
                                             '#include "update/pools/VerFile.h"\n#include "update/native/SoDownload.h"\n',
            "update/pools/VerFileListDataPool.cpp": '#include "update/oem/ZRC1.h"\n',
            "update/native/SoDownload.cpp": '#include "update/flow/UpdateManager.h"\n',
            "update/UpdateServices.cpp": '#include "update/native/SoDownload.h"\n#include "update/flow/UpdateManager.h"\n',
            "update/extra/Thing.cpp": '#include "update/flow/UpdateManager.h"\n',
        })
        self.assertEqual(result.returncode, 1)
        lines = result.stdout.splitlines()
        self.assertEqual(len(lines), 3, result.stdout)
        self.assertIn("update/flow/UpdateManager.cpp:3: includes update/native/SoDownload.h: "
                      "update/flow (level 2) may not see update/native (level 3)", lines)
        self.assertIn("update/pools/VerFileListDataPool.cpp:1: includes update/oem/ZRC1.h: "
                      "update/pools and update/oem share level 1 and stay independent", lines)
        self.assertIn("update/extra/Thing.cpp: corva_update gives its folders levels, and this folder has none", lines)

    def test_a_core_folder_without_a_level_fails(self):
        result = self.plant({"framework/newthing/A.cpp": '#include "framework/log/CDebug.h"\n'})
        self.assertEqual(result.returncode, 1)
        self.assertIn("framework/newthing/A.cpp: corva_core gives its folders levels", result.stdout)

    def test_folders_that_include_each_other_fail_but_a_detail_folder_is_its_owners(self):
        result = self.plant({
            "ai/a/X.h": '#include "ai/b/Y.h"\n',
            "ai/b/Y.h": '#include "ai/c/Z.h"\n',
            "ai/c/Z.h": '#include "ai/a/X.h"\n',
            "ai/d/P.h": '#include "ai/d/detail/Q.h"\n',
            "ai/d/detail/Q.h": '#include "ai/d/P.h"\n',
            "ai/e/R.h": '#include "ai/a/X.h"\n',  # below the cycle: not part of it
        })
        self.assertEqual(result.returncode, 1)
        lines = result.stdout.splitlines()
        self.assertEqual(len(lines), 1, result.stdout)
        self.assertIn("ai/a -> ai/b (ai/a/X.h:1)", lines[0])
        self.assertIn("ai/c -> ai/a (ai/c/Z.h:1)", lines[0])
        self.assertNotIn("ai/d", lines[0])
        self.assertNotIn("ai/e", lines[0])

    def assert_verdicts(self, cases):
        for source, included, allowed in cases:
            with self.subTest(source=source, included=included):
                verdict = check_layers.verdict(check_layers.classify(source), check_layers.classify(included))
                self.assertEqual(verdict is None, allowed, verdict)

    def test_libraries_see_only_what_they_are_built_on(self):
        cases = [
            ("protocol/a.cpp", "framework/net/X.h", True),
            ("protocol/a.cpp", "tables/T.h", False),   # protocol and tables are siblings
            ("ai/a.cpp", "protocol/m.h", False),       # the AI library sits on the core only
            ("ai/a.cpp", "framework/log/CDebug.h", True),
            ("framework/gui/a.cpp", "tables/T.h", True),
            ("framework/kernel/a.cpp", "framework/gui/G.h", False),
            ("apps/client/main.cpp", "update/U.h", True),
            ("game/a.cpp", "apps/client/x.h", False),
        ]
        self.assert_verdicts(cases)

    def test_folder_levels_look_only_down(self):
        saved = list(check_layers.FOLDERS)
        self.addCleanup(lambda: setattr(check_layers, "FOLDERS", saved))
        check_layers.FOLDERS = [("framework/low", "corva_core", 1), ("framework/mid", "corva_core", 2),
                                ("framework/side", "corva_core", 2)] + saved
        cases = [
            ("framework/mid/a.cpp", "framework/low/b.h", True),
            ("framework/low/a.cpp", "framework/mid/b.h", False),
            ("framework/mid/a.cpp", "framework/side/b.h", False),
            ("framework/mid/a.cpp", "framework/mid/b.h", True),
        ]
        self.assert_verdicts(cases)


if __name__ == "__main__":
    unittest.main()
