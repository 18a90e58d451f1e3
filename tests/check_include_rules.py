#!/usr/bin/env python3
"""Checks the include rules that keep the layers of the tree apart.

- Every file of src/ belongs to one library or program of the layer table
  below, and includes project headers only of its own library, of the
  libraries its row names, and of what those may include in turn.
- The Qt-free libraries (the palette and colour libraries, the converter's
  helpers and the application's algorithms) include no Qt header and nothing
  of a library that uses Qt.
- Nothing under src/huemill/<folder>/ includes a file of the window's own
  folder (src/huemill/ itself): dialogs, generators and the core receive
  what they need, they never reach for the main window.
- The folders of src/huemill include each other without a cycle.

Prints every broken rule with its file and line and exits 1; exits 0 when
the tree keeps them all. A root under which no source file is found fails
too: a check that reads nothing proves nothing.

Usage: check_include_rules.py <project root>   (the folder that holds src/)
       check_include_rules.py --self-test   (runs the rules on small trees
                                             written to a temporary folder)
"""
import os
import re
import sys
import tempfile

ABOVE = "all of the above"
# The layer table of docs/architecture.md, row by row: the library, what of
# src/ it is built from (a folder, or single files where a folder is split
# between two libraries), and the libraries it may include. A library links
# those publicly, so it may include what they may include as well.
LAYERS = [
    ("hm_common", ["utils/common/"], []),
    ("hm_options", ["utils/options/"], ["hm_common"]),
    ("hm_palette", ["utils/palette/", "utils/color/RGBAColor.h", "utils/color/RGBAColor.cpp"],
     ["hm_common", "hm_options"]),
    ("hm_color", ["utils/color/"], ["hm_palette"]),
    ("hm_gzip", ["utils/io/"], []),
    ("hm_algorithms", ["huemill/algorithms/"], ["hm_palette", "hm_color"]),
    ("hm_image", ["utils/image/"], ["hm_palette"]),
    ("hm_quantization", ["utils/quantization/"], ["hm_image"]),
    ("hm_video", ["utils/video/"], ["hm_image"]),
    ("hm_widgets", ["utils/qt/"], ["hm_palette", "hm_color", "hm_image"]),
    ("hm_app", ["huemill/"], ABOVE),
    ("huepress", ["huepress/"], ["hm_common", "hm_options", "hm_palette"]),
]

QT_FREE = ["src/utils/common", "src/utils/options", "src/utils/palette",
           "src/utils/color", "src/utils/io", "src/huemill/algorithms",
           "src/huepress"]
# Project folders that use Qt: a Qt-free file may not include their headers.
QT_USERS = ["utils/image/", "utils/quantization/", "utils/video/", "utils/qt/"]
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# The first folders of src/ that project includes start with.
PROJECT_ROOTS = {part.split("/")[0] for _, parts, _ in LAYERS for part in parts}


def allowed_libraries():
    """Each library's row as written, and everything it may include."""
    direct, reach = {}, {}
    for index, (library, _, may) in enumerate(LAYERS):
        direct[library] = [row[0] for row in LAYERS[:index]] if may == ABOVE else list(may)
        closed = set()
        for other in direct[library]:
            if other not in reach:
                sys.exit(f"the layer table: {library} may include {other}, "
                         "which is no library above it")
            closed |= {other} | reach[other]
        reach[library] = closed
    return direct, reach


def library_of(path):
    """The library a path below src/ belongs to: the longest part that names
    it wins, so a single file beats its folder and a subfolder its parent."""
    best, length = None, -1
    for library, parts, _ in LAYERS:
        for part in parts:
            matches = path == part if not part.endswith("/") else path.startswith(part)
            if matches and len(part) > length:
                best, length = library, len(part)
    return best


def sources(root, folder):
    for base, folders, files in os.walk(os.path.join(root, folder)):
        folders.sort()
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                yield os.path.join(base, name)


def includes(path):
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1), m.group(2)


def project_header(src, path, kind, name):
    """The path below src/ that an include names, or None for a header from
    outside the project (the standard library, Qt, generated files)."""
    if kind == '"' and os.path.exists(os.path.join(os.path.dirname(path), name)):
        return os.path.relpath(os.path.join(os.path.dirname(path), name), src)
    if name.split("/")[0] in PROJECT_ROOTS:
        return name
    return None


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


def check_layers(root):
    direct, reach = allowed_libraries()
    src = os.path.join(root, "src")
    problems = []
    for path in sources(root, "src"):
        shown = os.path.relpath(path, root)
        source = library_of(os.path.relpath(path, src))
        if source is None:
            problems.append(f"{shown}: belongs to no library of the layer table")
            continue
        for number, kind, name in includes(path):
            header = project_header(src, path, kind, name)
            if header is None:
                continue
            target = library_of(header)
            if target is None:
                problems.append(f"{shown}:{number}: includes {name}, "
                                "which belongs to no library of the layer table")
            elif target != source and target not in reach[source]:
                if not direct[source]:
                    rule = "only the standard library"
                else:
                    rule = "only " + ", ".join(direct[source])
                    through = sorted(reach[source] - set(direct[source]))
                    if through:
                        rule += (" and, through " + ("it" if len(direct[source]) == 1 else "them")
                                 + ", " + ", ".join(through))
                problems.append(f"{shown}:{number}: includes {name} of {target}, "
                                f"but {source} may include {rule}")
    return problems


def check_qt_free(root):
    problems = []
    for folder in QT_FREE:
        for path in sources(root, folder):
            for number, kind, name in includes(path):
                qt = kind == "<" and (name.startswith("Q") or name.startswith("qt"))
                if qt or any(name.startswith(u) for u in QT_USERS):
                    problems.append(f"{os.path.relpath(path, root)}:{number}: "
                                    f"includes {name}, but {folder} stays free of Qt")
    return problems


def check_app_folders(root):
    problems = []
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
    return problems


def check(root):
    if next(sources(root, "src"), None) is None:
        return [f"no source file to check in {os.path.join(root, 'src')!r}: "
                "give the project root, the folder that holds src/"]
    return check_layers(root) + check_qt_free(root) + check_app_folders(root)


# Small trees and what the rules say of them: the problems expected (a text
# each must contain, naming the file and include), or none when the tree passes.
SELF_TESTS = [
    ("common includes palette",
     {"src/utils/common/StrUtil.cpp": ['"utils/palette/Palette.h"']},
     ["src/utils/common/StrUtil.cpp:1: includes utils/palette/Palette.h of hm_palette, "
      "but hm_common may include only the standard library"]),
    ("image includes the widgets",
     {"src/utils/image/QColorConvert.h": ['"utils/qt/widgets/Prompts.h"']},
     ["src/utils/image/QColorConvert.h:1: includes utils/qt/widgets/Prompts.h of hm_widgets, "
      "but hm_image may include only hm_palette and, through it, hm_common, hm_options"]),
    ("image includes palette, and common through it",
     {"src/utils/image/HMImage.h": ['"utils/palette/Palette.h"', '"utils/common/ChannelUtil.h"',
                                    '<QImage>', '"utils/image/ColorKey.h"']},
     []),
    ("palette includes the colour values",
     {"src/utils/palette/Palette.h": ['"utils/color/RGBAColor.h"']},
     []),
    ("a colour value includes common",
     {"src/utils/color/RGBAColor.cpp": ['"RGBAColor.h"', '"utils/common/ChannelUtil.h"']},
     []),
    ("palette includes a colour model",
     {"src/utils/palette/Palette.h": ['"utils/color/ColorModel.h"']},
     ["includes utils/color/ColorModel.h of hm_color, but hm_palette may include only"]),
    ("a colour value includes a colour model",
     {"src/utils/color/RGBAColor.h": ['"utils/color/HSBAColor.h"']},
     ["src/utils/color/RGBAColor.h:1: includes utils/color/HSBAColor.h of hm_color"]),
    ("a colour model includes palette and the values",
     {"src/utils/color/ColorModel.h": ['"utils/palette/Palette.h"', '"utils/color/RGBAColor.h"']},
     []),
    ("a relative include of a colour model from the values",
     {"src/utils/color/RGBAColor.cpp": ['"ColorSpace.h"'], "src/utils/color/ColorSpace.h": []},
     ["includes ColorSpace.h of hm_color, but hm_palette may include"]),
    ("widgets include image, colour models and palette",
     {"src/utils/qt/colorwidgets/PaletteView.cpp": [
         '"utils/image/QColorConvert.h"', '"utils/color/ColorModel.h"', '"utils/palette/Palette.h"']},
     []),
    ("quantization includes the widgets",
     {"src/utils/quantization/Dithering.cpp": ['"utils/qt/widgets/Prompts.h"']},
     ["includes utils/qt/widgets/Prompts.h of hm_widgets, but hm_quantization may include"]),
    ("the algorithms include the application's core",
     {"src/huemill/algorithms/Tint.cpp": ['"huemill/core/PaletteDB.h"']},
     ["includes huemill/core/PaletteDB.h of hm_app, but hm_algorithms may include"]),
    ("the application includes every library",
     {"src/huemill/core/Project.cpp": [
         '"utils/io/gzstream.h"', '"utils/video/AnimationExporter.h"', '"utils/qt/widgets/Prompts.h"',
         '"utils/quantization/Dithering.h"', '"huemill/algorithms/Tint.h"', '"utils/options/Option.h"']},
     []),
    ("huepress includes the palette library",
     {"src/huepress/ConvertPalettes.cpp": ['"utils/palette/PaletteIO.h"', '"utils/options/OptionsCont.h"']},
     []),
    ("huepress includes a colour model",
     {"src/huepress/ConvertPalettes.cpp": ['"utils/color/ColorModel.h"']},
     ["includes utils/color/ColorModel.h of hm_color, but huepress may include only "
      "hm_common, hm_options, hm_palette"]),
    ("a library includes a program",
     {"src/utils/palette/PaletteIO.cpp": ['"huepress/SafeWrite.h"']},
     ["includes huepress/SafeWrite.h of huepress, but hm_palette may include"]),
    ("a folder the table does not name",
     {"src/utils/sound/Beep.cpp": []},
     ["src/utils/sound/Beep.cpp: belongs to no library of the layer table"]),
    ("a Qt header in the palette library",
     {"src/utils/palette/Palette.cpp": ['<QString>']},
     ["includes QString, but src/utils/palette stays free of Qt"]),
    ("a dialog includes the window",
     {"src/huemill/dialogs/About.cpp": ['"huemill/HuemillMainWindow.h"']},
     ["dialogs/ never includes the window's folder"]),
    ("two folders of the application include each other",
     {"src/huemill/core/A.h": ['"huemill/dialogs/B.h"'], "src/huemill/dialogs/B.h": ['"huemill/core/A.h"']},
     ["the folders include each other in a cycle: core -> dialogs -> core"]),
    ("a tree without any source file", {"src/README.txt": None},
     ["no source file to check in "]),
]


def self_test():
    failures = 0
    for what, files, expected in SELF_TESTS:
        with tempfile.TemporaryDirectory() as root:
            for name, lines in files.items():
                path = os.path.join(root, name)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as f:
                    f.writelines(f"#include {line}\n" for line in lines or [])
            problems = check(root)
        missing = [e for e in expected if not any(e in p for p in problems)]
        if missing or bool(problems) != bool(expected):
            failures += 1
            print(f"FAILED: {what}")
            for e in missing:
                print(f"  expected a problem containing: {e}")
            for p in problems:
                print(f"  found: {p}")
    print(f"self-test: {len(SELF_TESTS) - failures} of {len(SELF_TESTS)} cases as expected")
    return 1 if failures else 0


def main(root):
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        return 1
    print("include rules kept: every library includes only what the layer table allows, "
          "the Qt-free libraries include no Qt, no folder of src/huemill includes the window's, no cycle")
    return 0


if __name__ == "__main__":
    if sys.argv[1:] == ["--self-test"]:
        sys.exit(self_test())
    if len(sys.argv) > 2:
        sys.exit(__doc__[__doc__.index("Usage:"):].rstrip())
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
