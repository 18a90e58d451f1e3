#!/usr/bin/env python3
"""Reads and writes Huemill project files with the standard library only,
written from the layout table alone, so the program's files are checked by a
second reader.

  hmp_reader.py dump FILE            prints every field as JSON
  hmp_reader.py write FILE COMMENT   writes a small project (an 8-bit 2x2
                                     image, three entries) whose palette
                                     comment is COMMENT bytes of 'c'
"""
import gzip
import json
import struct
import sys


class Reader:
    def __init__(self, data):
        self.data = data
        self.at = 0

    def take(self, n):
        if self.at + n > len(self.data):
            raise ValueError("data ends at %d, %d bytes wanted" % (self.at, n))
        chunk = self.data[self.at:self.at + n]
        self.at += n
        return chunk

    def string(self):
        end = self.data.index(b"\0", self.at)
        text = self.data[self.at:end]
        self.at = end + 1
        return text.decode("utf-8")

    def int(self):
        return struct.unpack(">i", self.take(4))[0]

    def byte(self):
        return self.take(1)[0]

    def expect(self, token):
        found = self.string()
        if found != token:
            raise ValueError("expected %r, found %r" % (token, found))


def parse(data):
    r = Reader(data)
    out = {}
    r.expect("Huemill")
    out["version"] = r.string()
    r.expect("settings")
    out["unused"] = r.int()
    out["db_index"] = r.int()
    r.expect("palette")
    n = r.int()
    out["palette"] = [[r.int() for _ in range(4)] for _ in range(n)]
    out["name"] = r.string()
    out["file"] = r.string()
    out["comment"] = r.string()
    out["palette_file"] = r.string()
    out["palette_modified"] = r.byte()
    out["fixed_size"] = r.byte()
    out["fill"] = r.int()
    r.expect("image")
    mode = r.byte()
    out["mode"] = mode
    if mode != 0:
        w, h = r.int(), r.int()
        out["width"], out["height"] = w, h
        out["interpolate"] = r.byte()
        if mode == 2:
            out["pixels"] = list(r.take(w * h))
        else:
            raw = r.take(4 * w * h)
            # B, G, R, A for RGB is the 32-bit value 0xAARRGGBB little-endian.
            fmt = "<%d%s" % (w * h, "f" if mode == 4 else "I")
            out["pixels"] = list(struct.unpack(fmt, raw))
        out["image_file"] = r.string()
        out["image_modified"] = r.byte()
    r.expect("selection")
    m = r.int()
    out["selection"] = [r.int() for _ in range(m)]
    out["trailing"] = len(data) - r.at
    return out


def s(text):
    return text.encode("utf-8") + b"\0"


def i(value):
    return struct.pack(">i", value)


def small_project(comment_length):
    body = s("Huemill") + s("2.0.0") + s("settings") + i(0) + i(-1)
    body += s("palette") + i(3)
    for entry in ([65280, 0, 0, 65535], [0, 65280, 0, 65535], [0, 0, 65280, 65535]):
        body += b"".join(i(v) for v in entry)
    body += s("Python") + s("python") + s("c" * comment_length) + s("/tmp/python.gpl")
    body += bytes([0, 1]) + i(0x00102030)
    body += s("image") + bytes([2]) + i(2) + i(2) + bytes([0]) + bytes([0, 1, 2, 1])
    body += s("/tmp/python.png") + bytes([0])
    body += s("selection") + i(2) + i(0) + i(2)
    return body


def main(argv):
    if len(argv) == 3 and argv[1] == "dump":
        with gzip.open(argv[2], "rb") as f:
            print(json.dumps(parse(f.read())))
        return 0
    if len(argv) == 4 and argv[1] == "write":
        with gzip.open(argv[2], "wb") as f:
            f.write(small_project(int(argv[3])))
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
