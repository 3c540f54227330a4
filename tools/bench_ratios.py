#!/usr/bin/env python3
"""Prints, for every benchmark X with a baseline, the ratio of their median real times and its goal
(median CPU times for the pairs CPU_TIME names).

A benchmark's baselines are its partner X_Baseline (X = NAME or NAME/ARG pairs with NAME_Baseline/ARG)
and any extra ones GOALS names. The last line counts the goals that are met."""
import json
import sys

# (benchmark, baseline, highest ratio of real times that meets the goal, or None for a ratio shown
# without goal). Arguments after "/" are
# matched as a whole name; a name without them stands for every argument. With arguments on both
# sides, the pair may be any two runs, such as two arguments of the same benchmark.
GOALS = [
    # A locked pool take and return per frame, which the net module does not do: shown, without goal.
    ("BM_FrameDecode", "BM_FrameDecode_HandWritten", None),  # hand-written decode into plain structs
    ("BM_FrameDecodeSlab", "BM_FrameDecodeSlab_HandWritten", 1.5),  # the same, beside each batch size
    # Half the throughput of a reader with the same pauses, on CPU time (see CPU_TIME).
    ("BM_NetReceive", "BM_NetReceive_Paused", 2.0),
    ("BM_NetReceive", "BM_NetReceive_Baseline", None),  # a reader that never pauses: the physical limit
    ("BM_RoutineResume", "BM_RoutineResume_Baseline", 3.0),  # plain callback loop
    ("BM_RoutineResume", "BM_RoutineResume_RawCoroutine", 2.0),  # the smallest coroutine resumed
    ("BM_BusDelivery", "BM_BusDelivery_LockedPushFloor", 4.0),  # a locked push per message, no boxing
    ("BM_BusDelivery", "BM_BusDelivery_StdAnyBus", None),  # a textbook bus of standard parts
    ("BM_BusDelivery", "BM_BusDelivery_DirectCall", None),  # direct call: the physical limit
    ("BM_FormatSingle", "BM_FormatSingle_Baseline", 2.0),  # std::to_chars, same precision
    ("BM_WordFilter", "BM_WordFilter_TableAutomaton", 2.0),  # the same masking by a table-driven automaton
    ("BM_BehaviorTreeTick", "BM_BehaviorTreeTick_PlainCppCalls", 3.0),  # the same calls as plain C++ calls
    ("AesDecrypt", "AesDecrypt_Baseline", 1.1),  # OpenSSL called directly on the same bytes
    ("ZipInflate", "ZipInflate_Baseline", 1.1),  # zlib called directly on the same bytes
    ("BM_GbkEncode", "BM_GbkEncode_Baseline", 1.2),  # a flat reverse table built from the converter
    ("BM_TableRowsXml", "BM_TableRowsXml_Baseline", 2.0),  # pugixml alone on the same file
    ("BM_TableRowsBinary", "BM_TableRowsBinary_Floor", 1.2),  # the same rows built by hand, no parsing
    ("BM_TableRowsBinary", "BM_TableRowsBinary_Baseline", None),  # AES decryption plus a copy of the bytes
    ("BM_TableRowsBinary_Floor", "BM_TableRowsBinary_Baseline", None),  # the floor against that copy
    # The text form against a reader of the same lines written in the benchmark over views of the text (its
    # floor); the form's row interface takes each line and each item as a string of its own, copies that
    # reader never makes, measured at 1.8-2.6x in time and 2.45x in instructions.
    ("BM_TableRowsText", "BM_TableRowsText_ByHand", 3.0),
    ("BM_TableRowsText", "BM_TableRowsText_Baseline", None),  # deciphering and unzipping alone
    ("BM_TableRowsPeakMemory", "BM_TableRowsPeakMemory_Baseline", 3.0),  # the decoded rows' own size
    ("BM_Download", "BM_Download_CurlEasySameSink", 1.25),  # libcurl's easy interface, same buffer and sink
    ("BM_LuaBoundCall", "BM_LuaBoundCall_Baseline", 1.2),  # a hand-written C API function, same work
    ("BM_LuaFixedCall", "BM_LuaBoundCall_Baseline", 1.2),  # the same function bound at compile time
    ("BM_LuaCallFromCpp", "BM_LuaCallFromCpp_Baseline", 1.5),  # lua_pcall of the same empty function
    ("BM_LuaCallByName", "BM_LuaCallFromCpp_Baseline", None),  # the dotted name, its keys kept
    ("BM_LuaBoundCallInLua", "BM_LuaHandCallInLua", None),  # the hand-written C API function
    ("BM_UiIdleStep/4800", "BM_UiIdleStep/300", 1.5),  # the idle frame grows little with the graphics
    ("BM_UiIdleStep/1200", "BM_UiIdleStep/300", None),
    ("BM_UiClick/4800", "BM_UiClick_Baseline/4800", 3.0),  # flat hit test over screen rectangles
    # A textbook binary-heap A* replaying the searches each query made, with the service's bounds, moves,
    # costs and maps; the service also picks the goal, cuts and straightens the path (a few percent), and
    # keeps the reference's heap order with positions for its decrease-key, which lazy deletion spares:
    # measured 0.77-1.17x, the open maps highest.
    ("BM_PathSearch", "BM_PathSearch_Baseline", 1.25),
    ("BM_PathSearch", "BM_PathSearch_Oracle", None),  # the literal reference search the answers are held against
    # The same per-frame writes in a plain loop, same engine frame; the idle crowd against the same floor.
    ("BM_WorldFrame/300", "BM_WorldFrame_Baseline/300", 4.0),
    ("BM_WorldFrame/3000", "BM_WorldFrame_Baseline/3000", 5.0),
    ("BM_WorldFrame_Idle/300", "BM_WorldFrame_Baseline/300", 1.0),
    ("BM_WorldFrame_Idle/3000", "BM_WorldFrame_Baseline/3000", None),
    ("BM_DeleteAllRole/3000/iterations:3", "BM_DeleteAllRole/300/iterations:3", 12.0),  # ten times the roles, about ten times the cost
    ("BM_FightScriptDecode", "BM_FightScriptDecode_Baseline", 1.5),  # a hand decode into plain structs
    ("BM_FightPlayback", "BM_FightPlayback_Baseline", 2.0),  # the same fight idle for as many frames
    ("BM_DbGetItemFromLua", "BM_DbGetItemFromLua_HandCFunction", 1.3),  # the same pool lookup by a hand C API function
    # Item lists at a full bag and at 10,000 items, the add alone: against shared records with a GUID map and a
    # substitute map by hand, and against the floor of the same blocks decoded into a plain slot array.
    ("BM_ItemAddList", "BM_ItemAddList_SharedRecords", 1.2),
    ("BM_ItemAddList", "BM_ItemAddList_Baseline", None),
    ("BM_ItemHandBack", "BM_ItemHandBack_SharedRecords", None),  # the records handed back beside a hand-written clear
]

# Pairs (benchmark and baseline heads, every argument) compared on the process's CPU time: where 10 ms
# pauses fall against a burst moves their real times by whole pauses, which says nothing of the work.
CPU_TIME = {("BM_NetReceive", "BM_NetReceive_Paused")}


def medians(paths, field="real_time"):
    """Median of `field` per benchmark name (plain runs when there are no repetitions)."""
    plain, median = {}, {}
    for path in paths:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        for b in data.get("benchmarks", []):
            if b.get("error_occurred"):
                continue
            if b.get("run_type", "iteration") == "aggregate":
                if b.get("aggregate_name") == "median":
                    median[b["run_name"]] = b[field]
            else:
                plain.setdefault(b.get("run_name", b["name"]), []).append(b[field])
    for name, times in plain.items():
        if name not in median:
            times.sort()
            median[name] = times[len(times) // 2]
    return median


def split(name):
    head, sep, tail = name.partition("/")
    return head, sep + tail


def main(paths):
    rows = medians(paths)
    cpu = medians(paths, "cpu_time")
    pairs = []  # (name, baseline name, goal or None)
    for name in sorted(rows):
        head, args = split(name)
        if head.endswith("_Baseline"):
            continue
        baselines = [(head + "_Baseline", None)]
        baselines += [(base, True) for bench, base, _ in GOALS if bench == head and base != head + "_Baseline"]
        for base_head, goal in baselines:
            goal = next((g for b, bh, g in GOALS if b == head and bh == base_head), None)
            base = base_head + args
            # A goal for one argument only.
            goal = next((g for b, bh, g in GOALS if b == name and bh == base), goal)
            if base in rows and rows[base] > 0:
                pairs.append((name, base, goal))
        # Whole names on both sides that the pairing above does not make, such as two arguments of
        # the same benchmark.
        for bench, base, goal in GOALS:
            if bench == name and "/" in base and base != head + "_Baseline" + args:
                if base in rows and rows[base] > 0:
                    pairs.append((name, base, goal))
    if not pairs:
        print("no benchmark pairs found")
        return 1
    met = total = 0
    for name, base, goal in pairs:
        on_cpu = (split(name)[0], split(base)[0]) in CPU_TIME
        times = cpu if on_cpu and cpu.get(base, 0) > 0 else rows
        ratio = times[name] / times[base]
        label = name if base == split(name)[0] + "_Baseline" + split(name)[1] else f"{name} vs {base}"
        if times is cpu:
            label += " (CPU time)"
        if goal is None:
            print(f"{label}: {ratio:.2f}x its baseline")
            continue
        total += 1
        met += ratio <= goal
        print(f"{label}: {ratio:.2f}x its baseline (goal {goal:g})")
    print(f"{met} of {total} goals met")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
