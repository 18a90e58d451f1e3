#!/bin/sh
# Builds the input of the huepress benchmark: a tree of GIMP palettes.
#   make-tree.sh <folder> [files] [layout]   (default 10000 files, aligned)
# The folder is replaced. The files spread over 100 folders in two levels,
# each a palette of 256 different colours, like the palettes users convert.
# The layout is how each entry's components are written:
#   aligned    GIMP's own "%3d %3d %3d\tname"
#   tabs       tab-separated, "%d\t%d\t%d\tname" (spreadsheet exports)
#   unaligned  single blanks, "%d %d %d name" (written by hand or by scripts)
set -eu
dir=${1:?usage: make-tree.sh <folder> [files] [aligned|tabs|unaligned]}
files=${2:-10000}
layout=${3:-aligned}
case "$layout" in
aligned | tabs | unaligned) ;;
*)
    echo "make-tree.sh: unknown layout '$layout'" >&2
    exit 2
    ;;
esac
rm -rf "$dir"
mkdir -p "$dir"
python3 - "$dir" "$files" "$layout" <<'PY'
import os, sys
root, count, layout = sys.argv[1], int(sys.argv[2]), sys.argv[3]
entry = {
    "aligned": "%3d %3d %3d\tIndex %d",
    "tabs": "%d\t%d\t%d\tIndex %d",
    "unaligned": "%d %d %d Index %d",
}[layout]
for i in range(count):
    folder = os.path.join(root, "g%02d" % (i % 10), "f%02d" % ((i // 10) % 10))
    os.makedirs(folder, exist_ok=True)
    lines = ["GIMP Palette", "Name: bench %d" % i, "Columns: 16", "#"]
    for k in range(256):
        r, g, b = (k * 7 + i) % 256, (k * 13 + 2 * i) % 256, (k * 29 + 3 * i) % 256
        lines.append(entry % (r, g, b, k))
    with open(os.path.join(folder, "p%05d.gpl" % i), "w") as f:
        f.write("\n".join(lines) + "\n")
PY
echo "$files $layout palettes in $dir"
