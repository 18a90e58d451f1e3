#!/bin/sh
# Builds the input of the huepress benchmark: a tree of GIMP palettes.
#   make-tree.sh <folder> [files]   (default 10000 files)
# The folder is replaced. The files spread over 100 folders in two levels,
# each a palette of 256 different colours, like the palettes users convert.
set -eu
dir=${1:?usage: make-tree.sh <folder> [files]}
files=${2:-10000}
rm -rf "$dir"
mkdir -p "$dir"
python3 - "$dir" "$files" <<'PY'
import os, sys
root, count = sys.argv[1], int(sys.argv[2])
for i in range(count):
    folder = os.path.join(root, "g%02d" % (i % 10), "f%02d" % ((i // 10) % 10))
    os.makedirs(folder, exist_ok=True)
    lines = ["GIMP Palette", "Name: bench %d" % i, "Columns: 16", "#"]
    for k in range(256):
        r, g, b = (k * 7 + i) % 256, (k * 13 + 2 * i) % 256, (k * 29 + 3 * i) % 256
        lines.append("%3d %3d %3d\tIndex %d" % (r, g, b, k))
    with open(os.path.join(folder, "p%05d.gpl" % i), "w") as f:
        f.write("\n".join(lines) + "\n")
PY
echo "$files palettes in $dir"
