#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/.

Every file is made here from scratch: seeds (seed-*) are small valid files of
each format, regression inputs (regress-*) are the small hostile files that
once cost memory or time or lost data. A file that begins with b"HMPAD" and a
4-byte little-endian size stands for the rest followed by zero bytes up to
that size (see FuzzSupport.h), so endless lines and endless stray bytes stay
small here. Run it again after changing it; the output is always the same.
"""

import gzip
import os
import shutil
import struct
import sys
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def padded(start, total):
    return b"HMPAD" + struct.pack("<I", total) + start


def le16(v):
    return struct.pack("<H", v)


def gif(width, height, lzw, stray=b"", colors=((0x10, 0x20, 0x30), (0x40, 0x50, 0x60))):
    """A GIF of one image with a global colour table and the given LZW bytes."""
    bits = max(1, (len(colors) - 1).bit_length())
    table = b"".join(bytes(c) for c in colors) + b"\0" * (3 * (2**bits - len(colors)))
    data = b""
    for i in range(0, len(lzw), 255):
        chunk = lzw[i:i + 255]
        data += bytes([len(chunk)]) + chunk
    return (b"GIF89a" + le16(width) + le16(height) + bytes([0x80 | (bits - 1), 0, 0]) + table
            + stray + b"," + le16(0) + le16(0) + le16(width) + le16(height) + b"\0"
            + bytes([max(2, bits)]) + data + b"\0;")


def lzw_pixels(count):
    """LZW codes (2-bit code size) for `count` pixels of index 0 and 1 in turn,
    with a clear code before every pixel, so the code width stays 3 bits."""
    codes = []
    for i in range(count):
        codes += [4, i % 2]
    codes.append(5)
    value, nbits, out = 0, 0, bytearray()
    for c in codes:
        value |= c << nbits
        nbits += 3
        while nbits >= 8:
            out.append(value & 0xFF)
            value >>= 8
            nbits -= 8
    if nbits:
        out.append(value & 0xFF)
    return bytes(out)


def npy(shape, descr="<f8", fortran=False, body=None):
    header = "{'descr': '%s', 'fortran_order': %s, 'shape': (%s), }" % (
        descr, "True" if fortran else "False", "".join("%d, " % s for s in shape))
    total = 10 + len(header) + 1
    header += " " * ((64 - total % 64) % 64) + "\n"
    count = 1
    for s in shape:
        count *= s
    if body is None:
        body = b"".join(struct.pack("<d", i * 0.5) for i in range(count))
    return b"\x93NUMPY\x01\x00" + le16(len(header)) + header.encode() + body


def zip_member(name, data, deflate, stated=None, compressed_data=None):
    if compressed_data is None:
        if deflate:
            c = zlib.compressobj(9, zlib.DEFLATED, -15)
            compressed_data = c.compress(data) + c.flush()
        else:
            compressed_data = data
    size = len(data) if stated is None else stated
    crc = zlib.crc32(data) & 0xFFFFFFFF
    local = (b"PK\x03\x04" + le16(20) + le16(0) + le16(8 if deflate else 0) + le16(0) + le16(0)
             + struct.pack("<III", crc, len(compressed_data), size) + le16(len(name)) + le16(0)
             + name.encode() + compressed_data)
    return local


def npz(members):
    body = b"".join(members)
    return body + b"PK\x01\x02" + b"\0" * 42 + b"PK\x05\x06" + b"\0" * 18


def aco(colors, version=1):
    out = le16(version)[::-1] + struct.pack(">H", len(colors))
    for r, g, b in colors:
        out += struct.pack(">HHHHH", 0, r, g, b, 0)
        if version == 2:
            out += struct.pack(">HH", 0, 2) + "ab".encode("utf-16-be")
    return out


def riff(colors):
    data = struct.pack("<HH", 0x300, len(colors)) + b"".join(bytes(c) + b"\0" for c in colors)
    return b"RIFF" + struct.pack("<I", 4 + 8 + len(data)) + b"PAL data" + struct.pack(
        "<I", len(data)) + data


def gz(data):
    return gzip.compress(data, mtime=0)


def token(text):
    return text + b"\0"


def be32(v):
    return struct.pack(">i", v)


def project(entries=(), count=None, hints=(b"", b"", b""), image=b"\0", selection=(),
            selection_count=None, entry_bytes=None):
    """The token stream of a project: the settings, a palette of the given
    (r, g, b, a) entries (or the count and raw entry bytes given), its hints,
    the image section as given (b"\0": none) and the selection."""
    if entry_bytes is None:
        entry_bytes = b"".join(be32(c) for e in entries for c in e)
    out = (token(b"Huemill") + token(b"2.0.0") + token(b"settings") + be32(0) + be32(-1)
           + token(b"palette") + be32(len(entries) if count is None else count) + entry_bytes)
    out += b"".join(token(h) for h in hints) + token(b"/tmp/p.gpl") + b"\1\0" + be32(0x12ABFF)
    out += token(b"image") + image + token(b"selection")
    out += be32(len(selection) if selection_count is None else selection_count)
    return out + b"".join(be32(i) for i in selection)


def project_image(mode, width, height, pixels, interpolate=0):
    return (bytes([mode]) + be32(width) + be32(height) + bytes([interpolate]) + pixels
            + token(b"/tmp/p.png") + b"\1")


FOUR = [(i << 12, i << 13, 65535 - (i << 12), 65535) for i in range(4)]

TEXT = b"".join(b"line %d of the project\n" % (i * 7919 % 10007) for i in range(200))
LONG = (1 << 20) + 4096  # a line just beyond the reader's limit

CORPORA = {
    "palette_gimp": {
        "seed-plain.gpl": b"GIMP Palette\nName: Sunset\nColumns: 4\n#\n255   0   0\tRed\n"
                          b"  0 128 255\tBlue\n",
        "seed-crlf.gpl": b"GIMP Palette\r\nName: x\r\n# comment\r\n1 2 3\r\n",
        "seed-range.gpl": b"GIMP Palette\n-5 300 7 out of range\n",
        "seed-broken.gpl": b"GIMP Palette\n1 2\n",
        "regress-endless-line.gpl": padded(b"GIMP Palette\n1 2 3\n", LONG),
        "regress-endless-header.gpl": padded(b"", LONG),
        "regress-hostile-name.gpl": b"GIMP Palette\nName: </style><script>alert(1)</script>"
                                    b"\"];x=[\n#\n1 2 3\n",
    },
    "palette_fractint": {
        "seed-plain.map": b"  0   0   0 Deep Blue\n255 128  64\n# comment\n1 2 3 # end\n",
        "seed-bad.map": b"1 2 x\n",
        "regress-endless-line.map": padded(b"", LONG),
        "regress-endless-second-line.map": padded(b"1 2 3\n", LONG),
    },
    "palette_hextext": {
        "seed-plain.hextxt": b"ff8000\n00FF7f # comment\n",
        "seed-bad.hextxt": b"ff80\n",
        "regress-endless-line.hextxt": padded(b"ff0000\n", LONG),
    },
    "palette_hex": {
        "seed-plain.hex": b"ff8000000000ffffff\n",
        "seed-short.hex": b"ff800\n",
        "regress-endless-line.hex": padded(b"ff0000", LONG),
    },
    "palette_adobe": {
        "seed-v1.aco": aco([(65535, 0, 0), (0, 32768, 1)]),
        "seed-v2.aco": aco([(1, 2, 3)], version=2),
        "seed-lying-count.aco": b"\x00\x01\xff\xff" + b"\0" * 10,
    },
    "palette_microsoft": {
        "seed-plain.pal": riff([(255, 0, 0), (0, 128, 255)]),
        "seed-empty.pal": riff([]),
        "seed-lying-count.pal": b"RIFF\xff\xff\xff\xffPAL data\x00\x00\x02\x00"
                                b"\x00\x03\xff\x7f\x01\x02\x03\x00",
    },
    "palette_gif": {
        "seed-tiny.gif": gif(2, 2, lzw_pixels(4)),
        "seed-16-colours.gif": gif(4, 4, lzw_pixels(16), colors=[(i, i, i) for i in range(16)]),
        # Backed by its bytes, but above the image limit of 2^27 pixels.
        "regress-declared-size.gif": gif(16385, 8192, b"\x44" * 12400),
        "regress-stray-bytes.gif": gif(2, 2, lzw_pixels(4), stray=b"\0" * 5000),
        "regress-zero-bytes.gif": padded(b"", 1 << 20),
    },
    "line_reader": {
        "seed-lines.txt": b"a\r\nb\n\nc",
        "seed-long.txt": b"x" * 3000 + b"\ny\n",
        "regress-endless-line.txt": padded(b"a\n", LONG),
    },
    "strings": {
        "seed-number": b"-2147483648",
        "seed-wildcard": b"[a-c]?*.gpl\0bx.gpl",
        "seed-template": b".pal_%n_%i%%\0</style>",
        "seed-tokens": b"a,,b,\r\n  255\t0  0 Gr\xc3\xbcn  ",
        "seed-hex": b"fF",
    },
    "command_line": {
        "seed-convert": b"-i\0a.gpl,b.map\0-t\0hex\0-rv",
        "seed-long-options": b"--css.name=.x%n\0--columns\x0012\0--print-files",
        "seed-bad": b"--columns\0abc\0-x\0--\0-",
    },
    "gzip": {
        "seed-text.gz": gz(TEXT),
        "seed-plain.txt": TEXT[:200],
        "regress-bad-crc.gz": gz(TEXT)[:-8] + b"\xde\xad\xbe\xef" + gz(TEXT)[-4:],
        "regress-flipped-byte.gz": (lambda g: g[:40] + bytes([g[40] ^ 0x55]) + g[41:])(gz(TEXT)),
        "seed-truncated.gz": gz(TEXT)[:-20],
    },
    "image_npy": {
        "seed-2x3.npy": npy((2, 3)),
        "seed-fortran.npy": npy((3, 2), fortran=True),
        "seed-lying-shape.npy": npy((100000, 100000), body=b""),
    },
    "image_npz": {
        "seed-stored.npz": npz([zip_member("a.npy", npy((2, 2)), False)]),
        "seed-deflated.npz": npz([zip_member("img.npy", npy((4, 3)), True),
                                  zip_member("b.npy", npy((5,)), True)]),
        # 16 KB of member data stating 1032 times that: it ends after a few
        # bytes and must be refused before 16 MB are set aside.
        "regress-lying-size.npz": npz([zip_member(
            "a.npy", npy((2, 2)), True, stated=16384 * 1032,
            compressed_data=(lambda c: c.compress(npy((2, 2))) + c.flush())(
                zlib.compressobj(9, zlib.DEFLATED, -15)).ljust(16384, b"\0"))]),
    },
}
CORPORA["image_gif"] = dict(CORPORA["palette_gif"])
CORPORA["project"] = {
    "seed-no-image.hmp": gz(project(FOUR, hints=(b"Warm", b"warm", b"a comment"),
                                    selection=(0, 3))),
    "seed-plain-tokens.hmp": project(FOUR, selection=(1,)),
    "seed-8-bit.hmp": gz(project(FOUR, image=project_image(2, 5, 3, bytes(i % 4 for i in range(15))),
                                 selection=(0, 1, 2))),
    "seed-rgb.hmp": gz(project(image=project_image(1, 2, 1, b"\x33\x22\x11\x80\x66\x55\x44\xff"))),
    "seed-32-bit.hmp": gz(project(FOUR, image=project_image(3, 2, 1, b"\3\0\0\0\1\0\0\0"))),
    "seed-continuous.hmp": gz(project(FOUR, image=project_image(
        4, 2, 1, struct.pack("<ff", 1.0, 65535.0), interpolate=1))),
    "seed-truncated.hmp": gz(project(FOUR, selection=(0,)))[:-12],
    # Counts that only a few bytes of data follow: 4,000,000 and 10^8 palette
    # entries (62 KB and 1.55 MB of gzip when zero entries back them: a
    # palette of 375 MB, or the end of the program for want of memory), and
    # 2*10^7 selected indices; each is refused at its count.
    "regress-4000000-entries.hmp": gz(project(count=4000000, entry_bytes=bytes(64))),
    "regress-100000000-entries.hmp": gz(project(count=100000000, entry_bytes=bytes(64))),
    "regress-20000000-selected.hmp": gz(project(FOUR, selection=(0, 1, 2, 3),
                                                selection_count=20000000)),
    # One entry above the largest palette, backed by its zero entries and
    # the rest of a whole document (1 MB of tokens in 1 KB of gzip).
    "regress-65537-entries.hmp": gz(project(count=65537, entry_bytes=bytes(65537 * 16))),
    "regress-selection-above-palette.hmp": gz(project(FOUR, selection=(0, 1, 2, 3, 3))),
    "regress-index-outside-palette.hmp": gz(project(FOUR, selection=(4,))),
    # A comment above the former 1 MiB string limit: the program saved such
    # projects (a large palette of named entries) and then refused to open them.
    "regress-long-comment.hmp": gz(project(FOUR, hints=(b"Named", b"", b"n" * ((1 << 20) + 4096)))),
    # A comment of the longest text a project may hold, 64 MiB in 65,369 bytes
    # of gzip (under the 65,536 bytes fuzz/run.sh lets an input have): read a
    # byte at a time, it took 7 s in the sanitized fuzz build, close to the
    # fuzzer's 10 s per input, and past it on a loaded machine.
    "regress-64mib-comment.hmp": gz(project(FOUR, hints=(b"Named", b"", b"n" * (64 << 20)))),
}


def main():
    if os.path.isdir(ROOT):
        shutil.rmtree(ROOT)
    for target, files in sorted(CORPORA.items()):
        folder = os.path.join(ROOT, target)
        os.makedirs(folder)
        for name, data in sorted(files.items()):
            with open(os.path.join(folder, name), "wb") as out:
                out.write(data)
    total = sum(len(d) for files in CORPORA.values() for d in files.values())
    print("make-corpus: %d targets, %d files, %d bytes" % (
        len(CORPORA), sum(len(f) for f in CORPORA.values()), total))


if __name__ == "__main__":
    sys.exit(main())
