#!/bin/sh
# Records everything huepress gives for a fixed set of inputs (every output
# file's sha256, standard output, standard error, exit code), so that two
# builds can be compared byte for byte:
#   check-outputs.sh <huepress> <report> [tree]
#   cmp before.txt after.txt
# tree: a folder of palettes to convert as a whole with "-r -t map" (the
# benchmark's tree); real files come from HM_REALDATA_DIR (default
# ../shared/realdata beside the checkout), hostile ones are made here. Run as root, the
# unreadable folder is read as the user "nobody".
set -eu
bin=$(realpath "$1")
report=$(realpath -m "$2")
tree=${3:+$(realpath "$3")}
realdata=${HM_REALDATA_DIR:-$(cd "$(dirname "$0")/../../.." && pwd)/shared/realdata}
: >"$report"
work=$(mktemp -d)
trap 'chmod -R u+rwx "$work"; rm -rf "$work"' EXIT
cd "$work"

# run <label> <args...>: the run's exit code, standard output and error.
run() {
    label=$1
    shift
    set +e
    "$bin" "$@" >out.txt 2>err.txt
    code=$?
    set -e
    {
        echo "## $label: exit $code"
        echo "# stdout"
        cat out.txt
        echo "# stderr"
        cat err.txt
    } >>"$report"
}

# hashes <folder>: every file below it, sorted by name.
hashes() {
    echo "## files of $1" >>"$report"
    (cd "$1" && find . -type f -print0 | sort -z | xargs -0r sha256sum) >>"$report"
}

# The benchmark's tree converted as a whole.
if [ -n "$tree" ]; then
    cp -r "$tree" tree
    run "tree to map" -r -i tree -t map
    hashes tree
    rm -rf tree
fi

# Hostile and odd files, made here.
mkdir hostile
cd hostile
printf 'GIMP Palette\nName: ok\n#\n  1   2   3\tone\n' >good.gpl
printf 'GIMP Palette\r\nName:  spaced name  \r\nColumns: 4\r\n# c\r\n255 0 0 red\r\n0 255 0\r\n' >crlf.gpl
printf 'GIMP Palette\nNAME: upper\nCOLUMNS: 2\n300 -5 20 clamp\n007 0010 +3\n' >range.gpl
printf 'GIMP Palette\n1 2\n' >missing.gpl
printf 'GIMP Palette\n1 x 3\n' >badnum.gpl
printf 'GIMP Palette\n1 2 99999999999\n' >overflow.gpl
printf 'GIMP Palette\n1 2 3' >noend.gpl
printf 'GIMP Palette\n\n   \n1 2 3\n\t4\t5\t6\t\n' >blank.gpl
printf 'GIMP Palettes\n1 2 3\n' >header.gpl
printf 'GIMP\n' >short.gpl
: >empty.gpl
printf 'gimp palette\n1 2 3\n' >lower.gpl
printf 'GIMP Palette\nName:\n#\n' >nocolors.gpl
head -c 3000 /dev/zero | tr '\0' 'x' >long.gpl
printf 'GIMP Palette\n1 2 3\x01\x02\n4 5 6 \x7f\n' >control.gpl
printf '  1   2   3\n4 5 6 comment words\n# note\n7 8\n300 1 1\n' >odd.map
printf '1 2 3\n1 x 3\n' >bad.map
printf 'ff0000\n00FF00\n' >list.hex
mkdir folder.gpl
cd ..
for target in map gimp hex; do
    rm -rf h
    cp -r hostile h
    for file in h/*; do
        run "$file to $target" -i "$file" -t "$target"
    done
    run "hostile tree to $target" -r -i h -t "$target"
    hashes h
done

# Real files of other programs, one at a time and as a folder.
for target in map gimp hex gif; do
    rm -rf r
    mkdir r
    for kind in gpl map gif; do
        if [ -d "$realdata/$kind" ]; then
            cp -r "$realdata/$kind" r/
        fi
    done
    for file in r/*/*; do
        run "$file to $target" -i "$file" -t "$target"
    done
    hashes r
    run "real folder to $target" -r -i r -t "$target" --print-summary
    hashes r
done

# Failures and the checks on outputs.
mkdir -p t/a/b
cp hostile/good.gpl t/a/one.gpl
cp hostile/good.gpl t/a/b/two.gpl
cp hostile/badnum.gpl t/a/mid.gpl
cp hostile/good.gpl t/a/zz.gpl
run "missing input" -i nothere.gpl -t map
run "missing in a list" -i t/a/one.gpl,nothere.gpl,t/a/zz.gpl -t map
run "bad file in the middle" -r -i t -t map -v --print-summary --print-files
hashes t
run "existing outputs converted again" -r -i t -t map
hashes t
run "output is an input" -r -i t/a/one.gpl,t/a/one.map -t map
run "one output for several files" -i 't/a/*.gpl' -o same -t map
hashes t
mkfifo t/a/fifo.map
run "FIFO as output" -i t/a/one.gpl -o t/a/fifo.map -t map
mkfifo t/a/b/two.map.new
rm -f t/a/b/two.map
mkfifo t/a/b/two.map
run "FIFO in the tree" -r -i t -t map
rm -f t/a/fifo.map t/a/b/two.map t/a/b/two.map.new
run "output to /dev/null" -i t/a/one.gpl -o /dev/null -t map
run "output in a missing folder" -i t/a/one.gpl -o nodir/x.map -t map
ln -s one.gpl t/a/link.map
run "output is a link to an input" -i t/a/one.gpl -o t/a/link.map -t map
rm t/a/link.map
ln -s nowhere.map t/a/dangling.map
run "output is a dangling link" -i t/a/one.gpl -o t/a/dangling.map -t map
hashes t
run "pattern" -i 't/a/*.gpl' -t hex -v
run "to GIF, cells" -i t/a/zz.gpl -o t/a/zz.gif -w 3 -h 2 --columns 4
run "to GIF, no colours" -i hostile/nocolors.gpl -o t/a/none.gif
mkfifo t/a/fifo.gif
run "to GIF, FIFO" -i t/a/zz.gpl -o t/a/fifo.gif
rm -f t/a/fifo.gif
hashes t
run "no files" -i 't/*.none' -t map
run "folder without recursion" -i t -t map
mkdir -p u/ok u/secret
cp hostile/good.gpl u/ok/p.gpl
cp hostile/good.gpl u/secret/q.gpl
chmod 000 u/secret
if [ "$(id -u)" = 0 ]; then
    cp "$bin" ./huepress-copy
    chmod 755 "$work" ./huepress-copy
    chmod -R a+rwX u/ok
    chmod a+rwx u
    set +e
    runuser -u nobody -- ./huepress-copy -r -i u -t map >out.txt 2>err.txt
    code=$?
    set -e
    {
        echo "## unreadable folder: exit $code"
        echo "# stdout"
        cat out.txt
        echo "# stderr"
        cat err.txt
    } >>"$report"
else
    run "unreadable folder" -r -i u -t map
fi
chmod 755 u/secret
hashes u
echo "report: $report ($(wc -l <"$report") lines)"
