#!/usr/bin/env python3
"""Checks that the code's #include lines follow the folder order drawn in CONTRIBUTING.md ("Folder order").

A folder may include only folders on floors below its own: never a folder above it, never one beside it on the
same floor. The folders of platform/ are its modules (platform/core/, platform/render/, ...); every other
top-level folder is one game folder or the app. Any arrow against the order fails the check, and so does any
include cycle between folders, each with one line naming the include (file:line). A few known game-folder
arrows are allowed below, each with its reason; an allowance that nothing uses any more fails too, so the
list only shrinks.

  python3 tools/check_layers.py            # the check (CTest runs it)
  python3 tools/check_layers.py --graph    # the folder-level include graph, arrows against the order marked
"""

import argparse
import os
import re
import sys
from collections import defaultdict

# (from, to): why the arrow against the order stays. At most four, all between game folders.
ALLOWED = {
    ("soldier/", "combat/"): "the behaviour manager finds the orbit camera it steers on the player camera",
    ("movement/", "combat/"): "the cover run hands the view to the orbit camera and takes it back",
}

SKIPPED_DIRS = {"tests", "bench", "tools", "content", "docs", "cmake", "build", ".git", "node_modules"}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def read_order(contributing):
    """Floors from the "Folder order" picture, bottom floor first: a list of sets of folder keys."""
    text = open(contributing, encoding="utf-8").read()
    m = re.search(r"^#+ Folder order.*?^```[a-z]*\n(.*?)^```", text, re.S | re.M)
    if not m:
        sys.exit(f"layering: no 'Folder order' picture (a fenced block under a '### Folder order' heading) in {contributing}")
    floors = []
    for line in m.group(1).splitlines():
        folders = []
        for token in line.split():
            if token.endswith("/") or token.endswith(".*"):
                folders.append(token)
            else:
                break  # the rest of the line describes the floor
        if folders:
            floors.append(set(folders))
    floors.reverse()
    return floors


def folder_of(path):
    """The folder key of a repository-relative path: platform/<module>/, platform/, <game folder>/, or a root file stem."""
    parts = path.split("/")
    if len(parts) == 1:
        return os.path.splitext(parts[0])[0] + ".*"
    if parts[0] == "platform":
        return "platform/" if len(parts) == 2 else f"platform/{parts[1]}/"
    return parts[0] + "/"


def source_files(root):
    for top in sorted(os.listdir(root)):
        full = os.path.join(root, top)
        if top in SKIPPED_DIRS or top.startswith("build"):
            continue
        if os.path.isfile(full):
            if top.endswith(SOURCE_SUFFIXES):
                yield top
            continue
        for d, dirs, files in os.walk(full):
            dirs.sort()
            for f in sorted(files):
                if f.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(d, f), root).replace(os.sep, "/")


def includes(root):
    """(file, line, included file) for every quoted include that names a file of the repository."""
    for path in source_files(root):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, text in enumerate(f, 1):
                m = INCLUDE.match(text)
                if not m:
                    continue
                name = m.group(1)
                for candidate in (name, os.path.normpath(os.path.join(os.path.dirname(path), name))):
                    if os.path.isfile(os.path.join(root, candidate)):
                        yield path, number, candidate.replace(os.sep, "/")
                        break


def find_cycles(arrows):
    """Strongly connected groups of more than one folder (Tarjan), each as a sorted list."""
    graph = defaultdict(set)
    for a, b in arrows:
        graph[a].add(b)
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return groups


def check(root, contributing, show_graph=False, out=sys.stdout):
    floors = read_order(contributing)
    floor = {}
    for level, folders in enumerate(floors):
        for key in folders:
            floor[key] = level
    problems = []
    examples = {}  # (from, to) -> first include making the arrow
    counts = defaultdict(int)
    unknown = set()
    for path, number, target in includes(root):
        a, b = folder_of(path), folder_of(target)
        for key in (a, b):
            if key not in floor and key not in unknown:
                unknown.add(key)
                problems.append(f"{path}:{number}: {key} holds code but has no floor in the folder order of "
                                f"CONTRIBUTING.md; add it to the picture")
        if a == b or a not in floor or b not in floor:
            continue
        counts[(a, b)] += 1
        examples.setdefault((a, b), f"{path}:{number}")
        if floor[b] < floor[a] or (a, b) in ALLOWED:
            continue
        where = "beside it on the same floor" if floor[b] == floor[a] else "above it"
        problems.append(f"{path}:{number}: {a} may not include {target}: {b} is {where} in the folder order "
                        f"(CONTRIBUTING.md, Layout)")

    for arrow in sorted(ALLOWED):
        if arrow not in counts:
            problems.append(f"tools/check_layers.py: the allowance {arrow[0]} -> {arrow[1]} is no longer used; "
                            f"delete it from ALLOWED")

    # Allowed arrows close the cycles that are known; any other cycle is new.
    for group in find_cycles([arrow for arrow in counts if arrow not in ALLOWED]):
        members = set(group)
        links = "; ".join(f"{examples[(a, b)]} ({a} -> {b})" for (a, b) in sorted(counts)
                          if a in members and b in members and (a, b) not in ALLOWED)
        problems.append(f"include cycle between {', '.join(group)}: {links}")

    if show_graph:
        against = 0
        for (a, b), n in sorted(counts.items()):
            mark = ""
            if floor[b] >= floor[a]:
                against += 1
                mark = "   <- against the order" + (" (allowed)" if (a, b) in ALLOWED else "")
            print(f"{a} -> {b}  {n}{mark}", file=out)
        print(f"{len(counts)} arrows between folders, {against} against the order", file=out)
    for line in problems:
        print(line, file=out)
    return not problems


def main():
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=here, help="the repository (default: this script's)")
    parser.add_argument("--order", help="the file with the folder order (default: ROOT/CONTRIBUTING.md)")
    parser.add_argument("--graph", action="store_true", help="print the folder-level include graph")
    args = parser.parse_args()
    ok = check(args.root, args.order or os.path.join(args.root, "CONTRIBUTING.md"), args.graph)
    if not ok:
        print("layering: includes against the folder order (see above)", file=sys.stderr)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
