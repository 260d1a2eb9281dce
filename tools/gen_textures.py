#!/usr/bin/env python3
"""Writes the surface textures of the game (PNG, 128 x 128, tiling) from seeded noise.

Deterministic: the same seeds give byte-identical files.
    python3 tools/gen_textures.py          # writes content/textures/*.png
"""
import math
import os
import random
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "textures")
SIZE = 128


def png(path, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    head = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def value_noise(seed, cells):
    """Tiling value noise in 0..1 with `cells` lattice cells per side."""
    rnd = random.Random(seed)
    grid = [[rnd.random() for _ in range(cells)] for _ in range(cells)]

    def at(x, y):
        fx, fy = x * cells / SIZE, y * cells / SIZE
        x0, y0 = int(fx) % cells, int(fy) % cells
        x1, y1 = (x0 + 1) % cells, (y0 + 1) % cells
        tx, ty = fx - int(fx), fy - int(fy)
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        a = grid[y0][x0] + (grid[y0][x1] - grid[y0][x0]) * tx
        b = grid[y1][x0] + (grid[y1][x1] - grid[y1][x0]) * tx
        return a + (b - a) * ty
    return at


def fractal(seed, octaves=4, base=4):
    layers = [value_noise(seed + i, base << i) for i in range(octaves)]

    def at(x, y):
        total, amp, norm = 0.0, 1.0, 0.0
        for layer in layers:
            total += layer(x, y) * amp
            norm += amp
            amp *= 0.5
        return total / norm
    return at


def texture(name, seed, colour, shade, bump=2.5):
    """The colour texture and, from the same shading read as height, its normal map
    (tangent space, +Z out of the surface), both tiling."""
    n = fractal(seed)
    height = [[shade(n, x, y) for x in range(SIZE)] for y in range(SIZE)]
    rows, normals = [], []
    for y in range(SIZE):
        row, nrow = [], []
        for x in range(SIZE):
            v = height[y][x]
            row += [max(0, min(255, int(c * v * 255))) for c in colour]
            dx = height[y][(x + 1) % SIZE] - height[y][(x - 1) % SIZE]
            dy = height[(y + 1) % SIZE][x] - height[(y - 1) % SIZE][x]
            nx, ny, nz = -dx * bump, dy * bump, 1.0
            ln = math.sqrt(nx * nx + ny * ny + nz * nz)
            nrow += [int((c / ln * 0.5 + 0.5) * 255) for c in (nx, ny, nz)]
        rows.append(row)
        normals.append(nrow)
    png(os.path.join(OUT, name + ".png"), rows)
    png(os.path.join(OUT, name + "_n.png"), normals)


def main():
    os.makedirs(OUT, exist_ok=True)
    texture("stone", 11, (0.62, 0.60, 0.56), lambda n, x, y: 0.55 + 0.6 * n(x, y)
            - (0.25 if (y % 32 < 2 or (x + (y // 32) * 16) % 64 < 2) else 0))
    texture("bark", 23, (0.42, 0.31, 0.22),
            lambda n, x, y: 0.5 + 0.5 * n(x, y) * (0.7 + 0.3 * math.sin(x * 0.7 + 6 * n(x, y))))
    # Planks a quarter of the texture wide, with fine grain along them and dark seams.
    texture("wood", 37, (0.46, 0.34, 0.24),
            lambda n, x, y: (0.62 + 0.12 * math.sin(x * 1.9 + 14 * n(x, y)) + 0.3 * n(x, y)
                             + 0.08 * ((x // 32) % 2)) * (0.45 if x % 32 < 1 else 1.0))
    texture("wallpaper", 41, (0.48, 0.40, 0.36), lambda n, x, y: 0.65 + 0.3 * n(x, y)
            + (0.12 if (x % 32) in (15, 16) or ((x + y) % 32 == 0 and (x % 32) < 14) else 0))
    texture("ground", 53, (0.30, 0.32, 0.22), lambda n, x, y: 0.4 + 0.8 * n(x, y) ** 1.5)
    texture("needles", 67, (0.16, 0.26, 0.17), lambda n, x, y: 0.45 + 0.7 * n(x, y))


if __name__ == "__main__":
    main()
