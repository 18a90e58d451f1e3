#!/usr/bin/python3
# Tone of the dithering kinds on the bench photographs: each photograph is
# quantised to 16 colours by our Wu (method 2) and mapped by nearest, by
# each of our dithering kinds and by Pillow's Floyd-Steinberg onto the same
# palette (a real remap: convert to P with that palette image). Printed per
# result, as a Markdown table: the PSNR after a 5 x 5 box blur of source and
# result (the tone the eye sees from a distance; the border where the box
# does not fit is left out) and the shift of the mean level against the
# source (all channels, 0..255).
#
#   dither_tone.py [--kinds 0,1,...] LABEL=BENCH_BINARY... -- IMAGE...
#
# Each LABEL=BENCH_BINARY is a bench_quantization build (its --map mode), so
# that two builds are compared in the same run. The images are PPM or PNG
# files; run_bench.sh prepares the photographs in /tmp/hm-quant-bench.
import os, subprocess, sys, tempfile
import numpy as np
from PIL import Image

NAMES = ["Nearest", "Floyd-Steinberg", "Burkes", "Jarvis, Judice & Ninke", "Stucki", "Sierra",
         "Two Row Sierra", "Sierra Lite", "Atkinson", "Bayer2", "Bayer3", "Bayer4", "Bayer8"]
COLORS, METHOD, BOX = 16, 2, 5


def box_blur(a):
    """Mean of each BOX x BOX window that fits in the image, per channel."""
    c = np.cumsum(np.cumsum(a, axis=0), axis=1)
    c = np.pad(c, ((1, 0), (1, 0), (0, 0)))
    s = c[BOX:, BOX:] - c[:-BOX, BOX:] - c[BOX:, :-BOX] + c[:-BOX, :-BOX]
    return s / (BOX * BOX)


def tone(source, blurred_source, result):
    b = box_blur(np.asarray(result, dtype=np.float64))
    mse = ((blurred_source - b) ** 2).mean()
    psnr = 99.0 if mse == 0 else 10 * np.log10(255.0 * 255.0 / mse)
    shift = np.asarray(result, dtype=np.float64).mean() - source.mean()
    return psnr, shift


def main(argv):
    kinds = [0, 1]
    if argv and argv[0] == "--kinds":
        kinds = [int(k) for k in argv[1].split(",")]
        argv = argv[2:]
    split = argv.index("--")
    builds = [b.split("=", 1) for b in argv[:split]]
    images = argv[split + 1:]
    print("| image | mapping | " + " | ".join("%s: PSNR dB (blurred) | %s: mean shift" % (l, l)
                                              for l, _ in builds) + " |")
    print("|---|---|" + "---|---|" * len(builds))
    with tempfile.TemporaryDirectory() as tmp:
        for path in images:
            src = Image.open(path).convert("RGB")
            source = np.asarray(src, dtype=np.float64)
            blurred = box_blur(source)
            rows = {}
            for label, binary in builds:
                for k in kinds:
                    out = os.path.join(tmp, "%s-%d.png" % (label, k))
                    pal = os.path.join(tmp, "%s-palette.png" % label)
                    subprocess.run([binary, "--map", path, str(METHOD), str(COLORS), str(k), out, pal],
                                   check=True)
                    rows.setdefault("ours: " + NAMES[k], []).append(tone(source, blurred, Image.open(out)))
                # Pillow's Floyd-Steinberg onto the palette this build made.
                entries = list(Image.open(pal).convert("RGB").getdata())
                palimg = Image.new("P", (1, 1))
                flat = [v for c in entries for v in c]
                palimg.putpalette(flat + flat[:3] * (256 - len(entries)))
                pil = src.quantize(palette=palimg, dither=Image.Dither.FLOYDSTEINBERG).convert("RGB")
                rows.setdefault("Pillow Floyd-Steinberg", []).append(tone(source, blurred, pil))
            name = os.path.basename(path)
            for mapping, values in rows.items():
                print("| %s | %s | " % (name, mapping)
                      + " | ".join("%.2f | %+.2f" % v for v in values) + " |")
            sys.stdout.flush()


if __name__ == "__main__":
    main(sys.argv[1:])
