#!/usr/bin/env python3
"""The guild pinyin table generator reproduces the checked-in table from Debian's unicode-data package
and refuses planted faults in its input. Skipped where the package (of the version the table names) is
not installed; the run then exits with SKIPPED, which the test runner reports as a skip rather than a pass."""

import bz2
import pathlib
import re
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
GEN = ROOT / "tools" / "guild_pinyin_table.py"
TABLE = ROOT / "game" / "guild" / "GuildPinYinTable.cpp"
UNIHAN = pathlib.Path("/usr/share/unicode/Unihan_Readings.txt.bz2")
SKIPPED = 77  # the test's SKIP_RETURN_CODE in tests/CMakeLists.txt


def installed_version():
    if not UNIHAN.exists():
        return None
    with bz2.open(UNIHAN, "rt", encoding="utf-8") as source:
        for line in source:
            if line.startswith("# Unicode version:"):
                return line.split(":", 1)[1].strip()
            if not line.startswith("#"):
                return None
    return None


def table_version():
    match = re.search(r"kMandarin readings of Unihan (\S+) ", TABLE.read_text(encoding="utf-8"))
    return match.group(1) if match else None


def run_gen(*args):
    return subprocess.run([sys.executable, str(GEN), *args], capture_output=True, text=True, encoding="utf-8")


class GuildPinYinTableTest(unittest.TestCase):
    def setUp(self):
        version = installed_version()
        if version is None:
            self.skipTest(f"{UNIHAN} is not installed (Debian package unicode-data)")
        if version != table_version():
            self.skipTest(f"the table is made from Unihan {table_version()}, the installed one is {version}")

    def planted(self, change):
        """A copy of the installed readings with `change(lines)` applied."""
        with bz2.open(UNIHAN, "rt", encoding="utf-8") as source:
            lines = source.read().splitlines(keepends=True)
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        path = pathlib.Path(folder.name) / "Unihan_Readings.txt.bz2"
        with bz2.open(path, "wt", encoding="utf-8") as target:
            target.writelines(change(lines))
        return path

    def test_reproduces_the_checked_in_table(self):
        result = run_gen()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, TABLE.read_text(encoding="utf-8"))

    def test_a_character_without_reading_is_refused_by_name(self):
        path = self.planted(lambda lines: [l for l in lines if not l.startswith("U+5C91\tkMandarin")])
        result = run_gen("--unihan", str(path))
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("U+5C91 \u5C91: no kMandarin reading", result.stderr)

    def test_an_override_that_repeats_the_reading_is_refused(self):
        def change(lines):
            return [re.sub(r"^(U\+5416\tkMandarin\t).*$", "\\1\u0101", l) for l in lines]

        result = run_gen("--unihan", str(self.planted(change)))
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("\u5416: the override repeats Unihan's reading a", result.stderr)


if __name__ == "__main__":
    result = unittest.main(exit=False).result
    if not result.wasSuccessful():
        sys.exit(1)
    sys.exit(SKIPPED if result.skipped and len(result.skipped) == result.testsRun else 0)
