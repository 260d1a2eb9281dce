#!/usr/bin/env python3
"""Writes the game's meshes as glTF 2.0 files (buffer embedded as a data: URI).

Deterministic: the same parameters give byte-identical files. Run from anywhere:
    python3 tools/gen_meshes.py            # writes content/meshes/*.gltf
Each mesh is centred on its base or middle as noted; units are metres.
"""
import base64
import json
import math
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "meshes")


def write_gltf(name, verts, tris):
    """verts: list of (position, normal, uv); tris: flat index list."""
    pos = b"".join(struct.pack("<3f", *v[0]) for v in verts)
    nrm = b"".join(struct.pack("<3f", *v[1]) for v in verts)
    uv = b"".join(struct.pack("<2f", *v[2]) for v in verts)
    idx = b"".join(struct.pack("<I", i) for i in tris)
    data = pos + nrm + uv + idx
    lo = [min(v[0][k] for v in verts) for k in range(3)]
    hi = [max(v[0][k] for v in verts) for k in range(3)]
    n = len(verts)
    views, off = [], 0
    for blob in (pos, nrm, uv, idx):
        views.append({"buffer": 0, "byteOffset": off, "byteLength": len(blob)})
        off += len(blob)
    doc = {
        "asset": {"version": "2.0", "generator": "dunmoor tools/gen_meshes.py"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [{"mesh": 0, "name": name}],
        "meshes": [{"name": name, "primitives": [{
            "attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2}, "indices": 3}]}],
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": n, "type": "VEC3",
             "min": [round(x, 5) for x in lo], "max": [round(x, 5) for x in hi]},
            {"bufferView": 1, "componentType": 5126, "count": n, "type": "VEC3"},
            {"bufferView": 2, "componentType": 5126, "count": n, "type": "VEC2"},
            {"bufferView": 3, "componentType": 5125, "count": len(tris), "type": "SCALAR"},
        ],
        "bufferViews": views,
        "buffers": [{"byteLength": len(data), "uri": "data:application/octet-stream;base64,"
                     + base64.b64encode(data).decode("ascii")}],
    }
    with open(os.path.join(OUT, name + ".gltf"), "w") as f:
        json.dump(doc, f, indent=1, sort_keys=True)
        f.write("\n")


def box(sx=1.0, sy=1.0, sz=1.0, uv_scale=1.0):
    """A box of that size centred on the origin, one face per side (for flat shading)."""
    verts, tris = [], []
    faces = [((1, 0, 0), (0, 0, -1), (0, 1, 0)), ((-1, 0, 0), (0, 0, 1), (0, 1, 0)),
             ((0, 1, 0), (1, 0, 0), (0, 0, -1)), ((0, -1, 0), (1, 0, 0), (0, 0, 1)),
             ((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (-1, 0, 0), (0, 1, 0))]
    half = (sx / 2, sy / 2, sz / 2)
    for n, u, v in faces:
        base = len(verts)
        for a, b in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            p = tuple(half[k] * (n[k] + a * u[k] + b * v[k]) for k in range(3))
            du = abs(sum(half[k] * 2 * u[k] for k in range(3)))
            dv = abs(sum(half[k] * 2 * v[k] for k in range(3)))
            verts.append((p, n, ((a + 1) / 2 * du * uv_scale, (b + 1) / 2 * dv * uv_scale)))
        # Clockwise seen from outside in the left-handed world: (0, 2, 1), (0, 3, 2).
        tris += [base, base + 2, base + 1, base, base + 3, base + 2]
    return verts, tris


def cylinder(radius=0.5, height=1.0, segments=16, top_radius=None, caps=True):
    """Upright, base at y = 0. A top radius of 0 makes a cone."""
    top = radius if top_radius is None else top_radius
    verts, tris = [], []
    slope = (radius - top) / height
    for i in range(segments + 1):
        a = 2 * math.pi * i / segments
        c, s = math.cos(a), math.sin(a)
        ln = math.sqrt(1 + slope * slope)
        n = (c / ln, slope / ln, s / ln)
        verts.append(((radius * c, 0.0, radius * s), n, (i / segments, 0.0)))
        verts.append(((top * c, height, top * s), n, (i / segments, height)))
    for i in range(segments):
        b = 2 * i
        tris += [b, b + 1, b + 3, b, b + 3, b + 2]
    if caps:
        for y, r, ny in ((0.0, radius, -1.0), (height, top, 1.0)):
            if r <= 0:
                continue
            centre = len(verts)
            verts.append(((0.0, y, 0.0), (0.0, ny, 0.0), (0.5, 0.5)))
            for i in range(segments + 1):
                a = 2 * math.pi * i / segments
                verts.append(((r * math.cos(a), y, r * math.sin(a)), (0.0, ny, 0.0),
                              (0.5 + 0.5 * math.cos(a), 0.5 + 0.5 * math.sin(a))))
            for i in range(segments):
                p, q = centre + 1 + i, centre + 2 + i
                tris += [centre, q, p] if ny > 0 else [centre, p, q]
    return verts, tris


def merge(*parts):
    verts, tris = [], []
    for (v, t), (dx, dy, dz) in parts:
        base = len(verts)
        verts += [((p[0] + dx, p[1] + dy, p[2] + dz), n, uv) for p, n, uv in v]
        tris += [i + base for i in t]
    return verts, tris


def main():
    os.makedirs(OUT, exist_ok=True)
    write_gltf("cube", *box())
    write_gltf("trunk", *cylinder(0.25, 6.0, 10, top_radius=0.12))
    # A pine: trunk and three stacked cones.
    write_gltf("pine", *merge((cylinder(0.18, 2.0, 8), (0, 0, 0)),
                             (cylinder(1.6, 2.4, 12, top_radius=0.0), (0, 1.2, 0)),
                             (cylinder(1.25, 2.2, 12, top_radius=0.0), (0, 2.5, 0)),
                             (cylinder(0.85, 1.9, 12, top_radius=0.0), (0, 3.7, 0))))
    write_gltf("lamp", *merge((cylinder(0.05, 1.6, 8), (0, 0, 0)),
                             (cylinder(0.22, 0.3, 10, top_radius=0.08), (0, 1.6, 0))))
    write_gltf("frame", *box(1.0, 1.3, 0.08))
    # A fallen log lying along x, centred on the origin.
    v, t = cylinder(0.9, 10.2, 12)
    write_gltf("log", [((p[1] - 5.1, p[0], p[2]), (n[1], n[0], n[2]), uv) for p, n, uv in v], t)
    # Floors as thin plates whose texture repeats every few metres.
    write_gltf("ground_plate", *box(60.0, 0.1, 60.0, uv_scale=0.25))
    write_gltf("floor_plate", *box(30.0, 0.1, 40.0, uv_scale=0.5))


if __name__ == "__main__":
    main()
