#!/usr/bin/env python3
"""Generates the built-in palette database res/texts/db.txt.

Run from anywhere:  tools/make_palette_db.py [output file]
The output (res/texts/db.txt by default) is committed; a test reruns the tool
into the build folder and compares the two byte for byte, so edit the tool,
rerun it and commit both. It needs nothing beyond the Python standard library.

Every palette is computed here from a few parameters (cosine palettes,
piecewise gradients, hue sweeps, stripes, dark ramps, short and mid-tone
palettes), drawn from the tool's own small random generator with a fixed
seed, so the file is the same on every run and every machine.

The file: one palette per line, "name;RRGGBBRRGGBB...;" with lower-case hex
digits and CR LF line ends. A name is the group, optional sub-folders and the
palette's own name, joined by "/". The program, its database browser and the
image conversion presets rely on the groups, their order and counts, and on a
few fixed names; the tool checks all of that before it writes anything.
"""
import math
import os
import re
import sys

SEED = 0x48554544  # fixed: the committed file depends on it

# (group path, number of palettes), in file order.
GROUPS = [
    ("fractint", 135),
    ("gimp", 39),
    ("belmor", 294),
    ("tessal96", 24),
    ("plomber", 79),
    ("grunet/123maps", 21),
    ("grunet/blackmap", 8),
    ("grunet/jewelmap", 14),
    ("grunet/midtones", 40),
    ("grunet/shortmap", 8),
    ("grunet/specimap", 6),
    ("grunet/stripmap", 25),
]
TOTAL = 693
FULL_SIZE = 256
FULL_COUNT = 643
MIN_SIZE = 8
MAX_SIZE = 752
FIRST_NAME = "fractint/2"
FIXED_NAMES = ["fractint/2", "belmor/rainbow", "tessal96/game-boy"]

LINE = re.compile(r"^[^;]+;([0-9a-f]{6})+;$")


class Rng:
    """SplitMix64: small, fast and the same in every Python version."""

    MASK = (1 << 64) - 1

    def __init__(self, seed):
        self.state = seed & self.MASK

    def next64(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & self.MASK
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & self.MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & self.MASK
        return z ^ (z >> 31)

    def uniform(self, lo, hi):
        return lo + (hi - lo) * (self.next64() >> 11) / float(1 << 53)

    def randint(self, lo, hi):
        """An integer from lo to hi, both included."""
        return lo + self.next64() % (hi - lo + 1)

    def choice(self, items):
        return items[self.randint(0, len(items) - 1)]


# ---- colour helpers: channels are fractions 0..1 until they are written ----

def clamp01(x):
    return 0.0 if x < 0.0 else 1.0 if x > 1.0 else x


def to_byte(x):
    return int(clamp01(x) * 255.0 + 0.5)


def hsv(h, s, v):
    h = (h % 1.0) * 6.0
    i = int(h)
    f = h - i
    p, q, t = v * (1 - s), v * (1 - s * f), v * (1 - s * (1 - f))
    return [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i % 6]


def lerp(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def through_stops(stops, n):
    """n colours along straight segments between (position, colour) stops."""
    out = []
    for k in range(n):
        t = k / (n - 1) if n > 1 else 0.0
        j = 0
        while j < len(stops) - 2 and t > stops[j + 1][0]:
            j += 1
        (t0, c0), (t1, c1) = stops[j], stops[j + 1]
        out.append(lerp(c0, c1, 0.0 if t1 == t0 else clamp01((t - t0) / (t1 - t0))))
    return out


def random_stops(rng, count, colour):
    inner = sorted(rng.uniform(0.05, 0.95) for _ in range(count - 2))
    positions = [0.0] + inner + [1.0]
    return [(p, colour()) for p in positions]


# ---- the families: each takes the generator and a size, gives fractions ----

def cosine(rng, n):
    """a + b cos(2 pi (c t + d)) per channel."""
    a = [rng.uniform(0.3, 0.7) for _ in range(3)]
    b = [rng.uniform(0.2, 0.5) for _ in range(3)]
    c = [rng.choice([0.5, 1.0, 1.0, 1.5, 2.0, 3.0]) for _ in range(3)]
    d = [rng.uniform(0.0, 1.0) for _ in range(3)]
    return [tuple(a[i] + b[i] * math.cos(2 * math.pi * (c[i] * k / n + d[i]))
                  for i in range(3)) for k in range(n)]


def gradient(rng, n):
    stops = random_stops(rng, rng.randint(3, 7),
                         lambda: (rng.uniform(0, 1), rng.uniform(0, 1), rng.uniform(0, 1)))
    return through_stops(stops, n)


def sweep(rng, n, full=False):
    """Hue running round the circle, saturation and value swaying."""
    if full:
        return [hsv(k / n, 1.0, 1.0) for k in range(n)]
    h0 = rng.uniform(0, 1)
    turns = rng.choice([0.5, 1.0, 1.0, 2.0, 3.0]) * rng.choice([1, -1])
    s0, v0 = rng.uniform(0.5, 1.0), rng.uniform(0.6, 1.0)
    ds, dv = rng.uniform(0.0, 0.3), rng.uniform(0.0, 0.3)
    return [hsv(h0 + turns * k / n,
                clamp01(s0 - ds * (0.5 + 0.5 * math.cos(4 * math.pi * k / n))),
                clamp01(v0 - dv * (0.5 + 0.5 * math.sin(2 * math.pi * k / n))))
            for k in range(n)]


def stripes(rng, n):
    """Bands of a few colours, each band shading from light to dark."""
    bands = rng.choice([4, 8, 8, 16, 16, 32])
    colours = [hsv(rng.uniform(0, 1), rng.uniform(0.3, 1.0), rng.uniform(0.6, 1.0))
               for _ in range(rng.randint(2, 4))]
    shade = rng.uniform(0.3, 0.7)
    out = []
    for k in range(n):
        band = k * bands // n
        inside = (k * bands % n) / n
        base = colours[band % len(colours)]
        out.append(tuple(c * (1.0 - shade * inside) for c in base))
    return out


def dark_ramp(rng, n):
    """From black through deep colours, ending in one brighter highlight."""
    deep = lambda: hsv(rng.uniform(0, 1), rng.uniform(0.5, 1.0), rng.uniform(0.1, 0.35))
    stops = [(0.0, (0.0, 0.0, 0.0))]
    for p in sorted(rng.uniform(0.2, 0.8) for _ in range(rng.randint(1, 3))):
        stops.append((p, deep()))
    stops.append((1.0, hsv(rng.uniform(0, 1), rng.uniform(0.2, 0.8), rng.uniform(0.5, 0.8))))
    return through_stops(stops, n)


def jewel(rng, n):
    colour = lambda: hsv(rng.uniform(0, 1), rng.uniform(0.75, 1.0), rng.uniform(0.35, 0.8))
    return through_stops(random_stops(rng, rng.randint(3, 6), colour), n)


def midtone(rng, n):
    colour = lambda: hsv(rng.uniform(0, 1), rng.uniform(0.1, 0.6), rng.uniform(0.35, 0.7))
    return through_stops(random_stops(rng, rng.randint(3, 6), colour), n)


def short(rng, n):
    """A few colours: a ramp between two picked ends with a bent middle."""
    a = hsv(rng.uniform(0, 1), rng.uniform(0.3, 1.0), rng.uniform(0.05, 0.3))
    b = hsv(rng.uniform(0, 1), rng.uniform(0.1, 0.7), rng.uniform(0.75, 1.0))
    mid = hsv(rng.uniform(0, 1), rng.uniform(0.4, 1.0), rng.uniform(0.4, 0.8))
    return through_stops([(0.0, a), (rng.uniform(0.3, 0.7), mid), (1.0, b)], n)


def green_ramp(rng, n):
    """Dark olive to pale green, as a four-shade hand-held screen shows."""
    del rng
    return through_stops([(0.0, (0.06, 0.15, 0.07)), (0.5, (0.35, 0.52, 0.18)),
                          (1.0, (0.78, 0.86, 0.50))], n)


FAMILIES = {
    "cosine": cosine, "gradient": gradient, "sweep": sweep, "stripe": stripes,
    "dark": dark_ramp, "jewel": jewel, "midtone": midtone, "short": short,
}

# The sizes of the palettes that do not have 256 colours, per group.
GIMP_SIZES = [8, 10, 12, 16, 20, 24, 32, 40, 48, 56, 64, 80, 96, 100, 128, 160,
              192, 200, 240, 320]
TESSAL_SIZES = [8, 8, 9, 10, 12, 12, 14, 15, 16, 16, 20, 24, 27, 32, 48, 64]
PLOMBER_SIZES = [384, 400, 480, 512, 640, 752]
SHORT_SIZES = [8, 10, 12, 16, 18, 24, 32, 48]


def plan():
    """(group path, family, size, fixed name or None) for every line, in order."""
    rows = []

    def add(group, family, size, name=None):
        rows.append((group, family, size, name))

    add("fractint", "cosine", 256, "2")
    for k in range(134):
        add("fractint", ["cosine", "cosine", "gradient", "sweep"][k % 4], 256)
    for k in range(39):
        size = GIMP_SIZES[k // 2] if k % 2 == 0 else 256
        add("gimp", "gradient", size)
    add("belmor", "sweep", 256, "rainbow")
    for k in range(293):
        add("belmor", ["cosine", "sweep", "cosine", "gradient"][k % 4], 256)
    add("tessal96", "short", 8, "game-boy")
    for k in range(23):
        add("tessal96", "short" if k < 15 else "cosine", TESSAL_SIZES[k + 1] if k < 15 else 256)
    for k in range(79):
        size = PLOMBER_SIZES[k // 13] if k % 13 == 6 else 256
        add("plomber", "gradient", size)
    sub = {"123maps": "gradient", "blackmap": "dark", "jewelmap": "jewel", "midtones": "midtone",
           "specimap": "sweep", "stripmap": "stripe"}
    for group, count in GROUPS[5:]:
        folder = group.split("/")[1]
        for k in range(count):
            if folder == "shortmap":
                add(group, "short", SHORT_SIZES[k])
            else:
                add(group, sub[folder], 256)
    return rows


def build():
    rng = Rng(SEED)
    serials = {}
    lines = []
    for group, family, size, fixed in plan():
        if fixed == "game-boy":
            colours = green_ramp(rng, size)
        elif fixed == "rainbow":
            colours = sweep(rng, size, full=True)
        else:
            colours = FAMILIES[family](rng, size)
        if fixed is None:
            key = (group, family)
            serials[key] = serials.get(key, 0) + 1
            fixed = "%s-%03d" % (family, serials[key])
        text = "".join("%02x%02x%02x" % tuple(to_byte(c) for c in colour) for colour in colours)
        lines.append("%s/%s;%s;" % (group, fixed, text))
    return lines


def check(lines):
    """Every promise the program makes about the file; raises on the first miss."""
    def need(condition, what):
        if not condition:
            raise SystemExit("make_palette_db: %s" % what)

    need(len(lines) == TOTAL, "%d palettes, not %d" % (len(lines), TOTAL))
    for line in lines:
        need(LINE.match(line), "malformed line %r" % line[:40])
    names = [line.split(";")[0] for line in lines]
    sizes = [len(line.split(";")[1]) // 6 for line in lines]
    need(len(set(names)) == len(names), "names are not unique")
    position = 0
    for group, count in GROUPS:
        part = names[position:position + count]
        need(all(n.startswith(group + "/") and "/" not in n[len(group) + 1:] for n in part),
             "group %s is not %d contiguous palettes" % (group, count))
        position += count
    need(sum(1 for s in sizes if s == FULL_SIZE) == FULL_COUNT,
         "%d palettes of %d colours" % (sizes.count(FULL_SIZE), FULL_SIZE))
    need(min(sizes) == MIN_SIZE and max(sizes) == MAX_SIZE,
         "sizes %d to %d" % (min(sizes), max(sizes)))
    need(names[0] == FIRST_NAME and sizes[0] == FULL_SIZE, "first palette %s" % names[0])
    need(all(n in names for n in FIXED_NAMES), "a fixed name is missing")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "res", "texts", "db.txt")
    lines = build()
    check(lines)
    folder = os.path.dirname(out)
    if folder:
        os.makedirs(folder, exist_ok=True)
    with open(out, "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("ascii"))


if __name__ == "__main__":
    main()
