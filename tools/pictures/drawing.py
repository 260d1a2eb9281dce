#!/usr/bin/env python3
"""The child's drawing pinned in the forest's hollow: pencil on yellowed paper, a
house, pines and the tall thin man standing beside a small figure. Deterministic
from its seed; standard library only. Writes content/ui/pictures/drawing_4.png.

    python3 tools/pictures/drawing.py [--seed N] [--out PATH]
"""
import argparse
import os
import random
import struct
import zlib

W, H = 270, 360


def png(rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


class Sheet:
    def __init__(self, rnd):
        self.rnd = rnd
        self.px = [[0.0] * W for _ in range(H)]  # pencil darkness 0..1

    def dot(self, x, y, d):
        for ox, oy in ((0, 0), (1, 0), (0, 1)):
            xi, yi = int(x) + ox, int(y) + oy
            if 0 <= xi < W and 0 <= yi < H:
                self.px[yi][xi] = min(1.0, self.px[yi][xi] + d * (1.0 if ox == oy == 0 else 0.4))

    def line(self, a, b, d=0.7, wobble=1.2):
        """A shaky pencil stroke from a to b (x, y from the top left)."""
        steps = int(max(abs(b[0] - a[0]), abs(b[1] - a[1])) * 1.5) + 1
        off = 0.0
        for i in range(steps + 1):
            t = i / steps
            off += self.rnd.uniform(-0.35, 0.35)
            off = max(-wobble, min(wobble, off))
            self.dot(a[0] + (b[0] - a[0]) * t + off, a[1] + (b[1] - a[1]) * t - off, d)

    def poly(self, pts, d=0.7, close=False):
        for p, q in zip(pts, pts[1:] + (pts[:1] if close else [])):
            self.line(p, q, d)

    def scribble(self, x0, y0, x1, y1, d=0.35, n=40):
        for _ in range(n):
            y = self.rnd.uniform(y0, y1)
            self.line((x0, y), (x1, y + self.rnd.uniform(-3, 3)), d, 0.8)


def draw(seed):
    rnd = random.Random(seed)
    s = Sheet(rnd)
    ground = 290
    s.line((8, ground), (262, ground + 6), 0.6)
    # The house with its dark windows.
    s.poly([(120, ground), (120, 200), (240, 200), (240, ground)], 0.8)
    s.poly([(112, 204), (180, 150), (248, 204)], 0.8)
    for wx in (135, 200):
        s.poly([(wx, 220), (wx + 22, 220), (wx + 22, 245), (wx, 245)], 0.8, close=True)
        s.scribble(wx + 1, 221, wx + 21, 244, 0.5, 14)
    s.poly([(170, ground), (170, 250), (192, 250), (192, ground)], 0.8)
    # Pines to the left.
    for px, top in ((22, 170), (52, 150), (84, 185)):
        s.poly([(px - 16, ground - 10), (px, top), (px + 16, ground - 10)], 0.55, close=True)
        s.line((px, ground - 10), (px, ground), 0.6)
    # The tall thin man: long legs, long arms down to his knees, no face.
    mx = 98
    s.line((mx, 120), (mx, 232), 0.95)
    s.line((mx, 232), (mx - 8, ground), 0.95)
    s.line((mx, 232), (mx + 8, ground), 0.95)
    s.line((mx, 138), (mx - 22, 228), 0.9)
    s.line((mx, 138), (mx + 20, 226), 0.9)
    s.poly([(mx - 9, 98), (mx + 9, 98), (mx + 9, 121), (mx - 9, 121)], 0.9, close=True)
    s.scribble(mx - 8, 99, mx + 8, 120, 0.6, 18)
    # The small figure holding his hand.
    cx = 128
    s.poly([(cx - 6, 246), (cx + 6, 246), (cx + 6, 258), (cx - 6, 258)], 0.7, close=True)
    s.line((cx, 258), (cx, 276), 0.7)
    s.line((cx, 276), (cx - 5, ground), 0.7)
    s.line((cx, 276), (cx + 5, ground), 0.7)
    s.line((cx, 262), (mx + 20, 226), 0.7)
    # A crossed-out sun, and the scribbled night sky.
    s.scribble(10, 10, 260, 60, 0.18, 70)
    return s


def render(s, rnd):
    rows = []
    for y in range(H):
        row = []
        for x in range(W):
            grain = rnd.uniform(-6, 6)
            edge = min(x, y, W - 1 - x, H - 1 - y)
            stain = 18 if edge < 10 else 0
            paper = (214 + grain - stain, 200 + grain - stain * 1.2, 160 + grain - stain * 1.6)
            d = s.px[y][x]
            pencil = (52, 50, 58)
            row += [max(0, min(255, round(p + (q - p) * d))) for p, q in zip(paper, pencil)]
        rows.append(row)
    return rows


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--seed", type=int, default=4)
    ap.add_argument("--out", default=os.path.join(here, "..", "..", "content", "ui", "pictures",
                                                  "drawing_4.png"))
    a = ap.parse_args()
    os.makedirs(os.path.dirname(a.out), exist_ok=True)
    with open(a.out, "wb") as f:
        f.write(png(render(draw(a.seed), random.Random(a.seed + 1))))


if __name__ == "__main__":
    main()
