#!/usr/bin/env python3
"""The table generator refuses schemas whose hash names, names or columns do not hold, naming the line,
and expands runs in column order."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
GEN = ROOT / "tools" / "gen_tables.py"
sys.path.insert(0, str(ROOT / "tools"))
import gen_tables  # noqa: E402

GOOD = """table item_add_rate
  folder    DB
  pool      keyed Id
  hash      728940152
  columns
    Id      uint16
    {1..2} Att{} uint16, Rate{} uint16
    Extra{1..3} uint32
"""


class GenTablesTest(unittest.TestCase):
    def schema(self, text, name="t.tables"):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        path = pathlib.Path(folder.name) / name
        path.write_text(text, encoding="utf-8")
        return path

    def run_gen(self, *paths):
        out = tempfile.TemporaryDirectory()
        self.addCleanup(out.cleanup)
        return subprocess.run([sys.executable, str(GEN), "--out", out.name, *map(str, paths)],
                              capture_output=True, text=True)

    def test_runs_expand_in_column_order(self):
        model = gen_tables.Model([str(self.schema(GOOD))])
        names = [c.name for c in model.tables[0].columns]
        self.assertEqual(names, ["Id", "Att1", "Rate1", "Att2", "Rate2", "Extra1", "Extra2", "Extra3"])
        self.assertEqual(self.run_gen(self.schema(GOOD)).returncode, 0)

    def test_the_shipped_schemas_generate(self):
        result = self.run_gen(*sorted((ROOT / "tables").glob("*.tables")))
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_faults_are_refused_with_their_place(self):
        cases = {
            "hash": (GOOD.replace("728940152", "728940153"), "hash of ../../Config/DB/item_add_rate.xml is 728940152"),
            "column twice": (GOOD + "    Id uint16\n", "column Id of item_add_rate is named twice"),
            "type": (GOOD.replace("Id      uint16", "Id      uint17"), "unknown column type uint17"),
            "key": (GOOD.replace("keyed Id", "keyed Nope"), "key Nope is no integer or string column"),
            "enum default": ("enum E\n  A 0\nrecord R\n  X E default=B\n", "default B of X is no member of E"),
            "folder": (GOOD.replace("DB\n", "Elsewhere\n", 1), "folder is one of"),
            "path type": (GOOD.replace("  pool", "  pathtype  Resource\n  pool", 1), "pathtype is one of UnKnown, DB"),
        }
        for what, (text, message) in cases.items():
            with self.subTest(what):
                result = self.run_gen(self.schema(text))
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)
                self.assertIn("t.tables:", result.stderr)

    def test_hand_written_members_and_options_reach_the_classes(self):
        text = GOOD.replace("  columns\n", "  members   hand/Row.h\n  pool-members  hand/Pool.h\n  text  plain\n"
                            "  keyed  none\n  slot  none\n  columns\n") + "    Note string transient default=\"x\"\n"
        out = tempfile.TemporaryDirectory()
        self.addCleanup(out.cleanup)
        result = subprocess.run([sys.executable, str(GEN), "--out", out.name, str(self.schema(text))],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        header = (pathlib.Path(out.name) / "tables" / "t.h").read_text(encoding="utf-8")
        row = header[header.index("class item_add_rate :"):header.index("class item_add_rateDataPool")]
        pool = header[header.index("class item_add_rateDataPool"):]
        self.assertIn('#include "hand/Row.h"\n};', row)
        self.assertIn('#include "hand/Pool.h"\n};', pool)
        self.assertIn('CorvaFramework::Columns::ColumnText Note{std::string("x")};', row)
        self.assertIn("ColumnCount = 8;", row)  # the transient field is no column
        source = (pathlib.Path(out.name) / "tables" / "t.cpp").read_text(encoding="utf-8")
        self.assertIn("Columns::ThrowNoKeyedForm", source)
        self.assertIn("Columns::AppendPlainText(line, Id);", source)
        self.assertNotIn("Register(\"item_add_rateDataPool\"", source)  # in no registry

    def test_a_strict_line_reads_its_numbers_and_members_strictly_and_its_texts_as_they_are(self):
        columns = "    Name string\n    Kind E\n    Groups R[]\n"
        schema = "enum E\n  A 0\nrecord R\n  X int32\n" + GOOD + columns

        def from_string(text):
            out = tempfile.TemporaryDirectory()
            self.addCleanup(out.cleanup)
            result = subprocess.run([sys.executable, str(GEN), "--out", out.name, str(self.schema(text))],
                                    capture_output=True, text=True)
            self.assertEqual(result.returncode, 0, result.stderr)
            source = (pathlib.Path(out.name) / "tables" / "t.cpp").read_text(encoding="utf-8")
            return source, source[source.index("int32_t item_add_rate::FromString"):]

        source, strict = from_string(schema.replace("  columns\n", "  text  plain+whole+strict\n  columns\n"))
        self.assertIn('#include "tables/engine/StrictText.h"', source)
        for index, column in ((0, "Id"), (1, "Att1"), (7, "Extra3"), (9, "Kind")):
            self.assertIn(f'Columns::ReadStrictText(items[{index}], {column}, "item_add_rate", "{column}");', strict)
        self.assertIn("Columns::ReadText(items[8], Name);", strict)
        self.assertIn("Columns::ReadText(items[10], Groups);", strict)
        self.assertIn("Columns::ThrowShortLine", strict)
        # Without the option every item reads leniently, "whole" included.
        for header in ("", "  text  plain+whole\n"):
            with self.subTest(header=header):
                source, lenient = from_string(schema.replace("  columns\n", header + "  columns\n"))
                self.assertNotIn("StrictText", source)
                self.assertIn("Columns::ReadText(items[0], Id);", lenient)
                self.assertIn("Columns::ReadText(items[9], Kind);", lenient)

    def test_a_pool_declares_its_folders_path_type_unless_told_otherwise(self):
        for header, declared in (("", "DB"), ("  pathtype  UnKnown\n", "UnKnown")):
            with self.subTest(declared):
                out = tempfile.TemporaryDirectory()
                self.addCleanup(out.cleanup)
                text = GOOD.replace("  pool", header + "  pool", 1)
                result = subprocess.run([sys.executable, str(GEN), "--out", out.name, str(self.schema(text))],
                                        capture_output=True, text=True)
                self.assertEqual(result.returncode, 0, result.stderr)
                header_text = (pathlib.Path(out.name) / "tables" / "t.h").read_text(encoding="utf-8")
                self.assertIn(f"CfgPathType() const override {{ return CorvaFramework::PathType::{declared}; }}",
                              header_text)
                # The folder still gives the file's place in the path and the registry.
                self.assertIn('"../../Config/DB/item_add_rate.xml"', header_text)

    def test_options_are_checked(self):
        cases = {
            "record option": ("record R colour=red\n  X int32\n", "unknown option colour of R"),
            "text": (GOOD.replace("  columns\n", "  text  plain+fancy\n  columns\n"),
                     "text takes plain, whole and strict, joined by +"),
            "keyed": (GOOD.replace("  columns\n", "  keyed  some\n  columns\n"), "keyed takes only 'none'"),
            "flag": (GOOD + "    Y int32 hidden\n", "[transient] [absent]"),
            "absent number": (GOOD + "    Y int32 absent\n", "absent column Y is a stored string without default"),
            "absent default": (GOOD + "    Y string absent default=a\n", "absent column Y is a stored string"),
            "host without default": (GOOD + "    Y string host=k,http://h\n", "host= of Y needs a stored string"),
            "host on a number": (GOOD + "    Y int32 default=1 host=k,http://h\n", "host= of Y needs a stored string"),
            "host without fallback": (GOOD + "    Y string default=/p host=k\n", "host= is 'host=KEY,FALLBACK'"),
            "bare pair": (GOOD + "    Y pair\n", "unknown column type pair"),
            "texts": (GOOD.replace("  columns\n", "  texts  absent\n  columns\n"), "texts takes only 'empty'"),
            "absent empty text": (GOOD.replace("  columns\n", "  texts  empty\n  columns\n") + "    Y string absent\n",
                                  "absent column Y is a stored string"),
            "enum type": ("enum E\n  type  N::E\n  A 0\n", "a C++ enum names its 'type' and its 'header'"),
        }
        for what, (text, message) in cases.items():
            with self.subTest(what):
                result = self.run_gen(self.schema(text))
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)

    def test_pairs_and_absent_texts_reach_the_rows_and_metadata(self):
        text = GOOD + "    Note string absent\n    Pairs pair[]\n    Page string default=/a?b host=web.host,http://h\n"
        out = tempfile.TemporaryDirectory()
        self.addCleanup(out.cleanup)
        result = subprocess.run([sys.executable, str(GEN), "--out", out.name, str(self.schema(text))],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        tables = pathlib.Path(out.name) / "tables"
        header = (tables / "t.h").read_text(encoding="utf-8")
        self.assertIn("CorvaFramework::Columns::ColumnText Note;  // a file may leave it out: no text", header)
        self.assertIn("CorvaFramework::Columns::ColumnArray<CorvaFramework::Columns::TextPair> Pairs;", header)
        self.assertIn("BinaryWidth = 28;", header)  # a text 1 byte at least, a pair array's count 4
        rows = (tables / "t.cpp").read_text(encoding="utf-8")
        self.assertIn('Columns::SettingHost("web.host", "http://h") + "/a?b"', rows)
        metadata = (tables / "TableMetadata.cpp").read_text(encoding="utf-8")
        self.assertIn('{"Note", "Note", "string", -1, true},', metadata)
        self.assertIn('{"Pairs", "Pairs", "pair[]", -1, false},', metadata)

    def test_texts_are_fields_that_may_be_absent_unless_empty(self):
        text = GOOD + "    Y string\n"
        for header, field in (("", "CorvaFramework::Columns::ColumnText Y;"),
                              ("  texts  empty\n", "std::string Y;")):
            with self.subTest(field):
                out = tempfile.TemporaryDirectory()
                self.addCleanup(out.cleanup)
                schema = self.schema(text.replace("  columns\n", header + "  columns\n"))
                result = subprocess.run([sys.executable, str(GEN), "--out", out.name, str(schema)],
                                        capture_output=True, text=True)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertIn(field, (pathlib.Path(out.name) / "tables" / "t.h").read_text(encoding="utf-8"))

    def test_array_columns_are_fields_that_may_be_absent(self):
        text = "record R\n  X int32\n" + GOOD + "    Zones int32[]\n    Rs R[]\n    Bad uint17[]\n"
        result = self.run_gen(self.schema(text))
        self.assertEqual(result.returncode, 1)
        self.assertIn("unknown column type uint17[]", result.stderr)
        model = gen_tables.Model([str(self.schema(text.replace("    Bad uint17[]\n", "")))])
        self.assertEqual(model.cpp_type("int32[]"), "CorvaFramework::Columns::ColumnArray<int32_t>")
        self.assertEqual(model.cpp_type("R[]"), "CorvaFramework::Columns::ColumnArray<std::shared_ptr<R>>")

    def test_shared_array_columns_hold_a_handle_that_copies_share(self):
        text = GOOD + "    Zones int32[] shared\n    Plain int32[]\n"
        out = tempfile.TemporaryDirectory()
        self.addCleanup(out.cleanup)
        result = subprocess.run([sys.executable, str(GEN), "--out", out.name, str(self.schema(text))],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        tables = pathlib.Path(out.name) / "tables"
        header = (tables / "t.h").read_text(encoding="utf-8")
        self.assertIn('#include "tables/engine/SharedColumnArray.h"', header)
        self.assertIn("CorvaFramework::Columns::SharedColumnArray<int32_t> Zones;", header)
        self.assertIn("CorvaFramework::Columns::ColumnArray<int32_t> Plain;", header)
        # The forms are the plain array's: the same calls, the same widths and metadata.
        rows = (tables / "t.cpp").read_text(encoding="utf-8")
        self.assertIn("Columns::ReadBinary(br, Zones);", rows)
        self.assertIn('Columns::ReadXml(xml, "Zones", Zones);', rows)
        metadata = (tables / "TableMetadata.cpp").read_text(encoding="utf-8")
        self.assertIn('{"Zones", "Zones", "int32[]", -1, false},', metadata)
        # Without a shared column a header includes nothing more.
        plain = self.schema(GOOD)
        self.assertEqual(self.run_gen(plain).returncode, 0)
        model = gen_tables.Model([str(plain)])
        self.assertEqual(model.field_type(model.tables[0].columns[0]), "uint16_t")

        for what, line in {"a scalar": "    One int32 shared\n", "a transient array": "    Set int32[] transient shared\n"}.items():
            with self.subTest(what):
                refused = self.run_gen(self.schema(GOOD + line))
                self.assertEqual(refused.returncode, 1)
                self.assertIn("is a stored array", refused.stderr)

    def test_names_are_unique_across_files(self):
        first = self.schema(GOOD, "a.tables")
        second = self.schema(GOOD.replace("728940152", "728940152"), "b.tables")
        result = self.run_gen(first, second)
        self.assertEqual(result.returncode, 1)
        self.assertIn("item_add_rate is already declared at", result.stderr)


if __name__ == "__main__":
    unittest.main()
