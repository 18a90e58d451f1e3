#!/usr/bin/python3
# Tone of the dithering kinds on the bench photographs: each photograph is
# quantised by our Wu (method 2) to each palette size asked for and mapped
# by nearest, by each of our dithering kinds and by Pillow's
# Floyd-Steinberg onto the same palette (a real remap: quantize with that
# palette image). Printed per result, as a Markdown table: the PSNR after a
# Gaussian blur (sigma 1, radius 4) of source and result (the tone the eye
# sees from a distance; the border where the kernel does not fit is left
# out), how far that lies above (+) or below (-) nearest mapping onto the
# same palette, the shift of each channel's mean (red, green, blue, 0..255)
# against the source, and the plain PSNR (no blur).
#
#   dither_tone.py [--kinds 0,1,...] [--colors 16,64] LABEL=BENCH_BINARY... -- IMAGE...
#
# Each LABEL=BENCH_BINARY is a bench_quantization build (its --map mode), so
# that two builds are compared in the same run. The images are PPM or PNG
# files; run_bench.sh prepares the photographs in /tmp/hm-quant-bench.
import os, subprocess, sys, tempfile
import numpy as np
from PIL import Image

NAMES = ["Nearest", "Floyd-Steinberg", "Burkes", "Jarvis, Judice & Ninke", "Stucki", "Sierra",
         "Two Row Sierra", "Sierra Lite", "Atkinson", "Bayer2", "Bayer3", "Bayer4", "Bayer8"]
METHOD, SIGMA, RADIUS = 2, 1.0, 4
TAPS = np.exp(-0.5 * (np.arange(-RADIUS, RADIUS + 1) / SIGMA) ** 2)
TAPS = (TAPS / TAPS.sum()).astype(np.float32)


def gaussian(a):
    """The Gaussian blur of each channel where the kernel fits in the image."""
    a = np.asarray(a, dtype=np.float32)
    n = 2 * RADIUS
    rows = sum(TAPS[i] * a[i:a.shape[0] - n + i] for i in range(n + 1))
    return sum(TAPS[i] * rows[:, i:a.shape[1] - n + i] for i in range(n + 1))


def psnr(mse):
    return 99.0 if mse == 0 else 10 * np.log10(255.0 * 255.0 / mse)


def tone(source, source_means, blurred_source, result):
    a = np.asarray(result, dtype=np.float32)
    mse = float(((blurred_source - gaussian(a)) ** 2).mean(dtype=np.float64))
    shifts = a.mean(axis=(0, 1), dtype=np.float64) - source_means
    plain = float(((source - a) ** 2).mean(dtype=np.float64))
    return psnr(mse), shifts, psnr(plain)


def main(argv):
    kinds, sizes = [0, 1, 2, 3, 4, 5, 6, 7, 8], [16]
    while argv and argv[0].startswith("--"):
        if argv[0] == "--kinds":
            kinds = [int(k) for k in argv[1].split(",")]
        elif argv[0] == "--colors":
            sizes = [int(c) for c in argv[1].split(",")]
        else:
            break
        argv = argv[2:]
    if 0 not in kinds:
        kinds = [0] + kinds
    split = argv.index("--")
    builds = [b.split("=", 1) for b in argv[:split]]
    images = argv[split + 1:]
    print("| image | colours | mapping | "
          + " | ".join("%s: tone dB | %s: against nearest | %s: mean shift R / G / B | %s: plain dB"
                       % (l, l, l, l) for l, _ in builds) + " |")
    print("|---|---|---|" + "---|---|---|---|" * len(builds))
    with tempfile.TemporaryDirectory() as tmp:
        for path in images:
            src = Image.open(path).convert("RGB")
            source = np.asarray(src, dtype=np.float32)
            means = source.mean(axis=(0, 1), dtype=np.float64)
            blurred = gaussian(source)
            name = os.path.basename(path)
            for colors in sizes:
                rows = {}
                for label, binary in builds:
                    results = {}
                    for k in kinds:
                        out = os.path.join(tmp, "%s-%d.png" % (label, k))
                        pal = os.path.join(tmp, "%s-palette.png" % label)
                        subprocess.run([binary, "--map", path, str(METHOD), str(colors), str(k),
                                        out, pal], check=True)
                        results[NAMES[k]] = tone(source, means, blurred, Image.open(out))
                    # Pillow's Floyd-Steinberg onto the palette this build made.
                    entries = list(Image.open(pal).convert("RGB").getdata())
                    palimg = Image.new("P", (1, 1))
                    flat = [v for c in entries for v in c]
                    palimg.putpalette(flat + flat[:3] * (256 - len(entries)))
                    pil = src.quantize(palette=palimg, dither=Image.Dither.FLOYDSTEINBERG)
                    results["Pillow Floyd-Steinberg"] = tone(source, means, blurred, pil.convert("RGB"))
                    nearest = results["Nearest"][0]
                    for mapping, (db, shifts, plain) in results.items():
                        rows.setdefault(mapping, []).append(
                            "%.2f | %+.2f | %s | %.2f" % (db, db - nearest,
                                                        " / ".join("%+.2f" % s for s in shifts),
                                                        plain))
                for mapping, values in rows.items():
                    print("| %s | %d | %s | %s |" % (name, colors, mapping, " | ".join(values)))
                sys.stdout.flush()


if __name__ == "__main__":
    main(sys.argv[1:])
