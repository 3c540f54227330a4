#!/usr/bin/env python3
"""The binding generator's parts and enum check: a feature folder's description ("part of" a
registration) adds its rows after the registration's own, in path order whatever the order of the
inputs; faults across files are refused naming the file and line; an enumeration's members are looked
up in the C++ enum its included headers declare."""

import pathlib
import re
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
import gen_bindings  # noqa: E402

MAIN = """register Game::BindSample
include game/Sample.h
class Unit = Game::Unit
table Api
    function Find(string key) -> Unit = Game::Api::Find
    function Find(int id) -> Unit = Game::Api::Find
"""
PART = "part of Game::BindSample\n"


class Tree:
    """A source tree of description files and headers in a temporary folder."""

    def __init__(self, test, files):
        folder = tempfile.TemporaryDirectory()
        test.addCleanup(folder.cleanup)
        self.root = pathlib.Path(folder.name)
        for rel, text in files.items():
            (self.root / rel).parent.mkdir(parents=True, exist_ok=True)
            (self.root / rel).write_text(text, encoding="utf-8")

    def binds(self):
        return sorted(self.root.glob("**/*.bind"))


class GenBindingsPartsTest(unittest.TestCase):
    def generate(self, paths):
        desc, = gen_bindings.parse_all(paths)
        return gen_bindings.generate(desc, pathlib.Path("game/script/Sample.bind"))

    def refused(self, files, check=None):
        tree = Tree(self, files)
        with self.assertRaises(gen_bindings.DescriptionError) as caught:
            descs = gen_bindings.parse_all(tree.binds())
            if check:
                for desc in descs:
                    gen_bindings.check_enums(desc, gen_bindings.Headers([tree.root]))
        return str(caught.exception)

    def test_parts_add_their_rows_after_the_registration_in_path_order(self):
        tree = Tree(self, {
            "game/script/Sample.bind": MAIN,
            "game/b/B.bind": PART + "include game/b/Store.h\ntable Api\n    function Size() -> int = Game::Store::Instance().Size\n",
            "game/a/A.bind": PART + "include game/a/Bag.h\nclass Bag = Game::Bag\n    property Count -> int = Game::Bag::Count\n"
                             "table Api\n    function Bag() -> Bag = Game::Bags::Instance().Bag\n",
        })
        forward = self.generate(tree.binds())
        self.assertEqual(forward, self.generate(list(reversed(tree.binds()))))
        source = forward[pathlib.Path("game/script/SampleBindings.cpp")]
        self.assertEqual(source.count('binder.Static("Api"'), 1)
        # One table, its rows in one function: the registration's, then game/a's, then game/b's.
        order = [source.index(f't.Function{form}') for form in
                 ['("Find"', '<&Lua::OnInstance<&Game::Bags::Instance', '<&Lua::OnInstance<&Game::Store::Instance']]
        self.assertEqual(order, sorted(order))
        self.assertLess(source.index('#include "game/Sample.h"'), source.index('#include "game/a/Bag.h"'))
        self.assertLess(source.index('#include "game/a/Bag.h"'), source.index('#include "game/b/Store.h"'))
        for name in ['{"Api", "Size"}', '{"Api", "Bag"}', '{"Bag", "Count"}', '{"Api", "Find"}']:
            self.assertEqual(source.count(name), 1, name)
        self.assertIn("binder.Class<Game::Bag>(\"Bag\"", source)
        # The generated files keep their mark and name their parts.
        self.assertTrue(source.startswith(gen_bindings.HEADER_LINE.format("game/script/Sample.bind")))
        self.assertIn("With its parts A.bind, B.bind.", source)

    def test_faults_across_files_are_refused_naming_the_file_and_line(self):
        cases = {
            "an overload group split": (PART + "table Api\n    function Find(bool any) -> Unit = Game::Api::Find\n",
                                        "A.bind:3", "Api.Find is also described in Sample.bind"),
            "a class twice": (PART + "class Unit = Game::Unit\n", "A.bind:2", "Unit is described twice (first at Sample.bind:3)"),
            "a registration of its own": (PART + "register Game::BindOther\n", "A.bind:2", "registers nothing"),
            "a second 'part of'": (PART + PART.replace("Sample", "Other"), "A.bind:2", "'part of'"),
        }
        for label, (part, where, text) in cases.items():
            with self.subTest(label):
                message = self.refused({"game/script/Sample.bind": MAIN, "game/a/A.bind": part})
                self.assertIn(where, message)
                self.assertIn(text, message)
        self.assertIn("part of Game::BindOther, which no description registers",
                      self.refused({"game/script/Sample.bind": MAIN,
                                    "game/a/A.bind": "part of Game::BindOther\ntable T\n    constant C = 1\n"}))
        self.assertIn("Game::BindSample is registered by",
                      self.refused({"game/script/Sample.bind": MAIN, "game/a/Again.bind": MAIN}))

    def test_enum_members_are_checked_against_the_cpp_enum(self):
        headers = {
            "game/Sample.h": '#pragma once\n#include "game/detail/Sides.h"\n#include <cstdint>\n'
                             "namespace Game\n{\nusing Facing = Sides::Facing;\n}\n",
            "game/detail/Sides.h": "namespace Game\n{\nenum class Side : uint8_t\n{\n    Left = 1, // the start\n"
                                   "    Right,\n    /* Middle, */ Top = Left | 4\n};\n"
                                   "struct Sides\n{\n    enum Facing { North, South };\n};\n}\n",
        }

        def description(blocks):
            return {"game/script/Sample.bind": "register Game::BindSample\ninclude game/Sample.h\n" + blocks, **headers}

        good = "enum Side = Game::Side\n    Left Right Up=Top\nenum Facing = Game::Facing\n    North South\n" \
               "extern enum Whole = Game::Side\n"
        tree = Tree(self, description(good))
        desc, = gen_bindings.parse_all(tree.binds())
        gen_bindings.check_enums(desc, gen_bindings.Headers([tree.root]))

        cases = {
            "enum Side = Game::Side\n    Left Right\n    Down\n": "Sample.bind:5: Game::Side has no member Down",
            "enum Side = Game::Side\n    Up=Bottom\n": "Sample.bind:4: Game::Side has no member Bottom (scripts' Up)",
            # A member only a comment names is none.
            "enum Side = Game::Side\n    Middle\n": "Sample.bind:4: Game::Side has no member Middle",
            "enum Facing = Game::Facing\n    East\n": "Sample.bind:4: Game::Facing has no member East",
            "extern enum Lost = Game::Lost\n": "Sample.bind:3: enum Lost maps Game::Lost, which no included header",
        }
        for blocks, text in cases.items():
            with self.subTest(blocks=blocks):
                self.assertIn(text, self.refused(description(blocks), check=True))

        # A project header the build has not generated yet leaves the enum unchecked.
        pending = description("include game/net/Pending.h\nenum Side = Game::Side\n    Down\n")
        pending["game/net/Other.h"] = ""
        tree = Tree(self, pending)
        desc, = gen_bindings.parse_all(tree.binds())
        gen_bindings.check_enums(desc, gen_bindings.Headers([tree.root]))

    def test_the_game_description_calls_no_manager_directly(self):
        manager = re.compile(r"^[\w:]*Manager::")
        paths = [p for p in sorted(ROOT.glob("game/**/*.bind")) if "build" not in p.relative_to(ROOT).parts]
        desc, = gen_bindings.parse_all(paths)
        self.assertGreater(len(desc.parts), 0)
        rows = [(block.name, row) for block in desc.blocks for row in block.rows]
        direct = [f"{row.source}:{row.line}" for _, row in rows if row.source == "Game.bind" and manager.match(row.target)]
        self.assertEqual(direct, [])
        self.assertTrue(any(manager.match(row.target) for _, row in rows if row.source == "Pet.bind"))


if __name__ == "__main__":
    unittest.main()
