#!/usr/bin/env python3
"""Checks the include rules that keep the layers of the tree apart.

- The Qt-free libraries (the palette and colour libraries, the converter's
  helpers and the application's algorithms) include no Qt header and nothing
  of a library that uses Qt.
- Nothing under src/huemill/<folder>/ includes a file of the window's own
  folder (src/huemill/ itself): dialogs, generators and the core receive
  what they need, they never reach for the main window.
- The folders of src/huemill include each other without a cycle.

Prints every broken rule with its file and line and exits 1; exits 0 when
the tree keeps them all. Usage: check_include_rules.py <source dir>
"""
import os
import re
import sys

QT_FREE = ["src/utils/common", "src/utils/options", "src/utils/palette",
           "src/utils/color", "src/utils/io", "src/huemill/algorithms",
           "src/huepress"]
# Project folders that use Qt: a Qt-free file may not include their headers.
QT_USERS = ["utils/image/", "utils/quantization/", "utils/video/", "utils/qt/"]
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def sources(root, folder):
    for base, _, files in os.walk(os.path.join(root, folder)):
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                yield os.path.join(base, name)


def includes(path):
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1), m.group(2)


def app_folder(relative):
    """The first folder below src/huemill/ ('' for the window's own)."""
    parts = relative.split("/")
    return parts[0] if len(parts) > 1 else ""


def find_cycle(graph):
    state = {}
    stack = []

    def visit(node):
        state[node] = 1
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == 1:
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = 2
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def main(root):
    problems = []
    for folder in QT_FREE:
        for path in sources(root, folder):
            for number, kind, name in includes(path):
                qt = kind == "<" and (name.startswith("Q") or name.startswith("qt"))
                if qt or any(name.startswith(u) for u in QT_USERS):
                    problems.append(f"{os.path.relpath(path, root)}:{number}: "
                                    f"includes {name}, but {folder} stays free of Qt")

    app = os.path.join(root, "src/huemill")
    graph = {}
    for path in sources(root, "src/huemill"):
        relative = os.path.relpath(path, app)
        source = app_folder(relative)
        for number, kind, name in includes(path):
            if kind != '"' or not name.startswith("huemill/"):
                continue
            target = app_folder(name[len("huemill/"):])
            if target == source:
                continue
            if target == "":
                problems.append(f"src/huemill/{relative}:{number}: includes {name}; "
                                f"{source}/ never includes the window's folder")
            graph.setdefault(source or ".", set()).add(target or ".")
    cycle = find_cycle(graph)
    if cycle:
        problems.append("src/huemill: the folders include each other in a cycle: "
                        + " -> ".join(cycle))

    for p in problems:
        print(p)
    if problems:
        return 1
    print("include rules kept: the Qt-free libraries include no Qt, no folder of src/huemill includes the window's, no cycle")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
