#!/usr/bin/env python3
"""Checks that clang accepts every source the fuzz build compiles, without compiling it.

Reads the fuzz tree's compile commands and runs each with -fsyntax-only in parallel. The generated
sources and headers are taken from a tree that has already run the generators (--generated): they do
not depend on the compiler, and generating them in the fuzz tree would first build libraries there.
Prints clang's diagnostics of each refused file and exits 1 if any was refused.

A source clang accepted is remembered (--cache, outside the tree so that fresh clones share it) under the
digest of its command, the compiler and its text, with the digest of every file it included; it is checked
again only when one of those changed.
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import shlex
import subprocess
import sys
import tempfile
import threading
import time


class FileDigests:
    """The SHA-256 of files, each read once per run."""

    def __init__(self):
        self._known = {}
        self._lock = threading.Lock()

    def of(self, path):
        with self._lock:
            if path in self._known:
                return self._known[path]
        try:
            with open(path, "rb") as f:
                digest = hashlib.sha256(f.read()).hexdigest()
        except OSError:
            digest = None
        with self._lock:
            self._known[path] = digest
        return digest


def read_dependencies(depfile):
    """The files a make-style dependency file names after its target."""
    with open(depfile, encoding="utf-8", errors="replace") as f:
        text = f.read().replace("\\\n", " ")
    _, _, rest = text.partition(":")
    names = []
    pending = ""
    for word in rest.split():
        # A backslash before a space keeps the space inside one name.
        if word.endswith("\\"):
            pending += word[:-1] + " "
            continue
        names.append(pending + word)
        pending = ""
    return [os.path.abspath(name) for name in names]


class Cache:
    """Accepted sources, by the digest of what decides clang's answer."""

    def __init__(self, folder, roots):
        self.folder = folder
        self.roots = roots
        self.digests = FileDigests()
        os.makedirs(folder, exist_ok=True)

    def _portable(self, text):
        # Clones at other paths share entries, as ccache's base folder does.
        for name, root in self.roots:
            text = text.replace(root, name)
        return text

    def key(self, compiler_id, command, source):
        material = "\0".join([compiler_id, self._portable(" ".join(command)), self.digests.of(source) or ""])
        return hashlib.sha256(material.encode("utf-8", "replace")).hexdigest()

    def holds(self, key):
        path = os.path.join(self.folder, key)
        try:
            with open(path, encoding="utf-8") as f:
                recorded = json.load(f)
        except (OSError, ValueError):
            return False
        for name, digest in recorded:
            real = name
            for portable, root in self.roots:
                if name.startswith(portable):
                    real = root + name[len(portable):]
                    break
            if self.digests.of(real) != digest:
                return False
        return True

    def remember(self, key, dependencies):
        recorded = [[self._portable(name), self.digests.of(name)] for name in dependencies]
        handle, temporary = tempfile.mkstemp(dir=self.folder)
        with os.fdopen(handle, "w", encoding="utf-8") as f:
            json.dump(recorded, f)
        os.replace(temporary, os.path.join(self.folder, key))


def syntax_command(entry, own_generated, generated):
    args = entry.get("arguments") or shlex.split(entry["command"])
    out = []
    skip = False
    for arg in args:
        if skip:
            skip = False
            continue
        if arg in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if arg in ("-c", "-MD", "-MMD"):
            continue
        out.append(arg.replace(own_generated, generated))
    out.insert(1, "-fsyntax-only")
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tree", required=True, help="the configured fuzz build tree")
    parser.add_argument("--generated", required=True, help="a generated folder the generators have filled")
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--cache", default=os.path.join(os.path.expanduser("~"), ".cache", "corva-clang-syntax"),
                        help="where accepted sources are remembered; empty to check every source")
    options = parser.parse_args()

    tree = os.path.abspath(options.tree)
    own_generated = os.path.join(tree, "generated")
    generated = os.path.abspath(options.generated)
    with open(os.path.join(tree, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    source_root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    cache = None
    compiler_id = ""
    if options.cache and entries:
        first = entries[0].get("arguments") or shlex.split(entries[0]["command"])
        compiler_id = subprocess.run([first[0], "--version"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                     text=True, errors="replace").stdout
        # Longest root first, so a tree inside the sources is named as the tree.
        roots = sorted([("<generated>", generated), ("<tree>", tree), ("<source>", source_root)],
                       key=lambda pair: -len(pair[1]))
        cache = Cache(options.cache, roots)

    def check(entry):
        command = syntax_command(entry, own_generated, generated)
        source = entry["file"].replace(own_generated, generated)
        if not os.path.exists(source):
            return source, "missing (run the generators of the --generated tree first)\n", False
        key = cache.key(compiler_id, command, source) if cache else None
        if cache and cache.holds(key):
            return source, None, True
        with tempfile.TemporaryDirectory() as scratch:
            depfile = os.path.join(scratch, "deps.d")
            run = command + (["-MD", "-MF", depfile] if cache else [])
            done = subprocess.run(run, cwd=entry["directory"], stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT, text=True, errors="replace")
            if done.returncode != 0:
                return source, done.stdout, False
            if cache and os.path.exists(depfile):
                cache.remember(key, read_dependencies(depfile))
        return source, None, False

    start = time.monotonic()
    refused = 0
    remembered = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, options.jobs)) as pool:
        for source, failure, known in pool.map(check, entries):
            remembered += known
            if failure is not None:
                refused += 1
                sys.stdout.write(f"== clang refuses {source}\n{failure}")
    seconds = time.monotonic() - start
    print(f"clang syntax check: {len(entries)} sources ({remembered} unchanged since accepted), "
          f"{refused} refused, {seconds:.0f} s")
    return 1 if refused else 0


if __name__ == "__main__":
    sys.exit(main())
