#!/usr/bin/env bash
# Measures time and peak memory of the Release programs on hostile inputs:
# each must end within 2 s and 100 MB with its error and exit code. The big
# inputs are made at run time in a temporary folder (sparse files where the
# file system allows) and removed afterwards; nothing big is committed.
#
#   bench/hostile/measure.sh [build folder]   (default build/release)
#
# Prints a Markdown table (bench/README.md keeps the latest one) and fails
# when an input breaks its limits or does not end as it should.
set -uo pipefail

ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build/release}" && pwd)"
BIN="$BUILD/bin"
for p in huepress replay_gzip replay_image_npz; do
  [ -x "$BIN/$p" ] || { echo "measure: $BIN/$p is missing; build the Release build first" >&2; exit 1; }
done
MAX_SECONDS=2
MAX_KB=$((100 * 1024))

WORK="$(mktemp -d /tmp/hm_hostile_XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
chmod 755 "$WORK"

failed=0
echo "| input | program | exit | seconds | peak MB | standard error (first line) |"
echo "|---|---|---|---|---|---|"

# measure <label> <expected exit> <expected text on stderr or ""> <folder> <command...>
measure() {
  local label="$1" want="$2" text="$3" dir="$4"
  shift 4
  local stats="$WORK/time.txt" err="$WORK/stderr.txt"
  (cd "$dir" && /usr/bin/time -v -o "$stats" "$@" >/dev/null 2>"$err")
  local code seconds kb first program
  code=$(sed -n 's/^\tExit status: //p' "$stats")
  [ -n "$code" ] || code=$(sed -n 's/.*Command terminated by signal \([0-9]*\).*/signal \1/p' "$stats")
  local wall
  wall=$(sed -n 's/^\tElapsed (wall clock) time (h:mm:ss or m:ss): //p' "$stats")
  seconds=$(echo "$wall" | awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; printf "%.2f", s }')
  kb=$(sed -n 's/^\tMaximum resident set size (kbytes): //p' "$stats")
  first=$(head -n 2 "$err" | tr '\n' ' ' | cut -c 1-110 | sed 's/|/\\|/g')
  program=$(basename "$(printf '%s\n' "$@" | grep -m1 -E '(huepress|replay_)')")
  local verdict=""
  if [ "$code" != "$want" ]; then verdict=" **exit $code, expected $want**"; failed=1; fi
  if [ -n "$text" ] && ! grep -qF -- "$text" "$err"; then verdict="$verdict **missing: $text**"; failed=1; fi
  if awk -v s="$seconds" -v m="$MAX_SECONDS" 'BEGIN { exit !(s > m) }'; then
    verdict="$verdict **over ${MAX_SECONDS} s**"; failed=1
  fi
  if [ "${kb:-0}" -gt "$MAX_KB" ]; then verdict="$verdict **over 100 MB**"; failed=1; fi
  printf '| %s | %s | %s | %s | %.1f | %s%s |\n' "$label" "$program" "$code" "$seconds" \
    "$(awk -v k="$kb" 'BEGIN { print k / 1024 }')" "$first" "$verdict"
}

HP="$BIN/huepress"

# A GIF of 32 KB whose screen and first image declare 18000 x 19000 pixels.
python3 - "$WORK/declared.gif" <<'PY'
import struct, sys
w, h = 18000, 19000
data = b"".join(bytes([255]) + b"\x44" * 255 for _ in range(128))
g = (b"GIF89a" + struct.pack("<HH", w, h) + bytes([0x80, 0, 0]) + b"\x10\x20\x30\x40\x50\x60"
     + b"," + struct.pack("<HHHH", 0, 0, w, h) + b"\0\x02" + data + b"\0;")
open(sys.argv[1], "wb").write(g)
PY
measure "32 KB GIF declaring 18000 x 19000" 4 "Could not read file" "$WORK" "$HP" -i declared.gif -t gpl

truncate -s 10M "$WORK/zero.gif"
measure "10 MB GIF of zero bytes" 4 "Could not read file" "$WORK" "$HP" -i zero.gif -t gpl

mkdir "$WORK/fifo"
printf 'GIMP Palette\n1 2 3\n' > "$WORK/fifo/a.gpl"
mkfifo "$WORK/fifo/a.hex" "$WORK/fifo/a.gif"
measure "FIFO at the output (hex)" 4 "could not be built." "$WORK/fifo" timeout 10 "$HP" -i a.gpl -t hex
measure "FIFO at the output (GIF)" 4 "could not be built." "$WORK/fifo" timeout 10 "$HP" -i a.gpl -t gif

truncate -s 1G "$WORK/zero.gpl"
measure "1 GB sparse .gpl (zero bytes)" 4 "Found mismatching header ''" "$WORK" "$HP" -i zero.gpl -t hex
printf 'GIMP Palette\n' > "$WORK/long.gpl"
truncate -s 1G "$WORK/long.gpl"
measure "1 GB sparse .gpl after its header" 4 "Could not read file" "$WORK" "$HP" -i long.gpl -t hex
truncate -s 1G "$WORK/zero.map"
measure "1 GB sparse .map" 4 "Could not read file" "$WORK" "$HP" -i zero.map -t hex

# 3000 folders deep, a palette in each: paths beyond the system's limit.
python3 - "$WORK/deep" <<'PY'
import os, sys
os.mkdir(sys.argv[1])
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_DIRECTORY)
for level in range(3001):
    f = os.open("p.gpl", os.O_WRONLY | os.O_CREAT, 0o644, dir_fd=fd)
    os.write(f, b"GIMP Palette\n1 2 3\n")
    os.close(f)
    if level == 3000:
        break
    os.mkdir("a", dir_fd=fd)
    nxt = os.open("a", os.O_RDONLY | os.O_DIRECTORY, dir_fd=fd)
    os.close(fd)
    fd = nxt
os.close(fd)
PY
measure "3000-level tree" 4 "could not be read." "$WORK" "$HP" -r -i deep -t hex

# A folder that cannot be read: permissions bind everyone but root, so root
# runs the converter as "nobody".
mkdir -p "$WORK/locked/pal/secret" "$WORK/locked/pal/open"
printf 'GIMP Palette\n1 2 3\n' > "$WORK/locked/pal/open/a.gpl"
printf 'GIMP Palette\n1 2 3\n' > "$WORK/locked/pal/secret/b.gpl"
chmod -R a+rwX "$WORK/locked"
chmod 000 "$WORK/locked/pal/secret"
AS=()
if [ "$(id -u)" -eq 0 ]; then AS=(setpriv --reuid=65534 --regid=65534 --clear-groups); fi
measure "unreadable folder" 4 "Error: Folder 'pal/secret' could not be read." "$WORK/locked" \
  "${AS[@]}" "$HP" -r -i pal -t hex
chmod 755 "$WORK/locked/pal/secret"

# 43,890 bytes of text, gzipped, with a bad CRC: replay_gzip fails when the
# stream reads it as a clean file.
python3 - "$WORK/badcrc.gz" <<'PY'
import gzip, sys
text = b"".join(b"line %d of the project\n" % (i * 7919 % 10007) for i in range(10 ** 5))[:43890]
g = gzip.compress(text, mtime=0)
open(sys.argv[1], "wb").write(g[:-8] + bytes([g[-8] ^ 0xFF]) + g[-7:])
PY
measure "gzip file with a bad CRC" 0 "" "$WORK" "$BIN/replay_gzip" badcrc.gz

# An NPZ of 1 MB whose member states 1032 times its compressed size (1 GB).
python3 - "$WORK/lying.npz" <<'PY'
import struct, sys, zlib
header = "{'descr': '<f8', 'fortran_order': False, 'shape': (4, ), }"
header += " " * ((64 - (11 + len(header)) % 64) % 64) + "\n"
npy = b"\x93NUMPY\x01\x00" + struct.pack("<H", len(header)) + header.encode() + b"\0" * 32
c = zlib.compressobj(9, zlib.DEFLATED, -15)
data = (c.compress(npy) + c.flush()).ljust(1 << 20, b"\0")
local = (b"PK\x03\x04" + struct.pack("<HHHHHIII", 20, 0, 8, 0, 0, 0, len(data), len(data) * 1032)
         + struct.pack("<HH", 5, 0) + b"a.npy" + data)
open(sys.argv[1], "wb").write(local + b"PK\x01\x02" + b"\0" * 42 + b"PK\x05\x06" + b"\0" * 18)
PY
measure "1 MB NPZ stating 1 GB" 0 "" "$WORK" "$BIN/replay_image_npz" lying.npz

mkdir "$WORK/names"
printf 'GIMP Palette\nName: </style><script>alert(1)</script>"];x=[\n1 2 3\n' > "$WORK/names/evil.gpl"
measure "hostile name to CSS" 0 "" "$WORK/names" "$HP" -i evil.gpl -t css
measure "hostile name to JavaScript" 0 "" "$WORK/names" "$HP" -i evil.gpl -t js --js.name=%n
if grep -q '<' "$WORK/names/evil.css" || ! grep -q '^var __style__script_alert_1___script____x__=' "$WORK/names/evil.js"; then
  echo "measure: the names were not made safe:" >&2
  cat "$WORK/names/evil.css" "$WORK/names/evil.js" >&2
  failed=1
fi

exit $failed
