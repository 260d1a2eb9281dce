#!/usr/bin/env python3
"""Writes the game's meshes as glTF 2.0 files (buffer embedded as a data: URI), and the
visual prefabs that put multi-part things together (content/prefabs/art/).

    python3 tools/gen_meshes.py            write every mesh into content/meshes/
    python3 tools/gen_meshes.py --check    fail if a committed mesh differs
    python3 tools/gen_meshes.py --list     print each mesh's size and triangle count
    python3 tools/gen_meshes.py NAME...    only those meshes

Deterministic: every random stream is seeded in the code (tools/art/), so the same code
gives byte-identical files. Conventions are in docs/art.md.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "art"))

import basic  # noqa: E402
import figures  # noqa: E402
import forest  # noqa: E402
import manor  # noqa: E402
import mansion  # noqa: E402
from gltf import gltf_text  # noqa: E402
from prefabs import PREFABS, prefab_text  # noqa: E402

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
OUT = os.path.join(CONTENT, "meshes")
GENERATOR = "dunmoor tools/gen_meshes.py"


def meshes():
    out = {}
    for module in (basic, forest, manor, mansion, figures):
        out.update(module.build())
    return out


def outputs(names, listing):
    """(path under content/, text) of every file the tool makes."""
    for name, mesh in sorted(meshes().items()):
        if names and name not in names:
            continue
        text, tris, (lo, hi) = gltf_text(name, mesh, GENERATOR)
        if listing:
            size = " x ".join("%.2f" % (hi[k] - lo[k]) for k in range(3))
            print("%-20s %6d triangles  %s m" % (name, tris, size))
        yield "meshes/%s.gltf" % name, text
    for name in sorted(PREFABS):
        if not names:
            yield "prefabs/art/%s.json" % name, prefab_text(name)


def main(argv):
    check = "--check" in argv
    listing = "--list" in argv
    names = [a for a in argv if not a.startswith("--")]
    bad = 0
    for rel, text in outputs(names, listing):
        path = os.path.join(CONTENT, rel)
        if check:
            try:
                with open(path, encoding="utf-8") as f:
                    same = f.read() == text
            except OSError:
                same = False
            if not same:
                print("%s: differs from what the tool makes" % rel, file=sys.stderr)
                bad += 1
        elif not listing:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
