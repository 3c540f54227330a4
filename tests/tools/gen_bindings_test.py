#!/usr/bin/env python3
"""The binding generator refuses descriptions that do not hold, naming the line, and turns each kind of
row into its binder call."""

import pathlib
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
import gen_bindings  # noqa: E402

GOOD = """# A sample face.
register Game::BindSample
include game/Sample.h
kind Vec = Math::Vec

enum Side = Game::Side
    Left Right Up=Top
class Unit = Game::Unit
    function Move(int x, int y = 0) = Game::Unit::Move
    function Hit(Unit self, float damage) -> bool = Game::Api::Hit
    property Hp -> int = Game::Unit::Hp, Game::Unit::SetHp
    property Kin -> Unit = Game::Api::Kin(self)
    field Name -> string = Game::Unit::name renamed
class Hero : Unit = Game::Hero
table Api
    function Find(string key) -> Hero = Game::Api::Find
    function Find(int id) -> Hero = Game::Api::Find
    function Where(Unit, Side side = Game::Side::Left) -> Vec = Game::Unit::Where nil = Math::Vec(1, 2)
    function Stop(Unit) = Game::Unit::Stop nil
    constant Limit = 20
table DB = Game::DataApi
    function Count() -> int = Game::DataApi::Count
    function Size(int kind = 1) -> int = Game::Store::Instance().Size
    function GetLimit() -> int = Game::Store::Instance().m_Limit
    function SetLimit(int limit) = Game::Store::Instance().m_Limit
"""


class GenBindingsTest(unittest.TestCase):
    def generate(self, text):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        path = pathlib.Path(folder.name) / "Sample.bind"
        path.write_text(text, encoding="utf-8")
        return gen_bindings.generate(gen_bindings.parse(path), pathlib.Path("game/Sample.bind"))

    def refused(self, text):
        with self.assertRaises(gen_bindings.DescriptionError) as caught:
            self.generate(text)
        return str(caught.exception)

    def test_each_row_becomes_its_binder_call(self):
        files = self.generate(GOOD)
        source = files[pathlib.Path("game/SampleBindings.cpp")]
        header = files[pathlib.Path("game/SampleBindings.h")]
        for expected in [
            'binder.Enum<Game::Side>("Side", {{"Left", Game::Side::Left}, {"Right", Game::Side::Right}, '
            '{"Up", Game::Side::Top}});',
            'Lua::Defaults(Lua::Pick<void, int32_t, int32_t>::Of(&Game::Unit::Move), 0)',
            't.Function<Lua::Pick<bool, const std::shared_ptr<Game::Unit>&, float>::Of(&Game::Api::Hit)>("Hit");',
            't.Property("Hp", Lua::Pick<int32_t>::Of(&Game::Unit::Hp), Lua::Pick<void, int32_t>::Of(&Game::Unit::SetHp));',
            't.Property("Name", &Game::Unit::name);',
            # A read-only property read by a free function given the object.
            't.Property("Kin", Lua::Pick<std::shared_ptr<Game::Unit>, const std::shared_ptr<const Game::Unit>&>::Of('
            '&Game::Api::Kin));',
            'binder.Class<Game::Hero, Game::Unit>("Hero");',
            # One overload group, in row order.
            't.Function("Find",\n        Lua::Pick<std::shared_ptr<Game::Hero>, const std::string&>::Of(&Game::Api::Find),\n'
            '        Lua::Pick<std::shared_ptr<Game::Hero>, int32_t>::Of(&Game::Api::Find));',
            'Lua::Defaults(Lua::NilGuard<Math::Vec, Game::Unit>(Lua::Pick<Math::Vec, Game::Side>::Of('
            '&Game::Unit::Where), Math::Vec(1, 2)), Game::Side::Left)',
            'Lua::NilGuard<void, Game::Unit>(Lua::Pick<void>::Of(&Game::Unit::Stop))',
            't.Constant("Limit", 20);',
            # A table named after its C++ class shows that name in its error texts; the rows of a class
            # or table are made when something first reaches it.
            'binder.Static("DB", "Game.DataApi", &Rows4_DB);',
            'binder.Class<Game::Unit>("Unit", &Rows1_Unit);',
            '#include "game/Sample.h"',
            # A manager's operation and data member, on its single instance.
            'Lua::Defaults(&Lua::OnInstance<&Game::Store::Instance, Lua::Pick<int32_t, int32_t>::Of('
            '&Game::Store::Size)>::Call, 1)',
            't.Function<&Lua::InstanceMember<&Game::Store::Instance, &Game::Store::m_Limit>::Get>("GetLimit");',
            't.Function<&Lua::InstanceMember<&Game::Store::Instance, &Game::Store::m_Limit>::Set>("SetLimit");',
        ]:
            self.assertIn(expected, source)
        for name in ['{"Side", ""}', '{"Side", "Up"}', '{"Unit", "Hp"}', '{"Api", "Find"}', '{"Hero", ""}',
                     '{"Api", "Limit"}']:
            self.assertIn(name, source)
        self.assertEqual(source.count('{"Api", "Find"}'), 1)
        self.assertIn("void BindSample(Platform::Lua::LuaState& state);", header)
        self.assertIn("namespace Game", header)

    def test_a_split_description_spreads_its_row_functions_over_further_sources(self):
        files = self.generate(GOOD.replace("register Game::BindSample\n", "register Game::BindSample\nsplit 2\n"))
        main = files[pathlib.Path("game/SampleBindings.cpp")]
        parts = [files[pathlib.Path(f"game/SampleBindings{i}.cpp")] for i in (1, 2)]
        defined = [line for part in parts for line in part.splitlines() if line.startswith("void Rows")]
        self.assertEqual(len(defined), 3, "the rows of Unit, Api and DB, each defined once")
        self.assertTrue(all(part.count("void Rows") >= 1 for part in parts))
        for line in defined:
            self.assertIn(line + ";", main, "the registration declares what it calls")
            self.assertNotIn(line + "\n", main)
        self.assertIn("namespace Game::SampleBindingsRows", parts[0])
        self.assertIn('#include "game/Sample.h"', parts[1])
        self.assertIn("Sample.bind:2", self.refused("register Game::BindSample\nsplit 0\n"))

    def test_a_table_opened_again_continues_its_first_block(self):
        text = GOOD + "class Later = Game::Later\ntable Api\n    function Find(bool any) -> Hero = Game::Api::Find\n"
        source = self.generate(text)[pathlib.Path("game/SampleBindings.cpp")]
        self.assertEqual(source.count('binder.Static("Api"'), 1)
        self.assertEqual(source.count('{"Api", ""}'), 1)
        self.assertIn("Lua::Pick<std::shared_ptr<Game::Hero>, bool>::Of(&Game::Api::Find));", source)
        self.assertEqual(source.count('{"Api", "Find"}'), 1)

    def test_faults_are_refused_with_their_line(self):
        head = "register Game::BindSample\nclass Unit = Game::Unit\ntable Api\n"
        cases = {
            "    function F(widget w) = Game::F\n": ("Sample.bind:4", "unknown kind 'widget'"),
            "    function F(int a = 1, int b) = Game::F\n": ("Sample.bind:4", "only the last parameters take defaults"),
            "    function F(int a) = Game::F nil\n": ("Sample.bind:4", "'nil' needs an object"),
            "    function F(Unit u) = Game::Unit::F nil = 3\n": ("Sample.bind:4", "a call without result has no fallback"),
            "    property P -> int = Game::P\n    property P -> int = Game::Q\n": ("Sample.bind:5", "described twice"),
            "    function P() = Game::P\n    property P -> int = Game::Q\n": ("Sample.bind:5", "described twice"),
            "    function F(int) -> = Game::F\n": ("Sample.bind:4", "not a function, property, field or constant"),
            "class Hero : Villain = Game::Hero\n": ("Sample.bind:4", "base Villain is not described above"),
            "enum Side\n": ("Sample.bind:4", "enum Side needs '= C++ type'"),
            "whatever\n": ("Sample.bind:4", "unknown line"),
            "    function F(int a, int b) = Game::S::Instance().m_F\n": ("Sample.bind:4", "a data member is read"),
            "    function F(Unit u) -> int = Game::S::Instance().F nil\n": ("Sample.bind:4", "plain function row"),
            "    function F(Unit u) -> int = Game::F(self)\n": ("Sample.bind:4", "a getter given the object"),
            "    property P -> int = Game::P(self)\n": ("Sample.bind:4", "a getter given the object"),
        }
        for rows, (where, text) in cases.items():
            message = self.refused(head + rows)
            self.assertIn(where, message, rows)
            self.assertIn(text, message, rows)
        self.assertIn("no 'register", self.refused("table Api\n    constant A = 1\n"))
        self.assertIn("a row outside", self.refused("register A::B\n    constant A = 1\n"))

    def test_a_property_bound_to_another_member_is_refused_unless_marked(self):
        head = "register Game::BindSample\nclass Pet = Game::Pet\n"
        cases = {
            # Two neighbouring members swapped, as a slip of the pen would leave them.
            "    property role_hit -> int = Game::Pet::role_miss\n"
            "    property role_miss -> int = Game::Pet::role_hit\n": "role_hit is bound to role_miss",
            "    field role_hit -> int = Game::Pet::role_miss\n": "role_hit is bound to role_miss",
            "    property Hp -> int = Game::Pet::Hp, Game::Pet::SetMp\n": "Hp is written through SetMp",
            "    property Hp -> int = Game::Pet::Hp, Game::Pet::Mp\n": "Hp is written through Mp",
            "    property Hp -> int = Game::Pet::hp\n": "Hp is bound to hp",
            "    property Hp -> int = Game::Api::Mp(self)\n": "Hp is bound to Mp",
        }
        for row, text in cases.items():
            message = self.refused(head + row)
            self.assertIn("Sample.bind:3", message, row)
            self.assertIn(text, message, row)
        # The mark lets a row differ on purpose and changes nothing in what is generated.
        marked = self.generate(head + "    property Hit -> int = Game::Pet::GetHitRate renamed\n"
                                      "    property Hp -> int = Game::Pet::Hp, Game::Pet::Hp\n"
                                      "    property Mp -> int = Game::Pet::Mp, Game::Pet::SetMp\n")
        source = marked[pathlib.Path("game/SampleBindings.cpp")]
        self.assertIn('t.Property("Hit", Lua::Pick<int32_t>::Of(&Game::Pet::GetHitRate));', source)
        self.assertNotIn("renamed", source)

    def test_the_shipped_descriptions_generate(self):
        paths = [p for p in sorted(ROOT.glob("**/*.bind")) if "build" not in p.relative_to(ROOT).parts]
        # A feature folder's part is read with the registration it belongs to.
        for desc in gen_bindings.parse_all(paths):
            with self.subTest(path=desc.path.name):
                gen_bindings.check_enums(desc, gen_bindings.Headers([ROOT]))
                gen_bindings.generate(desc, desc.path.relative_to(ROOT))


if __name__ == "__main__":
    unittest.main()
