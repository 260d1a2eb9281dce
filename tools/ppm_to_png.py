#!/usr/bin/env python3
"""Converts a binary PPM (as the game's screenshot writes it) to PNG, optionally halved.
    python3 tools/ppm_to_png.py in.ppm out.png [--half]
"""
import struct
import sys
import zlib


def read_ppm(path):
    data = open(path, "rb").read()
    parts, pos = [], 0
    while len(parts) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        parts.append(data[pos:end])
        pos = end
    pos += 1
    w, h = int(parts[1]), int(parts[2])
    return w, h, data[pos:pos + w * h * 3]


def half(w, h, px):
    out = bytearray()
    for y in range(0, h - 1, 2):
        for x in range(0, w - 1, 2):
            for c in range(3):
                s = sum(px[((y + dy) * w + x + dx) * 3 + c] for dy in (0, 1) for dx in (0, 1))
                out.append(s // 4)
    return w // 2, h // 2, bytes(out)


def write_png(path, w, h, px):
    raw = b"".join(b"\x00" + px[y * w * 3:(y + 1) * w * 3] for y in range(h))

    def chunk(kind, body):
        c = kind + body
        return struct.pack(">I", len(body)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    w, h, px = read_ppm(sys.argv[1])
    if "--half" in sys.argv:
        w, h, px = half(w, h, px)
    write_png(sys.argv[2], w, h, px)


if __name__ == "__main__":
    main()
