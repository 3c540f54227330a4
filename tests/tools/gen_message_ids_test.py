#!/usr/bin/env python3
"""The message id generator: a row added to the data file reaches the enumeration, the member table and
the transfer list with no other edit; files whose enumerations, names or places do not hold are refused,
naming the fault."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
GEN = ROOT / "tools" / "gen_message_ids.py"
SHIPPED = ROOT / "framework" / "message" / "message_ids.txt"

GOOD = """# ids
enum GM 100
None    -
Second  2
First   1
Count   -

enum NOTIFY
None
Open
Count
"""


class GenMessageIdsTest(unittest.TestCase):
    def table(self, text):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        path = pathlib.Path(folder.name) / "message_ids.txt"
        path.write_text(text, encoding="utf-8")
        return path

    def run_gen(self, path):
        out = tempfile.TemporaryDirectory()
        self.addCleanup(out.cleanup)
        result = subprocess.run([sys.executable, str(GEN), "--out", out.name, str(path)],
                                capture_output=True, text=True)
        return result, pathlib.Path(out.name) / "framework" / "message"

    def outputs(self, text):
        result, folder = self.run_gen(self.table(text))
        self.assertEqual(result.returncode, 0, result.stderr)
        return {name: (folder / name).read_text(encoding="utf-8")
                for name in ("GameMessageIdEnums.h", "GameMessageIdTable.cpp", "GameMessageTransferList.h")}

    def test_values_follow_and_the_list_is_in_place_order(self):
        files = self.outputs(GOOD)
        enums = files["GameMessageIdEnums.h"]
        self.assertIn("    None = 100,\n    Second = 101,\n    First = 102,\n    Count = 103,", enums)
        # NOTIFY continues on the value GM ends with.
        self.assertIn("    None = 103,\n    Open = 104,\n    Count = 105,", enums)
        self.assertIn("kGMTransferCount = 2;", enums)
        self.assertIn("    GM::First,\n    GM::Second,\n};", files["GameMessageTransferList.h"])

    def test_a_row_added_to_the_shipped_file_reaches_all_three(self):
        text = SHIPPED.read_text(encoding="utf-8")
        places = [line.split()[1] for line in text.split("\n")
                  if line.split() and line.split()[0] != "enum" and not line.startswith("#")
                  and len(line.split()) == 2 and line.split()[1] != "-"]
        added = text.replace("\nCount ", f"\nPlantedNews                   {len(places) + 1}\nCount ", 1)
        self.assertNotEqual(added, text)
        files = self.outputs(added)
        self.assertIn("    PlantedNews = 10000228,\n    Count = 10000229,", files["GameMessageIdEnums.h"])
        self.assertIn(f"kGMTransferCount = {len(places) + 1};", files["GameMessageIdEnums.h"])
        self.assertIn('{"PlantedNews", GM::PlantedNews},', files["GameMessageIdTable.cpp"])
        self.assertIn("    GM::PlantedNews,\n};", files["GameMessageTransferList.h"])

    def test_faults_are_refused_with_their_line(self):
        cases = [
            ("a place given twice", GOOD.replace("First   1", "First   2"), "place 2 is given to First and Second"),
            ("a place skipped", GOOD.replace("First   1", "First   3"), "no GM row has place 1"),
            ("a name twice", GOOD.replace("Open", "None"), "message_ids.txt:10: NOTIFY.None appears twice"),
            ("a GM row without its place", GOOD.replace("Second  2", "Second"), ":4: a GM row has 2 column(s)"),
            ("a NOTIFY row with a place", GOOD.replace("Open", "Open 3"), ":10: a NOTIFY row has 1 column(s)"),
            ("a bad place", GOOD.replace("First   1", "First   0"), "place '0' is neither"),
            ("a bad name", GOOD.replace("Open", "Op-en"), "'Op-en' is not a member name"),
            ("a first enumeration that continues", GOOD.replace("enum GM 100", "enum GM"),
             "GM has no enumeration before it to continue"),
            ("a row before any enumeration", "Lost\n" + GOOD, ":1: a row before the first 'enum' line"),
            ("an enumeration twice", GOOD + "enum GM 5\nX -\n", "enumeration GM appears twice"),
            ("an empty enumeration", GOOD + "enum EMPTY\n", "enumeration EMPTY has no rows"),
            ("a value past int32", GOOD.replace("enum GM 100", "enum GM 2147483646"), "does not fit an int32"),
        ]
        for name, text, message in cases:
            with self.subTest(name):
                result, _ = self.run_gen(self.table(text))
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)


if __name__ == "__main__":
    unittest.main()
