#!/usr/bin/python3
"""Writes expectations.txt: what reading each file of the shared real-data
folder must give. The readers here are written from the file formats, apart
from the library's code, so that the test compares two readings.

Usage: make_expectations.py REALDATA_DIR > expectations.txt

One line per file, fields separated by tabs:
  path  format  ok     count  hash  first-colour  last-colour
  path  format  error  caption  message (the path stands as {F})
hash is FNV-1a 64 over the colours as 16-digit hex (r, g, b, a with four
digits each), then "\nname=" and the name, "\ncomment=" and the comment or
"(none)".
"""
import os
import sys

WS = b" \t\n\r\x0b"


def fnv(text):
    h = 0xcbf29ce484222325
    for b in text:
        h ^= b
        h = (h * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return h


class Fail(Exception):
    def __init__(self, caption, message):
        super().__init__(caption + ": " + message)
        self.caption = caption
        self.message = message


def lines_of(data):
    # Lines end at a line feed; trailing control characters are cut off.
    parts = data.split(b"\n")
    if parts and parts[-1] == b"":
        parts.pop()
    out = []
    for p in parts:
        while p and p[-1] < 32:
            p = p[:-1]
        out.append(p)
    return out


def tokens(line):
    out, cur = [], b""
    for c in line:
        if c <= 32:
            if cur:
                out.append(cur)
            cur = b""
        else:
            cur += bytes([c])
    if cur:
        out.append(cur)
    return out


def parse_int(tok):
    if not tok:
        raise ValueError
    neg = tok[:1] == b"-"
    body = tok[1:] if tok[:1] in (b"+", b"-") else tok
    v = 0
    for c in body:
        if not 48 <= c <= 57:
            raise ValueError
        v = (v * 10 + c - 48) & 0xFFFFFFFF
    if v >= 0x80000000:
        v -= 0x100000000
    if neg:
        v = -v
        v = ((v + 0x80000000) & 0xFFFFFFFF) - 0x80000000
    return v


def clamp(v):
    return 0 if v < 0 else 255 if v > 255 else v


def trim(b):
    return b.strip(WS)


def read_gimp(data):
    cap = "Error on parsing GIMP palette"
    ls = lines_of(data)
    first = ls[0] if ls else b""
    if first[:12] != b"GIMP Palette":
        raise Fail(cap, "Found mismatching header '" + first[:12].decode("latin-1") + "' in\n'{F}'.")
    colors, name = [], None
    for line in ls[1:]:
        if line[:1] == b"#":
            continue
        low = line.lower()
        if low.startswith(b"name:"):
            name = trim(line[line.index(b":") + 1:])
            continue
        if low.startswith(b"columns:"):
            continue
        t = tokens(line)
        if len(t) < 3:
            raise Fail(cap, "Broken entry (missing components) found in\n'{F}'.")
        try:
            r, g, b = (parse_int(x) for x in t[:3])
        except ValueError:
            raise Fail(cap, "Invalid number found in\n'{F}'.")
        colors.append((clamp(r) << 8, clamp(g) << 8, clamp(b) << 8, 65535))
    return colors, name, None


def read_fractint(data):
    colors, comment = [], None
    for line in lines_of(data):
        if b"#" in line:
            line = line[:line.index(b"#")]
        t = tokens(line)
        if len(t) < 3:
            continue
        try:
            r, g, b = (parse_int(x) for x in t[:3])
        except ValueError:
            raise Fail("Error on parsing Fractint palette",
                       "A component in a RGB-triplet is not numeric in\n'{F}'.")
        colors.append((clamp(r) << 8, clamp(g) << 8, clamp(b) << 8, 65535))
        if len(t) > 3:
            comment = (comment or b"") + b"".join(b" " + x for x in t[3:])
    return colors, None, comment


def read_aco(data):
    cap = "Error on parsing Photoshop palette"
    pos = [0]

    def word():
        if pos[0] + 2 > len(data):
            raise Fail(cap, "Palette file\n'{F}'\nends before all of its colours were read.")
        v = data[pos[0]] << 8 | data[pos[0] + 1]
        pos[0] += 2
        return v

    version, n = word(), word()
    colors = []
    for _ in range(n):
        space = word()
        if space != 0:
            raise Fail(cap, "Palette file\n'{F}'\nuses an unsupported encoding.\n"
                            "Only RGB-palettes are supported.")
        w, x, y, _z = word(), word(), word(), word()
        if version == 2:
            word()
            for _ in range(word()):
                word()
        colors.append((w, x, y, 65535))
    return colors, None, None


def read_riff(data):
    def fail(text):
        return Fail("Error on parsing Microsoft palette", text + " \n'{F}'.")

    if data[0:4] != b"RIFF":
        raise fail("False header in")
    if len(data) < 8:
        raise fail("Mismatching length in")
    if data[8:12] != b"PAL ":
        raise fail("First entry is not a palette in")
    if data[12:16] != b"data":
        raise fail("False data chunk in")
    if len(data) < 22:
        raise fail("Mismatching length in")
    chunk = int.from_bytes(data[16:20], "little")
    version = int.from_bytes(data[20:22], "little")
    if version != 0x300:
        raise fail("Unsupported palette version in")
    if len(data) < 24:
        raise fail("Mismatching length in")
    n = int.from_bytes(data[22:24], "little", signed=True)
    if chunk != 4 * n + 4:
        raise fail("Mismatching length in")
    if len(data) < 24 + 4 * max(n, 0):
        raise fail("Mismatching length in")
    colors = []
    for i in range(max(n, 0)):
        r, g, b = data[24 + 4 * i:27 + 4 * i]
        colors.append((r << 8, g << 8, b << 8, 65535))
    return colors, None, None


def lzw_indices(min_code_size, data, count):
    """Decodes GIF LZW data; returns up to count pixel indices."""
    clear = 1 << min_code_size
    end = clear + 1
    size = min_code_size + 1
    table = [bytes([i]) for i in range(clear)] + [b"", b""]
    out = bytearray()
    prev = None
    bitpos = 0
    nbits = len(data) * 8
    while bitpos + size <= nbits and len(out) < count:
        code = 0
        for k in range(size):
            bit = (data[(bitpos + k) >> 3] >> ((bitpos + k) & 7)) & 1
            code |= bit << k
        bitpos += size
        if code == clear:
            table = table[:clear + 2]
            size = min_code_size + 1
            prev = None
            continue
        if code == end:
            break
        if prev is None:
            if code >= len(table):
                break
            entry = table[code]
        elif code < len(table):
            entry = table[code]
            table.append(prev + entry[:1])
        elif code == len(table):
            entry = prev + prev[:1]
            table.append(entry)
        else:
            break
        out += entry
        prev = entry
        if len(table) == (1 << size) and size < 12:
            size += 1
    return out[:count]


def read_gif(data):
    """The first image's colour table as libgd reports it: entries up to the
    highest index a pixel of that image uses (the table's own size does not
    count; missing entries are black). A file without any colour table gets
    black and white."""
    cap = "Error on parsing GIF image"
    bad = Fail(cap, "Could not read file\n'{F}'.")
    if len(data) < 13 or data[:6] not in (b"GIF87a", b"GIF89a"):
        raise bad
    flags = data[10]
    pos = 13
    gct = None
    if flags & 0x80:
        size = 3 << ((flags & 7) + 1)
        gct = data[pos:pos + size]
        pos += size
    while True:
        if pos >= len(data):
            raise bad
        c = data[pos]
        pos += 1
        if c == 0x3B:
            raise bad
        if c == 0x21:
            pos += 1
            while pos < len(data) and data[pos]:
                pos += data[pos] + 1
            pos += 1
            continue
        if c != 0x2C:
            continue
        break
    if pos + 9 > len(data):
        raise bad
    w = int.from_bytes(data[pos + 4:pos + 6], "little")
    h = int.from_bytes(data[pos + 6:pos + 8], "little")
    iflags = data[pos + 8]
    pos += 9
    table = gct
    if iflags & 0x80:
        size = 3 << ((iflags & 7) + 1)
        table = data[pos:pos + size]
        pos += size
    if w == 0 or h == 0:
        raise bad
    if table is None:
        # Without any colour table libgd takes black and white.
        table = b"\0\0\0\xff\xff\xff"
    min_code = data[pos]
    pos += 1
    sub = bytearray()
    while pos < len(data) and data[pos]:
        sub += data[pos + 1:pos + 1 + data[pos]]
        pos += data[pos] + 1
    idx = lzw_indices(min_code, bytes(sub), w * h)
    used = max(idx) + 1 if idx else 0
    colors = []
    for i in range(used):
        rgb = table[3 * i:3 * i + 3] if 3 * i + 3 <= len(table) else b"\0\0\0"
        colors.append((rgb[0] << 8, rgb[1] << 8, rgb[2] << 8, 65535))
    return colors, None, None


READERS = {"gpl": ("gimp", read_gimp), "map": ("fractint", read_fractint), "aco": ("aco", read_aco),
           "riff": ("pal", read_riff), "jasc": ("pal", read_riff), "negative": ("pal", read_riff),
           "gif": ("gif", read_gif)}


def main(root):
    for dirpath, _dirs, files in sorted(os.walk(root)):
        rel_dir = os.path.relpath(dirpath, root)
        top = rel_dir.split(os.sep)[0]
        if top not in READERS:
            continue
        fmt, reader = READERS[top]
        for f in sorted(files):
            rel = os.path.join(rel_dir, f)
            data = open(os.path.join(root, rel), "rb").read()
            stem = f.split(".")[0].encode("latin-1", "surrogateescape")
            try:
                colors, name, comment = reader(data)
            except Fail as e:
                print("\t".join([rel, fmt, "error", e.caption, e.message.replace("\n", "\\n")]))
                continue
            if name is None:
                name = stem
            text = "".join("%04x%04x%04x%04x" % c for c in colors).encode()
            text += b"\nname=" + name + b"\ncomment=" + (comment if comment is not None else b"(none)")
            first = "%04x%04x%04x%04x" % colors[0] if colors else "-"
            last = "%04x%04x%04x%04x" % colors[-1] if colors else "-"
            print("\t".join([rel, fmt, "ok", str(len(colors)), "%016x" % fnv(text), first, last]))


if __name__ == "__main__":
    main(sys.argv[1])
