#!/usr/bin/python3
# Pillow's quantisers (median cut, maximum coverage, fast octree and
# libimagequant) on one image: seconds for quantise + map (decoding
# excluded), peak RSS (KiB), PSNR, the seconds of the dithered mapping alone
# (0 without "fs") and the processor seconds of quantise + map.  Usage: peers_pillow.py FILE METHOD none|fs
#
# Pillow 9.4's quantize(method=m, dither=FLOYDSTEINBERG) without a palette
# does not dither (its output equals dither=NONE's for methods 0 to 3), so the
# dithered run quantises, then maps the image onto that palette with
# Floyd-Steinberg (quantize(palette=...)), and fails when the dithered result
# equals the undithered one.
import resource, sys, time
import numpy as np
from PIL import Image

path, method, dither = sys.argv[1], int(sys.argv[2]), sys.argv[3] == "fs"
img = Image.open(path).convert("RGB")
img.load()
t0 = time.perf_counter()
c0 = time.process_time()
plain = img.quantize(colors=256, method=method, dither=Image.Dither.NONE)
plain.load()
t1 = time.perf_counter()
out = plain
if dither:
    out = img.quantize(palette=plain, dither=Image.Dither.FLOYDSTEINBERG)
    out.load()
t2 = time.perf_counter()
c2 = time.process_time()
rss = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
if dither and out.tobytes() == plain.tobytes():
    sys.exit("Pillow method %d: the dithered output equals the undithered one" % method)
a = np.asarray(img, dtype=np.float64)
b = np.asarray(out.convert("RGB"), dtype=np.float64)
mse = ((a - b) ** 2).mean()
print("%.3f %d %.2f %.3f %.3f" % (t2 - t0, rss,
      99.0 if mse == 0 else 10 * np.log10(255 * 255 / mse), t2 - t1, c2 - c0))
