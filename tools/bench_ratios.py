#!/usr/bin/env python3
"""Prints, for every benchmark X with a partner X_Baseline, the ratio of their real times."""
import json
import sys


def main(paths):
    rows = {}
    for path in paths:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        for b in data.get("benchmarks", []):
            if b.get("run_type", "iteration") != "iteration":
                continue
            rows[b["name"]] = b["real_time"]
    printed = False
    for name, t in sorted(rows.items()):
        base_name = None
        if "/" in name:
            head, tail = name.split("/", 1)
            base_name = head + "_Baseline/" + tail
        else:
            base_name = name + "_Baseline"
        if base_name in rows and rows[base_name] > 0:
            print(f"{name}: {t / rows[base_name]:.2f}x its baseline")
            printed = True
    if not printed:
        print("no benchmark pairs found")


if __name__ == "__main__":
    main(sys.argv[1:])
