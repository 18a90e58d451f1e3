#!/usr/bin/python3
# Pillow's quantisers (median cut, maximum coverage, fast octree and
# libimagequant) on one image: seconds for quantise + map (decoding
# excluded), peak RSS (KiB) and PSNR.  Usage: peers_pillow.py FILE METHOD DITHER
import resource, sys, time
import numpy as np
from PIL import Image

path, method, dither = sys.argv[1], int(sys.argv[2]), sys.argv[3] == "fs"
img = Image.open(path).convert("RGB")
img.load()
t0 = time.perf_counter()
out = img.quantize(colors=256, method=method,
                   dither=Image.Dither.FLOYDSTEINBERG if dither else Image.Dither.NONE)
out.load()
secs = time.perf_counter() - t0
rss = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
a = np.asarray(img, dtype=np.float64)
b = np.asarray(out.convert("RGB"), dtype=np.float64)
mse = ((a - b) ** 2).mean()
print("%.3f %d %.2f" % (secs, rss, 99.0 if mse == 0 else 10 * np.log10(255 * 255 / mse)))
