#!/usr/bin/env python3
"""The layering check passes on the tree and fails, naming file and line, on planted includes, folders the
plan does not list, long hand-written files and Layout tables that differ from the plan."""

import pathlib
import subprocess
import sys
import tempfile
import unittest
from unittest import mock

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

    def planted(self, files):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        root = pathlib.Path(folder.name)
        for name, text in files.items():
            path = root / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
        return root

    def plant(self, files):
        return run(self.planted(files))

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
                      "game/login (level 4) may not see game/script (level 19)", lines)
        self.assertIn("game/gui/MessageBox.cpp:1: includes game/net/NetManager.h: "
                      "game/gui and game/net share level 2 and stay independent", lines)
        self.assertIn("game/unlisted/UnlistedManager.cpp: game/unlisted is not in folders.plan, which gives every folder its library and level", lines)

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
        self.assertIn("update/extra/Thing.cpp: update/extra is not in folders.plan, which gives every folder its library and level", lines)

    def test_a_folder_the_plan_does_not_list_fails(self):
        result = self.plant({"framework/newthing/A.cpp": '#include "framework/log/CDebug.h"\n',
                             "platform/newthing/B.h": '#pragma once\n',
                             "framework/log/detail/C.h": '#include "framework/log/CDebug.h"\n'})
        self.assertEqual(result.returncode, 1)
        lines = result.stdout.splitlines()
        suffix = " is not in folders.plan, which gives every folder its library and level"
        self.assertEqual(sorted(lines), ["framework/newthing/A.cpp: framework/newthing" + suffix,
                                         "platform/newthing/B.h: platform/newthing" + suffix])

    def test_every_library_keeps_its_levels(self):
        # One include a level up in each library; the same include downward passes.
        cases = [
            ("platform/runtime/A.cpp", "platform/engine/Transform.h",
             "platform/runtime (level 1) may not see platform/engine (level 3)"),
            ("platform/engine/math/A.cpp", "platform/lua/LuaState.h",
             "platform/engine/math (level 2) may not see platform/lua (level 4)"),
            ("platform/engine/detail/A.cpp", "platform/testkit/UiDriver.h",
             "platform/engine (level 3) may not see platform/testkit (level 5)"),
            ("framework/log/A.cpp", "framework/kernel/Module.h",
             "framework/log (level 2) may not see framework/kernel (level 7)"),
            ("protocol/messages/A.cpp", "protocol/fight/FightCommand.h",
             "protocol/messages (level 1) may not see protocol/fight (level 2)"),
            ("tables/engine/A.cpp", "tables/members/OEMServerList.h",
             "tables/engine (level 2) may not see tables/members (level 3)"),
            ("framework/model/A.cpp", "framework/gui/UIElement.h",
             "framework/model (level 2) may not see framework/gui (level 3)"),
            ("game/world/A.cpp", "game/role/core/Role.h", "game/world (level 8) may not see game/role/core (level 10)"),
            ("update/pools/A.cpp", "update/flow/UpdateManager.h",
             "update/pools (level 1) may not see update/flow (level 2)"),
        ]
        for source, included, reason in cases:
            with self.subTest(source=source):
                result = self.plant({source: f'#include "{included}"\n'})
                self.assertEqual(result.stdout.splitlines(), [f"{source}:1: includes {included}: {reason}"])
                down = self.plant({included: f'#include "{source.replace(".cpp", ".h")}"\n'})
                self.assertEqual(down.returncode, 0, down.stdout)
        self.assertEqual(set(check_layers.LIBRARIES) - {"apps"},
                         {lib for _, lib, level in check_layers.FOLDERS if level is not None})

    def test_a_long_hand_written_file_fails_and_a_generated_or_named_one_passes(self):
        long_text = "int x;\n" * (check_layers.MAX_LINES + 1)
        files = {
            "game/chat/Long.cpp": long_text,
            "tests/game/chat/LongTest.cpp": long_text,
            "game/chat/Fit.cpp": "int x;\n" * check_layers.MAX_LINES,
            "game/chat/Made.cpp": "// Generated by tools/gen_x.py from x; do not edit.\n" + long_text,
        }
        expected = [
            f"game/chat/Long.cpp: {check_layers.MAX_LINES + 1} lines, over the {check_layers.MAX_LINES} a "
            "hand-written source may have: split it by concern",
            f"tests/game/chat/LongTest.cpp: {check_layers.MAX_LINES + 1} lines, over the "
            f"{check_layers.MAX_LINES} a hand-written source may have: split it by concern"]
        result = self.plant(files)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout.splitlines(), expected)
        # The shipped list may name nothing, so the named file is named here.
        named = "game/chat/Named.cpp"
        with mock.patch.dict(check_layers.LONG_FILES, {named: "planted"}):
            self.assertEqual(check_layers.long_files(self.planted({**files, named: long_text})), expected)

    def test_the_readme_tables_are_the_plans(self):
        tables = check_layers.readme_tables()
        self.assertIn("| 3 | `platform/engine/` |", tables)
        self.assertIn("| 1 | `game/app/` |", tables)
        good = self.plant({"README.md": f"# x\n\n{tables}\n\nmore\n"})
        self.assertEqual(good.returncode, 0, good.stdout)
        stale = self.plant({"README.md": f"# x\n\n{tables.replace('| 3 | `platform/engine/`', '| 2 | `platform/engine/`')}\n"})
        self.assertEqual(stale.stdout.splitlines(),
                         ["README.md: the Layout tables differ from folders.plan: run tools/check_layers.py --write-readme"])

    def test_a_broken_plan_is_refused_with_its_line(self):
        cases = [
            ("library a | | x\nlib/x | b | 1 | y\n", "plan:2: lib/x belongs to b, which is not a library of the plan"),
            ("library a | z | x\n", "plan:1: a is built on z, which is not a library above it"),
            ("library a | | x\nlib/x | a | one | y\n", "plan:2: the level of lib/x is a number or '-'"),
            ("library a | | x\nlib/x | a | 1 | y\nlib/x | a | 2 | y\n", "plan:3: lib/x is planned twice"),
            ("library a | | x\nlib/x | a | 1\n", "plan:2: a folder line is 'FOLDER | LIBRARY | LEVEL | PURPOSE'"),
        ]
        for text, message in cases:
            with self.subTest(message=message):
                folder = tempfile.TemporaryDirectory()
                self.addCleanup(folder.cleanup)
                path = pathlib.Path(folder.name) / "plan"
                path.write_text(text, encoding="utf-8")
                with self.assertRaises(check_layers.PlanError) as raised:
                    check_layers.load_plan(path)
                self.assertEqual(str(raised.exception), message)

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
        lines = [line for line in result.stdout.splitlines() if line.startswith("folders include each other")]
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
            ("protocol/messages/a.cpp", "framework/net/X.h", True),
            ("protocol/messages/a.cpp", "tables/T.h", False),   # protocol and tables are siblings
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
