#!/usr/bin/env bash
# Runs our quantisers and the peers on the same images, one fresh process per
# run (so peak RSS is that run's), single-threaded, and prints a Markdown
# table: seconds (quantise + map to 256 colours, decoding excluded) with
# Nearest and with Floyd-Steinberg (for ours also the mapping's part of it),
# peak RSS of the Nearest run, PSNR of the undithered result. Needs a Release build: BUILD=build/release by default.
#   bench/quantization/run_bench.sh [--gbench]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${BUILD:-$ROOT/build/release}
WORK=${WORK:-/tmp/hm-quant-bench}
BENCH=$BUILD/bin/bench_quantization
export OMP_NUM_THREADS=1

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
cc -O2 -o "$WORK/peers_giflib" "$ROOT/bench/quantization/peers_giflib.c" -lgif -lm

if [ "${1:-}" = "--gbench" ]; then
  HM_BENCH_IMAGES="$WORK/elephants-12mp.ppm:$WORK/garden-1mp.ppm" "$BENCH" --benchmark_min_time=0
  exit 0
fi

names=("median cut (0)" "popularity (1)" "Wu (2)" "distinct HSB (3)" "octree (4)" "NeuQuant (5)" "uniform (6)")
row() { # name, nearest output, fs output (ours add the mapping's own seconds)
  read -r t1 m1 p1 _ <<<"$2"; read -r t2 _ _ _ map2 <<<"$3"
  printf '| %s | %s | %s | %s | %d | %s |\n' "$1" "$t1" "$t2" "${map2:--}" $((m1 / 1024)) "$p1"
}
for img in elephants-12mp elephants-18mp garden-1mp synthetic-12mp; do
  f="$WORK/$img.ppm"
  echo; echo "### $img"; echo
  echo "| program | s, Nearest | s, Floyd-Steinberg | of which mapping | peak MiB | PSNR dB |"
  echo "|---|---|---|---|---|---|"
  for m in 0 1 2 3 4 5 6; do
    row "huemill ${names[$m]}" "$("$BENCH" --single "$f" $m 0)" "$("$BENCH" --single "$f" $m 1)"
  done
  row "libimagequant (Pillow)" "$(/usr/bin/python3 "$ROOT/bench/quantization/peers_pillow.py" "$f" 3 none)" \
      "$(/usr/bin/python3 "$ROOT/bench/quantization/peers_pillow.py" "$f" 3 fs)"
  row "Pillow median cut" "$(/usr/bin/python3 "$ROOT/bench/quantization/peers_pillow.py" "$f" 0 none)" \
      "$(/usr/bin/python3 "$ROOT/bench/quantization/peers_pillow.py" "$f" 0 fs)"
  row "Pillow max coverage" "$(/usr/bin/python3 "$ROOT/bench/quantization/peers_pillow.py" "$f" 1 none)" \
      "$(/usr/bin/python3 "$ROOT/bench/quantization/peers_pillow.py" "$f" 1 fs)"
  row "Pillow fast octree" "$(/usr/bin/python3 "$ROOT/bench/quantization/peers_pillow.py" "$f" 2 none)" \
      "$(/usr/bin/python3 "$ROOT/bench/quantization/peers_pillow.py" "$f" 2 fs)"
  g=$("$WORK/peers_giflib" "$f"); row "giflib GifQuantizeBuffer" "$g" "- 0 -"
  # ImageMagick: the whole command (decoding and writing included).
  for d in "+dither" "-dither FloydSteinberg"; do
    s=$( { /usr/bin/time -f "%e %M" convert -limit thread 1 "$f" $d -colors 256 "$WORK/im.ppm" ; } 2>&1 | tail -1)
    if [ "$d" = "+dither" ]; then
      im1=$s
      p=$(compare -metric PSNR "$f" "$WORK/im.ppm" null: 2>&1 || true)
    else im2=$s; fi
  done
  read -r it1 im1m <<<"$im1"; read -r it2 _ <<<"$im2"
  printf '| ImageMagick convert -colors 256 (incl. decode) | %s | %s | - | %d | %s |\n' "$it1" "$it2" $((im1m / 1024)) "$p"
done
