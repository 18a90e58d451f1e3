#!/usr/bin/env python3
"""Paints the 16x16 icons of the dialog settings bar and the help window.

Run from the project root:  tools/make_icons.py [output folder]
The output (res/images/*.png by default) is committed; rerun the tool after
changing a drawing. It needs nothing beyond the Python standard library:
each icon is a list of simple shapes, sampled 4x4 per pixel for smooth edges
and written as an RGBA PNG.
"""
import math
import os
import struct
import sys
import zlib

SIZE = 16
SS = 4  # samples per pixel along each axis


# ---- shapes: each answers whether a point (in pixel units) lies inside ----

def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def ring(cx, cy, r_out, r_in, start=0.0, end=360.0):
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if not r_in <= d <= r_out:
            return False
        a = math.degrees(math.atan2(-(y - cy), x - cx)) % 360.0
        return start <= a <= end if start <= end else (a >= start or a <= end)
    return inside


def line(x0, y0, x1, y1, width):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        px, py = x0 + t * dx, y0 + t * dy
        return math.hypot(x - px, y - py) <= width / 2.0
    return inside


def polygon(*points):
    def inside(x, y):
        result = False
        n = len(points)
        for i in range(n):
            xa, ya = points[i]
            xb, yb = points[(i + 1) % n]
            if (ya > y) != (yb > y):
                xc = xa + (y - ya) * (xb - xa) / (yb - ya)
                if x < xc:
                    result = not result
        return result
    return inside


# ---- colours ----

def rgb(hexcode, alpha=255):
    v = int(hexcode, 16)
    return ((v >> 16) & 255, (v >> 8) & 255, v & 255, alpha)


OUTLINE = rgb("2e3440")
DB_SIDE = rgb("7d93b2")
DB_TOP = rgb("b8c7dc")
GREEN = rgb("2f9e44")
RED = rgb("d9480f")
BLUE = rgb("1c7ed6")
YELLOW = rgb("f2c14e")
PAPER = rgb("f8f9fa")


def database():
    """A small storage drum on the left, leaving room for a sign."""
    return [
        (rect(0.5, 3.0, 10.5, 13.0), OUTLINE),
        (ellipse(5.5, 13.0, 5.0, 2.0), OUTLINE),
        (ellipse(5.5, 3.0, 5.0, 2.0), OUTLINE),
        (rect(1.5, 3.0, 9.5, 13.0), DB_SIDE),
        (ellipse(5.5, 13.0, 4.0, 1.2), DB_SIDE),
        (ellipse(5.5, 3.0, 4.0, 1.2), DB_TOP),
        (line(1.8, 8.0, 9.2, 8.0, 0.6), OUTLINE),
    ]


def plus(cx, cy, colour):
    return [
        (rect(cx - 3.0, cy - 1.2, cx + 3.0, cy + 1.2), colour),
        (rect(cx - 1.2, cy - 3.0, cx + 1.2, cy + 3.0), colour),
    ]


def cross(cx, cy, colour):
    return [
        (line(cx - 2.6, cy - 2.6, cx + 2.6, cy + 2.6, 2.2), colour),
        (line(cx - 2.6, cy + 2.6, cx + 2.6, cy - 2.6, 2.2), colour),
    ]


def pencil():
    return [
        (line(8.0, 15.0, 15.0, 8.0, 3.4), OUTLINE),
        (line(8.6, 14.4, 14.4, 8.6, 2.0), YELLOW),
        (polygon((6.5, 15.5), (7.2, 12.6), (9.4, 14.8)), OUTLINE),
    ]


def circular_arrow(cx, cy, r, colour):
    return [
        (ring(cx, cy, r, r - 1.8, 120.0, 30.0), colour),
        (polygon((cx + r + 1.6, cy - 1.6), (cx + r - 3.4, cy - 1.6),
                 (cx + r - 0.9, cy + 1.8)), colour),
    ]


def folder():
    return [
        (polygon((0.5, 3.0), (6.0, 3.0), (7.5, 4.5), (15.5, 4.5), (15.5, 14.0),
                 (0.5, 14.0)), OUTLINE),
        (polygon((1.5, 4.0), (5.6, 4.0), (7.1, 5.5), (14.5, 5.5), (14.5, 13.0),
                 (1.5, 13.0)), rgb("d9a520")),
        (polygon((1.5, 13.0), (3.5, 7.5), (15.5, 7.5), (14.0, 13.0)), OUTLINE),
        (polygon((2.6, 12.3), (4.2, 8.4), (14.3, 8.4), (13.2, 12.3)), YELLOW),
    ]


def floppy():
    return [
        (polygon((1.0, 1.0), (13.0, 1.0), (15.0, 3.0), (15.0, 15.0), (1.0, 15.0)),
         OUTLINE),
        (polygon((2.0, 2.0), (12.6, 2.0), (14.0, 3.4), (14.0, 14.0), (2.0, 14.0)),
         BLUE),
        (rect(4.0, 2.0, 12.0, 6.5), PAPER),
        (rect(9.0, 2.8, 11.0, 5.7), OUTLINE),
        (rect(3.5, 9.0, 12.5, 14.0), PAPER),
        (line(5.0, 11.0, 11.0, 11.0, 0.7), DB_SIDE),
    ]


def house():
    return [
        (polygon((8.0, 0.8), (15.6, 8.0), (13.5, 8.0), (13.5, 15.0), (2.5, 15.0),
                 (2.5, 8.0), (0.4, 8.0)), OUTLINE),
        (polygon((8.0, 2.3), (13.6, 7.6), (12.5, 7.6), (12.5, 14.0), (3.5, 14.0),
                 (3.5, 7.6), (2.4, 7.6)), PAPER),
        (polygon((8.0, 2.3), (13.6, 7.6), (2.4, 7.6)), RED),
        (rect(6.5, 9.5, 9.5, 14.0), rgb("8d6e63")),
    ]


def arrow(direction):
    pts = [(1.0, 8.0), (8.0, 1.5), (8.0, 5.0), (15.0, 5.0), (15.0, 11.0),
           (8.0, 11.0), (8.0, 14.5)]
    inner = [(2.6, 8.0), (7.0, 3.9), (7.0, 6.0), (14.0, 6.0), (14.0, 10.0),
             (7.0, 10.0), (7.0, 12.1)]
    if direction > 0:
        pts = [(16.0 - x, y) for x, y in pts]
        inner = [(16.0 - x, y) for x, y in inner]
    return [(polygon(*pts), OUTLINE), (polygon(*inner), GREEN)]


def magnifier():
    return [
        (line(9.5, 9.5, 14.8, 14.8, 3.4), OUTLINE),
        (ellipse(6.5, 6.5, 5.8, 5.8), OUTLINE),
        (ellipse(6.5, 6.5, 4.3, 4.3), rgb("d0ebff")),
        (ellipse(5.2, 5.2, 1.4, 1.4), rgb("ffffff")),
    ]


ICONS = {
    "db_save16x16.png": database() + plus(12.0, 12.0, GREEN),
    "db_remove16x16.png": database() + cross(12.0, 12.0, RED),
    "db_rename16x16.png": database() + pencil(),
    "db_reload16x16.png": database() + circular_arrow(11.5, 11.0, 4.4, BLUE),
    "open16x16.png": folder(),
    "save16x16.png": floppy(),
    "nav_home16x16.png": house(),
    "nav_back16x16.png": arrow(-1),
    "nav_fore16x16.png": arrow(+1),
    "magnify16x16.png": magnifier(),
}


def paint(shapes):
    """Averages SS x SS samples per pixel; the last shape hit wins a sample."""
    pixels = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    x = px + (sx + 0.5) / SS
                    y = py + (sy + 0.5) / SS
                    colour = None
                    for inside, c in shapes:
                        if inside(x, y):
                            colour = c
                    if colour is not None:
                        a = colour[3] / 255.0
                        for i in range(3):
                            acc[i] += colour[i] * a
                        acc[3] += a
            n = SS * SS
            alpha = acc[3] / n
            if alpha > 0:
                row.append(tuple(int(round(acc[i] / acc[3])) for i in range(3))
                           + (int(round(alpha * 255)),))
            else:
                row.append((0, 0, 0, 0))
        pixels.append(row)
    return pixels


def write_png(path, pixels):
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in pixels)

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join("res", "images")
    os.makedirs(out, exist_ok=True)
    for name, shapes in ICONS.items():
        write_png(os.path.join(out, name), paint(shapes))


if __name__ == "__main__":
    main()
