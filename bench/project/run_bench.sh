#!/usr/bin/env bash
# Saves, loads and opens 12 MP projects (an escape-time float field and a
# photograph, each with 1024 entries) on one core (CORE, default 0), beside gzip -6 and
# gzip -dc of the same token stream, and prints a Markdown table: seconds and
# peak RSS of one fresh process per run. Needs a Release build.
#   bench/project/run_bench.sh
# The photograph is bench/quantization's (run that script once first), or
# any 4000x3000 PPM in HM_BENCH_PHOTO.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${BUILD:-$ROOT/build/release}
WORK=${WORK:-/tmp/hm-project-bench}
BENCH=$BUILD/bin/bench_project
PHOTO=${HM_BENCH_PHOTO:-/tmp/hm-quant-bench/elephants-12mp.ppm}
export CORE=${CORE:-0}
[ -x "$BENCH" ] || { echo "build bench_project first ($BENCH)"; exit 1; }
mkdir -p "$WORK"
export QT_QPA_PLATFORM=offscreen

# Seconds and peak RSS (MiB) of a command on $CORE; its output goes to $OUT.
measure() {
  /usr/bin/python3 - "$@" <<'PY'
import os, resource, subprocess, sys, time
out = open(os.environ.get("OUT", os.devnull), "wb")
t = time.monotonic()
subprocess.run(["taskset", "-c", os.environ["CORE"]] + sys.argv[1:], stdout=out, check=True)
t = time.monotonic() - t
print("%.2f s, %d MiB" % (t, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024))
PY
}
# Our own timing of the work alone (the document is built before it).
ours() { taskset -c "$CORE" "$BENCH" --single "$@" 2>/dev/null | awk '{printf "%.2f s, %d MiB", $1, $2 / 1024}'; }

docs=(field)
if [ -f "$PHOTO" ]; then docs+=("$PHOTO"); else echo "no photograph at $PHOTO" >&2; fi

echo "| document | stream MB | file MB | save | gzip -6 | load | gzip -dc | open in window |"
echo "|---|---|---|---|---|---|---|---|"
for doc in "${docs[@]}"; do
  name=$(basename "$doc" .ppm)
  "$BENCH" --single stream "$doc" "$WORK/$name.stream"
  save=$(ours save "$doc" "$WORK/$name.hmp")
  gz=$(OUT="$WORK/$name.gz" measure gzip -6 -c "$WORK/$name.stream")
  load=$(ours load "$WORK/$name.hmp")
  gunzip=$(measure gzip -dc "$WORK/$name.hmp")
  open=$(ours open "$WORK/$name.hmp")
  mb() { echo "scale=1; $(stat -c %s "$1") / 1000000" | bc; }
  echo "| $name | $(mb "$WORK/$name.stream") | $(mb "$WORK/$name.hmp") | $save | $gz | $load | $gunzip | $open |"
done
