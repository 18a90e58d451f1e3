#!/usr/bin/env python3
"""Paints the 16x16 icons of the main window, the dialog settings bar and the
help window, the program icon huemill.ico (16, 32 and 48 pixels) and the
96-pixel logo of the about box, huemill2_logo.png.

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


def cross(cx, cy, colour, half=2.6, width=2.2):
    return [
        (line(cx - half, cy - half, cx + half, cy + half, width), colour),
        (line(cx - half, cy + half, cx + half, cy - half, width), colour),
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


def page(colour=PAPER):
    """A sheet with a folded corner."""
    return [
        (polygon((2.5, 0.5), (10.5, 0.5), (13.5, 3.5), (13.5, 15.5), (2.5, 15.5)), OUTLINE),
        (polygon((3.5, 1.5), (10.0, 1.5), (12.5, 4.0), (12.5, 14.5), (3.5, 14.5)), colour),
        (polygon((10.0, 1.5), (12.5, 4.0), (10.0, 4.0)), DB_TOP),
    ]


def picture(x0=1.0, y0=2.0, x1=15.0, y1=14.0):
    """A framed landscape: sky, sun and a green hill."""
    return [
        (rect(x0, y0, x1, y1), OUTLINE),
        (rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1), rgb("a5d8ff")),
        (ellipse(x0 + 3.5, y0 + 3.5, 1.6, 1.6), YELLOW),
        (polygon((x0 + 1, y1 - 1), (x0 + 5, y0 + 5), (x0 + 8, y0 + 8),
                 (x1 - 4, y0 + 4), (x1 - 1, y0 + 7), (x1 - 1, y1 - 1)), GREEN),
    ]


def swatches():
    """Four colour cells: the palette."""
    return [
        (rect(1.0, 1.0, 15.0, 15.0), OUTLINE),
        (rect(2.0, 2.0, 7.8, 7.8), RED),
        (rect(8.2, 2.0, 14.0, 7.8), YELLOW),
        (rect(2.0, 8.2, 7.8, 14.0), GREEN),
        (rect(8.2, 8.2, 14.0, 14.0), BLUE),
    ]


def small(shapes, scale, dx, dy):
    """The same shapes drawn smaller and moved, for badges and corners."""
    return [((lambda f: lambda x, y: f((x - dx) / scale, (y - dy) / scale))(f), c)
            for f, c in shapes]


def saveas_badge():
    return [(ellipse(12.0, 12.0, 3.9, 3.9), OUTLINE), (ellipse(12.0, 12.0, 2.9, 2.9), PAPER),
            (rect(9.6, 11.3, 14.4, 12.7), OUTLINE), (rect(11.3, 9.6, 12.7, 14.4), OUTLINE)]


def open_badge():
    return small(folder(), 0.6, 6.4, 6.4)


def save_badge():
    return small(floppy(), 0.6, 6.4, 6.4)


def curved_arrow(direction, colour):
    """Undo (direction -1) turns left, redo (+1) turns right."""
    shapes = [
        (ring(8.5, 11.0, 6.5, 4.3, 0.0, 165.0), colour),
        (polygon((-0.2, 8.0), (7.4, 8.0), (3.2, 13.5)), colour),
    ]
    if direction > 0:
        shapes = [((lambda f: lambda x, y: f(16.0 - x, y))(f), c) for f, c in shapes]
    return shapes


def scissors():
    return [
        (line(4.0, 1.0, 10.5, 10.5, 1.6), OUTLINE),
        (line(12.0, 1.0, 5.5, 10.5, 1.6), OUTLINE),
        (ring(4.5, 12.5, 2.8, 1.5), RED),
        (ring(11.5, 12.5, 2.8, 1.5), RED),
    ]


def two_pages():
    return [
        (rect(1.0, 1.0, 10.0, 11.0), OUTLINE), (rect(2.0, 2.0, 9.0, 10.0), PAPER),
        (rect(6.0, 5.0, 15.0, 15.0), OUTLINE), (rect(7.0, 6.0, 14.0, 14.0), PAPER),
        (line(8.5, 8.5, 12.5, 8.5, 0.7), DB_SIDE), (line(8.5, 11.0, 12.5, 11.0, 0.7), DB_SIDE),
    ]


def clipboard():
    return [
        (rect(2.0, 2.0, 14.0, 15.5), OUTLINE), (rect(3.0, 3.0, 13.0, 14.5), rgb("c08a4a")),
        (rect(4.5, 5.0, 11.5, 13.5), PAPER), (rect(5.0, 0.8, 11.0, 4.2), OUTLINE),
        (rect(6.0, 1.8, 10.0, 3.4), DB_TOP),
        (line(6.0, 8.0, 10.0, 8.0, 0.7), DB_SIDE), (line(6.0, 10.5, 10.0, 10.5, 0.7), DB_SIDE),
    ]


def dice():
    return [
        (rect(9.0, 8.0, 15.5, 14.5), OUTLINE), (rect(9.8, 8.8, 14.7, 13.7), PAPER),
        (ellipse(10.9, 9.9, 0.8, 0.8), OUTLINE), (ellipse(12.25, 11.25, 0.8, 0.8), OUTLINE),
        (ellipse(13.6, 12.6, 0.8, 0.8), OUTLINE),
    ]


def small_arrow(direction):
    pts = [(8.5, 11.5), (12.0, 8.0), (12.0, 10.2), (15.5, 10.2), (15.5, 12.8),
           (12.0, 12.8), (12.0, 15.0)]
    if direction > 0:
        pts = [(24.0 - x, y) for x, y in pts]
    return [(polygon(*pts), GREEN)]


def magnifier_sign(sign):
    shapes = magnifier() + [(rect(4.0, 5.8, 9.0, 7.2), OUTLINE)]
    if sign > 0:
        shapes.append((rect(5.8, 4.0, 7.2, 9.0), OUTLINE))
    return shapes


def door():
    return [
        (rect(2.0, 1.0, 11.0, 15.0), OUTLINE), (rect(3.0, 2.0, 10.0, 14.0), rgb("8d6e63")),
        (ellipse(8.5, 8.0, 0.8, 0.8), YELLOW),
        (polygon((9.0, 6.8), (12.5, 6.8), (12.5, 4.5), (16.0, 8.0), (12.5, 11.5),
                 (12.5, 9.2), (9.0, 9.2)), GREEN),
    ]


def mirror(horizontal):
    """Two triangles facing each other across a dashed axis."""
    shapes = [
        (polygon((1.0, 2.0), (7.0, 8.0), (1.0, 14.0)), BLUE),
        (polygon((15.0, 2.0), (9.0, 8.0), (15.0, 14.0)), DB_TOP),
        (rect(7.5, 0.5, 8.5, 4.0), OUTLINE), (rect(7.5, 6.0, 8.5, 10.0), OUTLINE),
        (rect(7.5, 12.0, 8.5, 15.5), OUTLINE),
    ]
    if horizontal:  # the top row swaps with the bottom row
        shapes = [((lambda f: lambda x, y: f(y, x))(f), c) for f, c in shapes]
    return shapes


def rotate(direction):
    shapes = [(rect(5.0, 8.0, 11.0, 15.0), OUTLINE), (rect(6.0, 9.0, 10.0, 14.0), DB_TOP),
              (ring(8.0, 8.0, 6.5, 4.8, 20.0, 160.0), BLUE),
              (polygon((10.6, 5.0), (16.4, 5.0), (13.5, 9.8)), BLUE)]
    if direction < 0:
        shapes = [((lambda f: lambda x, y: f(16.0 - x, y))(f), c) for f, c in shapes]
    return shapes


def film():
    shapes = [(rect(0.5, 2.0, 15.5, 14.0), OUTLINE), (rect(3.0, 4.0, 13.0, 12.0), RED)]
    for i in range(4):
        x = 1.0 + i * 3.8
        shapes.append((rect(x, 2.6, x + 1.4, 3.4), PAPER))
        shapes.append((rect(x, 12.6, x + 1.4, 13.4), PAPER))
    shapes.append((rect(3.0, 4.0, 6.3, 12.0), YELLOW))
    shapes.append((rect(9.7, 4.0, 13.0, 12.0), BLUE))
    return shapes


def help_sign():
    return [
        (ellipse(8.0, 8.0, 7.5, 7.5), BLUE), (ring(8.0, 6.0, 3.2, 1.7, 320.0, 200.0), PAPER),
        (rect(7.2, 7.5, 8.8, 10.5), PAPER), (ellipse(8.0, 12.6, 1.1, 1.1), PAPER),
    ]


def record():
    return [(ellipse(8.0, 8.0, 6.5, 6.5), OUTLINE), (ellipse(8.0, 8.0, 5.5, 5.5), RED)]


def empty():
    return [(rect(1.0, 1.0, 15.0, 15.0), OUTLINE), (rect(2.0, 2.0, 14.0, 14.0), PAPER)]


def program_icon():
    """A palette board with four colour blobs."""
    return [
        (ellipse(8.0, 8.5, 7.6, 6.8), OUTLINE),
        (ellipse(8.0, 8.5, 6.6, 5.8), rgb("e3c08d")),
        (ellipse(11.2, 11.0, 1.6, 1.4), OUTLINE),
        (ellipse(4.8, 7.0, 1.6, 1.6), RED), (ellipse(8.0, 5.2, 1.6, 1.6), YELLOW),
        (ellipse(11.6, 7.0, 1.6, 1.6), BLUE), (ellipse(5.6, 11.0, 1.6, 1.6), GREEN),
    ]


ICONS = {
    # settings bar and help window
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
    # main window
    "new16x16.png": page() + plus(11.5, 11.5, GREEN),
    "saveas16x16.png": floppy() + saveas_badge(),
    "exit16x16.png": door(),
    "undo16x16.png": curved_arrow(-1, BLUE),
    "redo16x16.png": curved_arrow(+1, BLUE),
    "cut16x16.png": scissors(),
    "copy16x16.png": two_pages(),
    "paste16x16.png": clipboard(),
    "delete16x16.png": cross(8.0, 8.0, RED, 5.5, 3.0),
    "edit16x16.png": page() + pencil(),
    "db16x16.png": database(),
    "db_random16x16.png": database() + dice(),
    "db_prev16x16.png": database() + small_arrow(-1),
    "db_next16x16.png": database() + small_arrow(+1),
    "magnify_plus16x16.png": magnifier_sign(+1),
    "magnify_minus16x16.png": magnifier_sign(-1),
    "open_image16x16.png": picture() + open_badge(),
    "save_image16x16.png": picture() + save_badge(),
    "saveas_image16x16.png": picture() + saveas_badge(),
    "close_image16x16.png": picture() + cross(12.0, 12.0, RED),
    "open_palette16x16.png": swatches() + open_badge(),
    "save_palette16x16.png": swatches() + save_badge(),
    "saveas_palette16x16.png": swatches() + saveas_badge(),
    "empty16x16.png": empty(),
    "shape_mirror_horizontally16x16.png": mirror(True),
    "shape_mirror_vertically16x16.png": mirror(False),
    "shape_rotate_cw16x16.png": rotate(+1),
    "shape_rotate_ccw16x16.png": rotate(-1),
    "anim16x16.png": film(),
    "help16x16.png": help_sign(),
    "record16x16.png": record(),
}

# The program icon: one drawing at each size of the .ico file.
PROGRAM_ICON = ("huemill.ico", program_icon(), (16, 32, 48))

# The logo of the about box: the same drawing, larger.
LOGO = ("huemill2_logo.png", program_icon(), 96)


def paint(shapes, size=SIZE):
    """Averages SS x SS samples per pixel; the last shape hit wins a sample.
    Shapes are drawn on a 16-unit square scaled to `size` pixels."""
    unit = SIZE / size
    pixels = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    x = (px + (sx + 0.5) / SS) * unit
                    y = (py + (sy + 0.5) / SS) * unit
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


def png_bytes(pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in pixels)

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    return png


def write_png(path, pixels):
    with open(path, "wb") as f:
        f.write(png_bytes(pixels))


def dib_bytes(pixels):
    """One icon image as a bottom-up 32-bit BGRA bitmap with its AND mask,
    the form every .ico reader understands."""
    size = len(pixels)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b"".join(bytes((p[2], p[1], p[0], p[3])) for row in reversed(pixels) for p in row)
    mask_row = ((size + 31) // 32) * 4
    mask = b""
    for row in reversed(pixels):
        bits = bytearray(mask_row)
        for x, p in enumerate(row):
            if p[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    return header + colour + mask


def write_ico(path, shapes, sizes):
    images = [dib_bytes(paint(shapes, s)) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for s, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join("res", "images")
    os.makedirs(out, exist_ok=True)
    for name, shapes in ICONS.items():
        write_png(os.path.join(out, name), paint(shapes))
    name, shapes, sizes = PROGRAM_ICON
    write_ico(os.path.join(out, name), shapes, sizes)
    name, shapes, size = LOGO
    write_png(os.path.join(out, name), paint(shapes, size))


if __name__ == "__main__":
    main()
