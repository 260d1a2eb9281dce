#!/usr/bin/env python3
"""The sketch of the study's two dials that hangs above them in Chapter4: old paper,
two dials drawn in ink with their pointers down (where they must stand), and two
strokes under the right one (it counts two turns forward). Deterministic from its seed;
standard library only. Writes content/textures/dial_sketch.png.

    python3 tools/pictures/dial_sketch.py [--seed N] [--out PATH]
"""
import argparse
import math
import os
import random
import struct
import zlib

W, H = 192, 112


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def sketch(seed):
    rnd = random.Random(seed)
    strokes = []  # (ax, ay, bx, by, width) in pixels, y down
    circles = []  # (cx, cy, r, width)
    for cx in (50, 142):
        cy, r = 48, 33
        circles.append((cx, cy, r, 1.6))
        for k in range(4):  # the four positions' ticks
            a = k * math.pi / 2
            strokes.append((cx + math.sin(a) * (r - 7), cy - math.cos(a) * (r - 7),
                            cx + math.sin(a) * (r - 1), cy - math.cos(a) * (r - 1), 1.3))
        strokes.append((cx, cy - 5, cx, cy + r - 10, 2.6))  # the pointer, down
        strokes.append((cx - 5, cy + r - 16, cx, cy + r - 9, 2.0))
        strokes.append((cx + 5, cy + r - 16, cx, cy + r - 9, 2.0))
    for x in (136, 148):  # two turns for the right one
        strokes.append((x + rnd.uniform(-1, 1), 90, x + rnd.uniform(-1, 1), 104, 2.2))
    noise = [[rnd.random() for _ in range(W)] for _ in range(H)]
    rows = []
    for y in range(H):
        row = []
        for x in range(W):
            edge = min(x, y, W - 1 - x, H - 1 - y) / 14.0
            paper = 0.78 + 0.08 * noise[y][x] - 0.25 * max(0.0, 1.0 - edge)
            ink = 0.0
            for ax, ay, bx, by, w in strokes:
                d = segment_distance(x, y, ax, ay, bx, by)
                ink = max(ink, max(0.0, 1.0 - d / w))
            for cx, cy, r, w in circles:
                d = abs(math.hypot(x - cx, y - cy) - r)
                ink = max(ink, max(0.0, 1.0 - d / w))
            v = paper * (1.0 - 0.85 * ink)
            row += [round(255 * v * 0.98), round(255 * v * 0.9), round(255 * v * 0.72)]
        rows.append(row)
    return png(W, H, rows)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--seed", type=int, default=11)
    ap.add_argument("--out", default=os.path.join(here, "..", "..", "content", "textures",
                                                  "dial_sketch.png"))
    args = ap.parse_args()
    with open(args.out, "wb") as f:
        f.write(sketch(args.seed))


if __name__ == "__main__":
    main()
