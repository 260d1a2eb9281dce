#!/usr/bin/env python3
"""Writes the surface textures of the game (PNG, tiling) from seeded noise, each with its
normal map (tangent space, +Z out of the surface) from the same recipe's height.

    python3 tools/gen_textures.py          write content/textures/*.png
    python3 tools/gen_textures.py --check  fail if a committed texture differs
    python3 tools/gen_textures.py NAME...  only those textures

Deterministic: the same seeds give byte-identical files. The recipes are in
tools/art/surfaces.py; docs/art.md lists them.
"""
import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "art"))

from surfaces import RECIPES  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "textures")


def png_bytes(size, rows, channels=3):
    raw = b"".join(b"\x00" + bytes(row) for row in rows)

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    head = struct.pack(">IIBBBBB", size, size, 8, 2 if channels == 3 else 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def render(size, recipe, bump):
    """recipe(x, y) -> (r, g, b, height), all about 0..1, on a size x size tiling grid."""
    cells = [[recipe(x, y) for x in range(size)] for y in range(size)]
    rows, normals = [], []
    for y in range(size):
        row, nrow = [], []
        for x in range(size):
            c = cells[y][x]
            row += [max(0, min(255, int(v * 255))) for v in c[:3]]
            dx = cells[y][(x + 1) % size][3] - cells[y][(x - 1) % size][3]
            dy = cells[(y + 1) % size][x][3] - cells[(y - 1) % size][x][3]
            nx, ny, nz = -dx * bump, dy * bump, 1.0
            ln = math.sqrt(nx * nx + ny * ny + nz * nz)
            nrow += [int((v / ln * 0.5 + 0.5) * 255) for v in (nx, ny, nz)]
        rows.append(row)
        normals.append(nrow)
    return png_bytes(size, rows), png_bytes(size, normals)


def main(argv):
    check = "--check" in argv
    names = [a for a in argv if not a.startswith("--")]
    bad = 0
    for name, size, bump, make in RECIPES:
        if names and name not in names:
            continue
        colour, normal = render(size, make(size), bump)
        for file, data in ((name + ".png", colour), (name + "_n.png", normal)):
            path = os.path.join(OUT, file)
            if check:
                try:
                    with open(path, "rb") as f:
                        same = f.read() == data
                except OSError:
                    same = False
                if not same:
                    print("textures/%s: differs from what the tool makes" % file,
                          file=sys.stderr)
                    bad += 1
                continue
            os.makedirs(OUT, exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
