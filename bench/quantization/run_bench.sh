#!/usr/bin/env bash
# Runs our quantisers and the peers on the same images, one fresh process per
# run (so peak RSS is that run's), single-threaded, and prints Markdown
# tables: per image, seconds of quantise + map to 256 colours (decoding
# excluded) with Nearest and with Floyd-Steinberg, the mapping's part of the
# dithered run, peak RSS of the Nearest run and PSNR of the undithered result.
# Every figure is the median of several runs of this one script run; the
# machine, its load before and after each table and the number of runs are
# printed with the tables. Needs a Release build (BUILD=build/release).
#
#   bench/quantization/run_bench.sh [--gbench]
#   bench/quantization/run_bench.sh --dither
#       the dithering tables instead: the tone of every kind on four
#       photographs at 16 and 64 colours and the plain PSNR of
#       Floyd-Steinberg on the 17.9 MP photograph at 256 (dither_tone.py,
#       each build beside Pillow), then the mapping seconds of that
#       photograph (Wu 256, Floyd-Steinberg and Nearest), the builds
#       alternating run by run, RUNS rounds; BEFORE may then name several
#       builds as LABEL=FILE words
#
# Environment:
#   RUNS=5          runs of each of our cases (median taken)
#   PEER_RUNS=3     runs of each peer case (median taken)
#   IMAGES="..."    which images, of: elephants-12mp elephants-18mp garden-1mp
#                   synthetic-12mp distinct-12mp, and any other PPM in $WORK
#   BEFORE=FILE     an older build's bench_quantization, run beside ours on
#                   the same files (its rows are marked "before")
#   PEERS=0         leave the peers out
#   PEER_TIMEOUT=300  seconds a peer's run may take; a cell whose run takes
#                   longer says so instead of a figure (Pillow's median cut
#                   takes many minutes on the 12 M-colour image)
#   OURS=0          leave our rows out (to run the peers in another process)
#   CORE=N          pin every run to core N (taskset)
#   WORK=/tmp/hm-quant-bench   where the images are made
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${BUILD:-$ROOT/build/release}
WORK=${WORK:-/tmp/hm-quant-bench}
BENCH=$BUILD/bin/bench_quantization
RUNS=${RUNS:-5}
PEER_RUNS=${PEER_RUNS:-3}
PEERS=${PEERS:-1}
PEER_TIMEOUT=${PEER_TIMEOUT:-300}
OURS=${OURS:-1}
BEFORE=${BEFORE:-}
IMAGES=${IMAGES:-elephants-12mp elephants-18mp garden-1mp synthetic-12mp distinct-12mp}
export OMP_NUM_THREADS=1
PIN=()
[ -n "${CORE:-}" ] && PIN=(taskset -c "$CORE")

# Bench-only packages: the photographs and two of the peers.
need=()
for p in mate-backgrounds libimagequant-dev imagemagick python3-pil python3-numpy libgif-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq && $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
[ -x "$BENCH" ] || { echo "build bench_quantization first ($BENCH)"; exit 1; }

mkdir -p "$WORK"
BG=/usr/share/backgrounds/mate
[ -f "$WORK/elephants-12mp.ppm" ] || convert "$BG/abstract/Elephants_5640x3172.jpg" -gravity center \
  -crop 4000x3000+0+0 +repage "$WORK/elephants-12mp.ppm"
[ -f "$WORK/elephants-18mp.ppm" ] || convert "$BG/abstract/Elephants_5640x3172.jpg" "$WORK/elephants-18mp.ppm"
[ -f "$WORK/garden-1mp.ppm" ] || convert "$BG/nature/Garden.jpg" -resize 1200x1200 "$WORK/garden-1mp.ppm"
# For the dithering tone (--dither): a wood texture and a bright gradient.
[ -f "$WORK/wood-5mp.ppm" ] || convert "$BG/nature/Wood.jpg" "$WORK/wood-5mp.ppm"
[ -f "$WORK/gradient-2mp.ppm" ] || convert "$BG/desktop/GreenTraditional.jpg" "$WORK/gradient-2mp.ppm"
[ -f "$WORK/synthetic-12mp.ppm" ] || /usr/bin/python3 - "$WORK/synthetic-12mp.ppm" <<'PY'
import sys, numpy as np
w, h = 4000, 3000
x = (np.arange(w) * 255 // (w - 1)).astype(np.uint8)
y = (np.arange(h) * 255 // (h - 1)).astype(np.uint8)
img = np.empty((h, w, 3), np.uint8)
img[:, :, 0] = x[None, :]; img[:, :, 1] = y[:, None]; img[:, :, 2] = 128
with open(sys.argv[1], "wb") as f:
    f.write(b"P6 %d %d 255\n" % (w, h)); f.write(img.tobytes())
PY
# 12 MP of 12,000,000 distinct colours: the first 12 M of a seeded random
# permutation of all 2^24 colours, so every pixel has a colour of its own.
[ -f "$WORK/distinct-12mp.ppm" ] || /usr/bin/python3 - "$WORK/distinct-12mp.ppm" <<'PY'
import sys, numpy as np
w, h = 4000, 3000
c = np.random.default_rng(37).permutation(1 << 24)[: w * h].astype(np.uint32)
img = np.empty((h, w, 3), np.uint8)
img[:, :, 0] = (c >> 16).reshape(h, w); img[:, :, 1] = ((c >> 8) & 255).reshape(h, w)
img[:, :, 2] = (c & 255).reshape(h, w)
with open(sys.argv[1], "wb") as f:
    f.write(b"P6 %d %d 255\n" % (w, h)); f.write(img.tobytes())
PY
cc -O2 -o "$WORK/peers_giflib" "$ROOT/bench/quantization/peers_giflib.c" -lgif -lm

if [ "${1:-}" = "--gbench" ]; then
  HM_BENCH_IMAGES="$WORK/elephants-12mp.ppm:$WORK/garden-1mp.ppm" "$BENCH" --benchmark_min_time=0
  exit 0
fi

load() { cut -d' ' -f1-3 /proc/loadavg; }

if [ "${1:-}" = "--dither" ]; then
  builds=()
  for b in $BEFORE; do case $b in *=*) builds+=("$b") ;; *) builds+=("before=$b") ;; esac; done
  builds+=("ours=$BENCH")
  tone=()
  for b in "${builds[@]}"; do grep -qa -- '--map' "${b#*=}" && tone+=("$b"); done
  echo "Machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //'), $(getconf _NPROCESSORS_ONLN) cores," \
    "$(uname -r), $(date -u '+%Y-%m-%d %H:%M UTC')${CORE:+, pinned to core $CORE}; load average before: $(load)"
  echo
  /usr/bin/python3 "$ROOT/bench/quantization/dither_tone.py" --colors 16,64 "${tone[@]}" -- \
    "$WORK/garden-1mp.ppm" "$WORK/wood-5mp.ppm" "$WORK/gradient-2mp.ppm" "$WORK/elephants-12mp.ppm"
  echo
  /usr/bin/python3 "$ROOT/bench/quantization/dither_tone.py" --colors 256 --kinds 1 "${tone[@]}" -- \
    "$WORK/elephants-18mp.ppm"
  echo
  echo "Load average: $(load). Mapping seconds of elephants-18mp.ppm (Wu 256), $RUNS rounds, the builds alternating:"
  echo
  echo "| build | Floyd-Steinberg: median s | min to max | Nearest: median s | min to max |"
  echo "|---|---|---|---|---|"
  declare -A secs
  for ((k = 0; k < RUNS; ++k)); do
    for kind in 1 0; do
      for b in "${builds[@]}"; do
        secs[${b%%=*}/$kind]+="$("${PIN[@]}" "${b#*=}" --single "$WORK/elephants-18mp.ppm" 2 $kind | cut -d' ' -f5) "
      done
    done
  done
  spread() { tr ' ' '\n' <<<"$1" | grep . | sort -n | awk '{ a[NR] = $1 } END { printf "%s | %s to %s", a[int((NR + 1) / 2)], a[1], a[NR] }'; }
  for b in "${builds[@]}"; do
    echo "| ${b%%=*} | $(spread "${secs[${b%%=*}/1]}") | $(spread "${secs[${b%%=*}/0]}") |"
  done
  echo
  echo "Load average after: $(load)"
  exit 0
fi
# The median of each whitespace-separated field over the lines read (the
# lower middle for an even count).
medians() {
  awk '{ for (i = 1; i <= NF; ++i) v[i, NR] = $i; if (NF > nf) nf = NF }
       END { for (i = 1; i <= nf; ++i) { n = 0
               for (r = 1; r <= NR; ++r) a[++n] = v[i, r]
               for (x = 2; x <= n; ++x) { t = a[x]; for (y = x - 1; y >= 1 && a[y] + 0 > t + 0; --y) a[y + 1] = a[y]; a[y + 1] = t }
               printf "%s%s", a[int((n + 1) / 2)], (i < nf ? " " : "\n") } }'
}
# runs N COMMAND...: the medians of N runs' output lines.
runs() { local n=$1; shift; for ((k = 0; k < n; ++k)); do "${PIN[@]}" "$@"; done | medians; }
# peer_runs N COMMAND...: as runs, but a run longer than PEER_TIMEOUT seconds
# stops the cell, which then reads "over N s".
peer_runs() {
  local n=$1 k out=""; shift
  for ((k = 0; k < n; ++k)); do
    out+=$(timeout "$PEER_TIMEOUT" "${PIN[@]}" "$@") || { echo "over"; return; }
    out+=$'\n'
  done
  printf '%s' "$out" | medians
}
mib() { awk -v k="$1" 'BEGIN { printf "%d", k / 1024 }'; }

echo "Machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //'), $(getconf _NPROCESSORS_ONLN) cores," \
  "$(uname -r), $(date -u '+%Y-%m-%d %H:%M UTC'); medians of $RUNS runs (ours) and $PEER_RUNS (peers)" \
  "${CORE:+, pinned to core $CORE}"

names=("median cut (0)" "popularity (1)" "Wu (2)" "distinct HSB (3)" "octree (4)" "NeuQuant (5)" "uniform (6)")
ours() { # label, binary, image
  local label=$1 bin=$2 f=$3 m near fs
  for m in 0 1 2 3 4 5 6; do
    near=$(runs "$RUNS" "$bin" --single "$f" $m 0)
    fs=$(runs "$RUNS" "$bin" --single "$f" $m 1)
    read -r t1 k1 p1 _ _ c1 _ <<<"$near"
    read -r t2 _ _ _ map2 c2 _ <<<"$fs"
    printf '| %s%s | %s | %s | %s | %s / %s | %s | %s |\n' "$label" "${names[$m]}" "$t1" "$t2" "$map2" \
      "${c1:--}" "${c2:--}" "$(mib "$k1")" "$p1"
  done
}
pillow() { # label, method, image
  local near fs
  near=$(peer_runs "$PEER_RUNS" /usr/bin/python3 "$ROOT/bench/quantization/peers_pillow.py" "$3" "$2" none)
  if [ "$near" = over ]; then
    printf '| %s | over %s s | - | - | - | - | - |\n' "$1" "$PEER_TIMEOUT"
    return
  fi
  fs=$(peer_runs "$PEER_RUNS" /usr/bin/python3 "$ROOT/bench/quantization/peers_pillow.py" "$3" "$2" fs)
  [ "$fs" = over ] && fs="over-${PEER_TIMEOUT}s - - - -"
  read -r t1 k1 p1 _ c1 _ <<<"$near"; read -r t2 _ _ map2 c2 _ <<<"$fs"
  printf '| %s | %s | %s | %s | %s / %s | %s | %s |\n' "$1" "$t1" "$t2" "$map2" "$c1" "$c2" "$(mib "$k1")" "$p1"
}
magick() { # image: the whole command, decoding and writing included
  local f=$1 none fs
  rm -f "$WORK/im-none.ppm" "$WORK/im-fs.ppm"
  none=$(for ((k = 0; k < PEER_RUNS; ++k)); do
    { /usr/bin/time -f "%e %M" timeout "$PEER_TIMEOUT" "${PIN[@]}" convert -limit thread 1 "$f" +dither -colors 256 "$WORK/im-none.ppm"; } 2>&1 | tail -1 || true
  done | medians)
  fs=$(for ((k = 0; k < PEER_RUNS; ++k)); do
    { /usr/bin/time -f "%e %M" timeout "$PEER_TIMEOUT" "${PIN[@]}" convert -limit thread 1 "$f" -dither FloydSteinberg -colors 256 "$WORK/im-fs.ppm"; } 2>&1 | tail -1 || true
  done | medians)
  if [ ! -f "$WORK/im-none.ppm" ] || [ ! -f "$WORK/im-fs.ppm" ]; then
    printf '| ImageMagick convert -colors 256 (incl. decode) | over %s s | - | - | - | - | - |\n' "$PEER_TIMEOUT"
    return
  fi
  if cmp -s "$WORK/im-none.ppm" "$WORK/im-fs.ppm"; then
    echo "ImageMagick's dithered output equals its undithered one" >&2; exit 1
  fi
  local p; p=$(compare -metric PSNR "$f" "$WORK/im-none.ppm" null: 2>&1 || true)
  read -r t1 k1 <<<"$none"; read -r t2 _ <<<"$fs"
  printf '| ImageMagick convert -colors 256 (incl. decode) | %s | %s | - | - | %s | %s |\n' "$t1" "$t2" "$(mib "$k1")" "$p"
}

for img in $IMAGES; do
  f="$WORK/$img.ppm"
  echo; echo "### $img"; echo
  echo "Load average before: $(load)"
  echo
  echo "| program | s, Nearest | s, Floyd-Steinberg | of which mapping | processor s, Nearest / Floyd-Steinberg | peak MiB | PSNR dB |"
  echo "|---|---|---|---|---|---|---|"
  if [ "$OURS" = 1 ]; then
    [ -n "$BEFORE" ] && ours "before: " "$BEFORE" "$f"
    ours "ours: " "$BENCH" "$f"
  fi
  if [ "$PEERS" = 1 ]; then
    pillow "libimagequant (Pillow)" 3 "$f"
    pillow "Pillow median cut" 0 "$f"
    pillow "Pillow max coverage" 1 "$f"
    pillow "Pillow fast octree" 2 "$f"
    read -r gt gk gp _ <<<"$(peer_runs "$PEER_RUNS" "$WORK/peers_giflib" "$f")"
    printf '| giflib GifQuantizeBuffer (no dithering) | %s | - | - | - | %s | %s |\n' "$gt" "$(mib "$gk")" "$gp"
    magick "$f"
  fi
  if [ "$img" = distinct-12mp ] && [ "$OURS" = 1 ]; then
    echo
    echo "HMImage::getPalette (seconds, peak KiB, entries, processor seconds):"
    if [ -n "$BEFORE" ] && grep -qa -- '--palette' "$BEFORE"; then
      echo "before: $(runs "$RUNS" "$BEFORE" --palette "$f")"
    fi
    echo "ours: $(runs "$RUNS" "$BENCH" --palette "$f")"
  fi
  echo
  echo "Load average after: $(load)"
done
