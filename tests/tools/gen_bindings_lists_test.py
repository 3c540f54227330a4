#!/usr/bin/env python3
"""The binding generator's list parameters ("kind... name"): the last parameter takes the remaining
arguments through Lua::Rest; anywhere else, with a default or on a nil-guarded member, the description is
refused naming its line."""

import pathlib
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
import gen_bindings  # noqa: E402

HEAD = """register CorvaGame::BindTest
kind boxed = const Platform::Runtime::Boxed& | Platform::Runtime::Boxed
class Thing = Thing
table T
"""


class GenBindingsListsTest(unittest.TestCase):
    def parse(self, rows):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        path = pathlib.Path(folder.name) / "T.bind"
        path.write_text(HEAD + "".join(f"    {row}\n" for row in rows), encoding="utf-8")
        return gen_bindings.parse(path)

    def forms(self, rows):
        desc = self.parse(rows)
        block = desc.blocks[-1]
        return [gen_bindings.form(desc, block, row) for row in block.rows]

    def test_the_last_parameter_takes_the_remaining_arguments_as_a_list(self):
        (code, generic), (bare, bare_generic) = self.forms([
            "function Send(int id, boxed... values) -> string = Api::Send",
            "function Send(int id) -> string = Api::Send"])
        self.assertEqual(code, "Lua::Rest(Lua::Pick<std::string, int32_t, "
                               "const std::vector<Platform::Runtime::Boxed>&>::Of(&Api::Send))")
        self.assertTrue(generic, "a list form is not a compile-time function")
        self.assertEqual(bare, "Lua::Pick<std::string, int32_t>::Of(&Api::Send)")
        self.assertFalse(bare_generic)
        (only, _), = self.forms(["function All(string... names) = Api::All"])
        self.assertEqual(only, "Lua::Rest(Lua::Pick<void, const std::vector<std::string>&>::Of(&Api::All))")

    def test_a_list_elsewhere_with_a_default_or_on_a_guarded_member_is_refused(self):
        cases = {
            "function Send(boxed... values, int id) = Api::Send": "only the last parameter",
            "function Send(int id, boxed... values = {}) = Api::Send": "only the last parameter",
            "function Send(int... ids, int... more) = Api::Send": "only the last parameter",
            "function Send(Thing, boxed... values) = Thing::Send nil": "no remaining arguments",
        }
        for row, error in cases.items():
            with self.subTest(row=row):
                with self.assertRaises(gen_bindings.DescriptionError) as caught:
                    self.parse([row])
                self.assertIn("T.bind:5", str(caught.exception))
                self.assertIn(error, str(caught.exception))

    def test_an_unknown_list_kind_is_refused(self):
        with self.assertRaises(gen_bindings.DescriptionError) as caught:
            self.parse(["function Send(nothing... values) = Api::Send"])
        self.assertIn("unknown kind 'nothing'", str(caught.exception))


if __name__ == "__main__":
    unittest.main()
