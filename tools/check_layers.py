#!/usr/bin/env python3
"""Fails on an include that points up the library order or into a later folder level.

Every source folder belongs to one library; a library sees only the libraries it is built on.
Inside a library, folders may be given levels: a folder sees its own files and the folders of
lower levels only, so two folders of one level stay independent of each other. Once a library
levels its folders, a file in a folder without a level fails too, so a new folder gets its level
when it lands.

Across all sources, folders include only downward: two folders that include each other, even through
others, fail, except a folder and its own "detail" subfolder, which are one unit.

Usage: check_layers.py [--root DIR]   (exit 1 and one line per offending include)
"""

import argparse
import pathlib
import re
import sys

# Libraries, lowest first, with the libraries each one is built on (transitively closed below).
LIBRARIES = {
    "corva_platform": [],
    "corva_core": ["corva_platform"],
    "corva_protocol": ["corva_core"],
    "corva_tables": ["corva_core"],
    "corva_framework": ["corva_tables", "corva_protocol"],
    "corva_game": ["corva_framework"],
    "corva_update": ["corva_game"],
    "corva_ai": ["corva_core"],
    "apps": ["corva_update", "corva_ai"],
}

# Source folders of each library; the longest matching prefix decides. An entry may carry a
# level: folders with levels see only lower levels of their own library.
FOLDERS = [
    ("platform", "corva_platform", None),
    # corva_framework, lowest level first.
    ("framework/resource", "corva_framework", 1),  # bundles, assets, pools, the animation and audio modules
    ("framework/richtext", "corva_framework", 1),  # the mark-up stages, the text mesh, its canvas parts
    ("framework/lua", "corva_framework", 1),  # the script file cache, the script module and its looper
    ("framework/model", "corva_framework", 2),  # scene objects, their pools, particles and effects
    ("framework/record", "corva_framework", 2),  # the voice module and its WAV codec
    ("framework/gui", "corva_framework", 3),  # the GUI module, windows, elements, events, tweens
    ("framework/gui/controls", "corva_framework", 4),  # the controls built on the element
    ("framework/gui/script", "corva_framework", 5),  # the "GUI" script table and the GUI's installation
    # corva_core, lowest level first; folders of one level stay independent of each other.
    ("framework/base", "corva_core", 1),  # class-wide state, singletons, type names, enum texts, routine host
    ("framework/text", "corva_core", 1),  # UTF-16 helpers, the one encoding codec
    ("framework/log", "corva_core", 2),  # the leveled log
    ("framework/settings", "corva_core", 3),  # deployment settings, read at every level above
    ("framework/crypto", "corva_core", 4),  # digests and ciphers, the table cipher and its key texts
    ("framework/utility", "corva_core", 5),  # pure helpers, the capped file helpers, the file digest
    ("framework/message", "corva_core", 6),  # the bus vocabulary: base message, ids, handler signature
    ("framework/serialization", "corva_core", 6),
    ("framework/device", "corva_core", 6),
    ("framework/native", "corva_core", 6),
    ("framework/android", "corva_core", 6),
    ("framework/kernel", "corva_core", 7),  # framework, modules, bus, timers, profiler
    ("framework/loading", "corva_core", 8),  # the loading module and its tasks, built on the kernel's modules
    ("framework/fileio", "corva_core", 8),  # the file I/O services
    ("framework/net", "corva_core", 8),
    ("framework/download", "corva_core", 8),
    ("framework/config", "corva_core", 9),  # table pools, settings files, the content-file lookup
    ("framework/app", "corva_core", 10),  # entry, application object, log file, start-up wiring
    ("framework", "corva_core", None),
    ("protocol", "corva_protocol", None),
    ("tables", "corva_tables", None),
    # corva_game, lowest level first: the shell, then the subsystems built on it, then the script faces.
    ("game/app", "corva_game", 1),  # shell, game states, the managers' registry
    ("game/launcher", "corva_game", 2),  # the launcher machine, its states, splash, preload and panel
    ("game/gui", "corva_game", 2),  # message boxes, list boxes, bubbles
    ("game/net", "corva_game", 2),  # the network manager and the game server module's handler
    ("game/archive", "corva_game", 3),  # the device archive and its archivers (it saves on leaving the game)
    ("game/login", "corva_game", 4),  # the account web service and the login states and handlers
    ("game/world", "corva_game", 6),  # the scene, its logic grid and files, path search, camera
    ("game/role", "corva_game", 7),  # role objects, their data and manager, the objects in sight
    ("game/fight", "corva_game", 8),  # the fight layer: timed actions, built on the roles
    ("game/report", "corva_game", 8),  # problem reports, the feedback mail and the log report upload
    ("game/movie", "corva_game", 8),  # the story movie manager: story scripts, effects and the story mode
    ("game/settings", "corva_game", 9),  # the system settings manager, built on the archive and the roles
    ("game/debug", "corva_game", 9),  # the device-test behaviours
    ("game/channel", "corva_game", 9),  # the channel SDK plugins, their manager, analytics and share tools
    ("game/chat", "corva_game", 9),  # the chat manager: lines, sending, broadcasts, emoji bags, black list
    ("game/item", "corva_game", 9),  # the item manager: records, bags, extension data, sync, queries, send queue
    ("game/team", "corva_game", 10),  # the team manager: members, notices, relations, requests, seats, lineups
    ("game/growth", "corva_game", 10),  # guards, skills, enhancement and function opening, built on the items
    ("game/mail", "corva_game", 10),  # the mailbox, the role base-info cache and mail sending
    ("game/marriage", "corva_game", 10),  # the marriage and disciple managers, the master and apprentice notices
    ("game/pet", "corva_game", 11),  # the pet manager: roster, sync, requests, equipment, handbook, settings, training
    ("game/quest", "corva_game", 12),  # the quest manager: lists, mark-up, path strings, dialogue, server forms
    ("game/shop", "corva_game", 12),  # the NPC shop with selling, and the commerce exchange
    ("game/guild", "corva_game", 12),  # the guild manager (the server clock offset first)
    ("game/economy", "corva_game", 13),  # stalls, player trade, the trade mall and recharge orders
    ("game/activity", "corva_game", 13),  # activities and their calendar, the exam, the ladder, the battlefield, rank lists
    ("game/friend", "corva_game", 13),  # the friend manager: contacts, messages, gifts, the record store; over mail and the guild clock
    ("game/script", "corva_game", 14),  # the script faces "CL" and "LD", over every subsystem above
    ("game", "corva_game", 15),  # game/GameServices, which registers them all
    # corva_update, lowest level first: the file lists and the operator list, the update flow built on
    # them, the native-library plugin that runs before it, the installation on top.
    ("update/pools", "corva_update", 1),  # the client file lists, their pools and the cipher of their copies
    ("update/oem", "corva_update", 1),  # the operator's area server list, its cipher, the override settings
    ("update/flow", "corva_update", 2),  # the orchestrator, the downloaders, the file guard, the host
    ("update/native", "corva_update", 3),  # the native-library hot update and its start check
    ("update", "corva_update", 4),  # update/UpdateServices, which installs the flow
    ("ai", "corva_ai", None),
    ("apps", "apps", None),
]

# Entries that stand for the files directly in their folder only: a new subfolder gets its own level.
FILES_ONLY = {"game", "update"}

SOURCE_ROOTS = ["platform", "framework", "protocol", "tables", "game", "update", "ai", "apps"]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def closure(name, seen=None):
    seen = set() if seen is None else seen
    for dep in LIBRARIES[name]:
        if dep not in seen:
            seen.add(dep)
            closure(dep, seen)
    return seen


def classify(path):
    """(folder prefix, library, level) of a path relative to the root, or None."""
    best = None
    for prefix, library, level in FOLDERS:
        if path == prefix or path.startswith(prefix + "/"):
            if best is None or len(prefix) > len(best[0]):
                best = (prefix, library, level)
    return best


def check(root):
    problems = []
    # A library whose folders carry levels places every file in a levelled folder.
    levelled = {library for _, library, level in FOLDERS if level is not None}
    for top in SOURCE_ROOTS:
        base = root / top
        if not base.is_dir():
            continue
        for file in sorted(base.rglob("*")):
            if file.suffix not in (".h", ".hpp", ".cpp", ".inl") or not file.is_file():
                continue
            rel = file.relative_to(root).as_posix()
            source = classify(rel)
            if source is None:
                continue
            if source[0] in FILES_ONLY and file.parent.relative_to(root).as_posix() != source[0]:
                problems.append(f"{rel}: {source[1]} gives its folders levels, and this folder has none")
                continue
            if source[2] is None and source[1] in levelled:
                problems.append(f"{rel}: {source[1]} gives its folders levels, and this folder has none")
                continue
            lines = file.read_text(encoding="utf-8", errors="replace").splitlines()
            for number, line in enumerate(lines, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = classify(match.group(1))
                if target is None:
                    continue  # a header beside the file, or one of the build tree's own
                reason = verdict(source, target)
                if reason:
                    problems.append(f"{rel}:{number}: includes {match.group(1)}: {reason}")
    return problems


def folder_cycles(root):
    """One line per include cycle between folders (strongly connected folders of the include graph)."""
    edges = {}  # folder -> {folder: example "file:line"}
    for top in SOURCE_ROOTS:
        base = root / top
        if not base.is_dir():
            continue
        for file in sorted(base.rglob("*")):
            if file.suffix not in (".h", ".hpp", ".cpp", ".inl") or not file.is_file():
                continue
            rel = file.relative_to(root)
            folder = rel.parent.as_posix()
            lines = file.read_text(encoding="utf-8", errors="replace").splitlines()
            for number, line in enumerate(lines, 1):
                match = INCLUDE.match(line)
                if not match or not (root / match.group(1)).is_file():
                    continue
                target = pathlib.PurePosixPath(match.group(1)).parent.as_posix()
                if target != folder:
                    edges.setdefault(folder, {}).setdefault(target, f"{rel.as_posix()}:{number}")
    # Tarjan's strongly connected components, iteratively.
    index, low, on_stack, stack, components = {}, {}, set(), [], []
    counter = [0]
    for start in sorted(edges):
        if start in index:
            continue
        work = [(start, iter(sorted(edges.get(start, {}))))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter[0]
                    counter[0] += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(edges.get(child, {})))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    components.append(sorted(component))
    problems = []
    for component in components:
        owners = {c[: -len("/detail")] if c.endswith("/detail") else c for c in component}
        if len(owners) == 1:
            continue  # a folder and its private implementation
        links = [f"{a} -> {b} ({edges[a][b]})" for a in component for b in sorted(edges.get(a, {})) if b in component]
        problems.append("folders include each other: " + "; ".join(links))
    return problems


def verdict(source, target):
    _, src_lib, src_level = source
    _, dst_lib, dst_level = target
    if src_lib != dst_lib:
        if dst_lib in closure(src_lib):
            return None
        return f"{src_lib} is not built on {dst_lib}"
    src_folder, dst_folder = source[0], target[0]
    if src_level is None or dst_level is None or src_folder == dst_folder:
        return None
    if dst_level < src_level:
        return None
    if dst_level == src_level:
        return f"{src_folder} and {dst_folder} share level {src_level} and stay independent"
    return f"{src_folder} (level {src_level}) may not see {dst_folder} (level {dst_level})"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=str(pathlib.Path(__file__).resolve().parent.parent))
    args = parser.parse_args()
    problems = check(pathlib.Path(args.root)) + folder_cycles(pathlib.Path(args.root))
    for line in problems:
        print(line)
    if problems:
        print(f"{len(problems)} include(s) break the layering", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
