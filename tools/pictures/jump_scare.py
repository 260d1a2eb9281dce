#!/usr/bin/env python3
"""The jump-scare picture: a pale face with hollow eyes and an open mouth,
fading into darkness at its edges. Deterministic from its seed; standard
library only. Writes content/ui/player/jump_scare.png.

    python3 tools/pictures/jump_scare.py [--seed N] [--size PX] [--out PATH]
"""
import argparse
import math
import random
import struct
import zlib


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def ellipse(x, y, cx, cy, rx, ry):
    """Below 1 inside the ellipse, 1 on its edge."""
    return math.hypot((x - cx) / rx, (y - cy) / ry)


def face(size, seed):
    rnd = random.Random(seed)
    grain = [[rnd.random() for _ in range(size)] for _ in range(size)]
    rows = []
    for j in range(size):
        row = []
        for i in range(size):
            x, y = i / size, j / size
            head = ellipse(x, y, 0.5, 0.5, 0.30, 0.40)
            light = max(0.0, 1.0 - head) ** 0.6  # pale in the middle, dark at the rim
            hollow = min(ellipse(x, y, 0.38, 0.42, 0.07, 0.09), ellipse(x, y, 0.62, 0.42, 0.07, 0.09),
                         ellipse(x, y, 0.5, 0.70, 0.09, 0.12))
            if hollow < 1:
                light *= 0.15 * hollow
            v = light * (0.85 + 0.15 * grain[j][i])
            r, g, b = int(210 * v + 10), int(200 * v + 8), int(190 * v + 8)
            alpha = int(255 * min(1.0, max(0.0, 1.6 - head)))
            row += [r, g, b, alpha]
        rows.append(row)
    return rows


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--seed", type=int, default=13)
    p.add_argument("--size", type=int, default=128)
    p.add_argument("--out", default="content/ui/player/jump_scare.png")
    a = p.parse_args()
    with open(a.out, "wb") as f:
        f.write(png(a.size, a.size, face(a.size, a.seed)))


if __name__ == "__main__":
    main()
