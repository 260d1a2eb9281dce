#!/usr/bin/env python3
"""Loading-screen pictures (content/Screens/NAME.png): a 64 x 36 picture with a
vertical gradient between two colours, deterministic from its parameters.

    tools/screens.py SaveForest 20,28,22 6,9,8
"""
import struct
import sys
import zlib


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def picture(top, bottom, width=64, height=36):
    rows = b""
    for y in range(height):
        t = y / (height - 1)
        pixel = bytes(round(a + (b - a) * t) for a, b in zip(top, bottom))
        rows += b"\x00" + pixel * width
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__)
    name, top, bottom = argv[1], argv[2], argv[3]
    colour = lambda s: tuple(int(c) for c in s.split(","))
    with open(f"content/Screens/{name}.png", "wb") as f:
        f.write(picture(colour(top), colour(bottom)))


if __name__ == "__main__":
    main(sys.argv)
