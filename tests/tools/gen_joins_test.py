#!/usr/bin/env python3
"""The joins generator: every public function slot of a struct with a class-wide accessor is listed,
fallbacks carry their reasons, and headers it cannot read are refused, naming the place."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
GEN = ROOT / "tools" / "gen_joins.py"

HOOKS = """#pragma once
#include <functional>

namespace Outer::Inner
{
struct Declared;

using Connector = std::function<int(int)>;

// What the feature asks of the layers built on it.
struct FeatureHooks
{
    // Answers the question.
    std::function<bool(int id)> Ask;
    std::function<void(
        const std::string& text,
        std::function<void(bool)> done)>
        Box;
    // The default is the system's own. Fallback: the system's own connect; tests hold one here.
    Connector Connect;
    // Told of the end.
    std::function<void()> Ended;
    std::function<void()> Helper() const;

    struct Nested
    {
        std::function<void()> Inside;
    };
    struct Values
    {
        std::function<int()> Level;
        static Values& Current();
    };

    static FeatureHooks& Current();

private:
    std::function<void()> m_Hidden;
};

// No accessor: not a join struct.
struct Plain
{
    std::function<void()> Callback;
};
} // namespace Outer::Inner

namespace Other
{
class Kept
{
public:
    std::function<int()> Count;
    static Kept& Current();
};
} // namespace Other
"""


class GenJoinsTest(unittest.TestCase):
    def run_gen(self, *headers, report=False):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        paths = []
        for number, text in enumerate(headers):
            path = pathlib.Path(folder.name) / f"Header{number}.h"
            path.write_text(text, encoding="utf-8")
            paths.append(str(path))
        arguments = ["--report"] if report else ["--out", folder.name]
        result = subprocess.run([sys.executable, str(GEN), *arguments, *paths], capture_output=True, text=True)
        return result, pathlib.Path(folder.name)

    def test_every_public_slot_of_an_accessor_struct_is_listed_with_its_state(self):
        result, _ = self.run_gen(HOOKS, report=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        listed = [line.split(" ", 1)[1] for line in result.stdout.splitlines()]
        self.assertEqual(listed, [
            "FeatureHooks.Ask: required",
            "FeatureHooks.Box: required",
            "FeatureHooks.Connect: fallback: the system's own connect; tests hold one here.",
            "FeatureHooks.Ended: required",
            "FeatureHooks::Values.Level: required",
            "Kept.Count: required",
        ])

    def test_the_list_names_each_struct_by_its_namespaces_and_clears_and_checks_each_slot(self):
        result, out = self.run_gen(HOOKS)
        self.assertEqual(result.returncode, 0, result.stderr)
        source = (out / "apps/client/JoinSlots.cpp").read_text(encoding="utf-8")
        self.assertIn("Filled(Outer::Inner::FeatureHooks::Current().Ask, Outer::Inner::FeatureHooks{}.Ask)", source)
        self.assertIn("Outer::Inner::FeatureHooks::Current().Ended = nullptr;", source)
        self.assertIn('{"FeatureHooks", "Connect", "the system\'s own connect; tests hold one here.",', source)
        self.assertIn("Other::Kept::Current().Count", source)
        self.assertIn('{"FeatureHooks::Values", "Level", nullptr,', source)
        self.assertIn("Outer::Inner::FeatureHooks::Values::Current().Level = nullptr;", source)
        for hidden in ("Inside", "m_Hidden", "Helper", "Callback"):
            self.assertNotIn(hidden, source)

    def test_an_unchanged_list_is_not_written_again(self):
        result, out = self.run_gen(HOOKS)
        self.assertEqual(result.returncode, 0, result.stderr)
        target = out / "apps/client/JoinSlots.cpp"
        stamp = target.stat().st_mtime_ns
        header = out / "Header0.h"
        again = subprocess.run([sys.executable, str(GEN), "--out", str(out), str(header)],
                               capture_output=True, text=True)
        self.assertEqual(again.returncode, 0, again.stderr)
        self.assertEqual(target.stat().st_mtime_ns, stamp)

    def test_refused_headers_name_the_place(self):
        cases = {
            "a fallback without its reason": (
                HOOKS.replace("Fallback: the system's own connect; tests hold one here.", "Fallback:"),
                "names a fallback without its reason"),
            "a slot it cannot read": (
                HOOKS.replace("std::function<void()> Ended;", "std::function<void()> Ended, Other;"),
                "cannot read the slot"),
            "one struct in two headers": (None, "is declared in"),
        }
        for name, (text, message) in cases.items():
            with self.subTest(name):
                headers = (text,) if text is not None else (HOOKS, HOOKS)
                result, _ = self.run_gen(*headers)
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)

    def test_a_struct_without_the_accessor_may_hold_what_the_generator_cannot_read(self):
        text = HOOKS.replace("std::function<void()> Callback;", "std::function<void()> Callback, Other;")
        result, _ = self.run_gen(text, report=True)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_the_shipped_headers_list_their_slots(self):
        headers = [str(path) for folder in ("framework", "game", "update") for path in (ROOT / folder).rglob("*.h")]
        result = subprocess.run([sys.executable, str(GEN), "--report", *headers], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("ParticleSceneServices.MapID: required", result.stdout)
        self.assertIn("NetHooks.SystemConnect: fallback:", result.stdout)


if __name__ == "__main__":
    unittest.main()
