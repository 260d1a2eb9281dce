#!/usr/bin/env python3
"""Writes the visual dressing of the chapters as prefabs: trees, ground plates,
lamps and light arrangements. Deterministic from the seeds below.
    python3 tools/gen_dressing.py        # writes content/prefabs/*Dressing.json
The forest's and the cellar's prefabs carry no colliders: their walkable geometry stays
in the scenes. The mansion's walls, floors and furniture are in its dressing, made
from its floor plan by tools/gen_mansion.py.
"""
import json
import math
import os
import random

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "prefabs")


def r3(v):
    return [round(x, 3) for x in v]


def mesh(name, mesh_path, material, position, rotation=(0, 0, 0), scale=(1, 1, 1), **extra):
    o = {"name": name, "position": r3(position),
         "components": [{"type": "MeshRenderer", "mesh": mesh_path, "material": material}]}
    if any(rotation):
        o["rotation"] = r3(rotation)
    if scale != (1, 1, 1):
        o["scale"] = r3(scale)
    o.update(extra)
    return o


def light(name, position, kind, colour, intensity, rng, angle=None, rotation=None):
    c = {"type": "Light", "lightType": kind, "color": r3(colour) + [1], "intensity": intensity,
         "range": rng}
    if angle:
        c["spotAngle"] = angle
    o = {"name": name, "position": r3(position), "components": [c]}
    if rotation:
        o["rotation"] = r3(rotation)
    return o


def write(name, root):
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump({"root": root}, f, indent=1)
        f.write("\n")


def forest():
    rnd = random.Random(3)
    trees = []
    # Pines in a ring between the clearing and the walls, none on the paths the
    # chapter's walk takes (the middle strip and the trunk and rocks).
    while len(trees) < 140:
        x, z = rnd.uniform(-29, 29), rnd.uniform(-29, 29)
        if abs(x) < 7 and -4 < z < 28:
            continue
        if math.hypot(x, z) < 6 or any(math.hypot(x - t[0], z - t[1]) < 2.2 for t in trees):
            continue
        trees.append((x, z))
    children = [mesh("GroundPlate", "meshes/ground_plate.gltf", "materials/Ground.json",
                     (0, -0.045, 0))]
    for i, (x, z) in enumerate(trees):
        s = rnd.uniform(0.8, 1.5)
        children.append(mesh("Pine%03d" % i, "meshes/pine.gltf", "materials/Needles.json",
                             (x, 0, z), (0, rnd.uniform(0, 360), 0), (s, s * rnd.uniform(0.9, 1.3), s)))
    for i in range(10):
        x, z = rnd.uniform(-26, 26), rnd.uniform(-26, 26)
        if abs(x) < 6:
            x += 12 if x >= 0 else -12
        children.append(mesh("DeadTrunk%02d" % i, "meshes/trunk.gltf", "materials/Bark.json",
                             (x, 0, z), (rnd.uniform(-8, 8), rnd.uniform(0, 360), rnd.uniform(-8, 8))))
    # Bark over the fallen trunk and stone over the rocks (their colliders are the scene's).
    children.append(mesh("FallenTrunkBark", "meshes/log.gltf", "materials/Bark.json",
                         (-4, 0.6, 8)))
    children.append(mesh("RockEastStone", "meshes/cube.gltf", "materials/Stone.json", (7, 1, 14),
                         (0, 12, 0), (3.05, 2.05, 3.05)))
    children.append(mesh("RockWestStone", "meshes/cube.gltf", "materials/Stone.json",
                         (-9, 1, 18), (0, -7, 0), (4.05, 2.05, 2.05)))
    # The moon behind the clouds: cold, faint, from high up.
    children.append(light("Moon", (0, 40, 0), "Directional", (0.55, 0.62, 0.8), 0.22, 100,
                          rotation=(52, 35, 0)))
    # The mansion's gate lamp at the end of the path, warm and far.
    children.append(mesh("GateLamp", "meshes/lamp.gltf", "materials/Brass.json", (2.5, 0, 27)))
    children.append(mesh("GateLampGlow", "meshes/cube.gltf", "materials/LampGlow.json",
                         (2.5, 1.75, 27), scale=(0.16, 0.22, 0.16)))
    children.append(light("GateLampLight", (2.5, 1.8, 26.6), "Point", (1.0, 0.7, 0.4), 2.2, 9))
    write("ForestDressing", {"name": "ForestDressing", "children": children})


def mansion():
    """The mansion comes from its floor plan (tools/gen_mansion.py)."""
    import gen_mansion
    gen_mansion.main([])


def cellar():
    """The cellar corridor of the last chapter: stone, two lamps, one of them failing."""
    children = [
        mesh("FloorStone", "meshes/floor_plate.gltf", "materials/Stone.json", (0, -0.045, 0),
             scale=(0.2, 1, 0.75)),
        mesh("WallLeftStone", "meshes/cube.gltf", "materials/Stone.json", (-3.02, 1.5, 0),
             scale=(0.06, 3, 30)),
        mesh("WallRightStone", "meshes/cube.gltf", "materials/Stone.json", (3.02, 1.5, 0),
             scale=(0.06, 3, 30)),
        mesh("CeilingStone", "meshes/cube.gltf", "materials/Stone.json", (0, 3.05, 0),
             scale=(6, 0.1, 30)),
        mesh("FarWallStone", "meshes/cube.gltf", "materials/Stone.json", (0, 1.5, 14.98),
             scale=(6, 3, 0.06)),
        light("LampNear", (-2.4, 2.4, -9), "Point", (1.0, 0.62, 0.34), 2.4, 7),
        mesh("LampNearGlow", "meshes/cube.gltf", "materials/LampGlow.json", (-2.6, 2.4, -9),
             scale=(0.12, 0.18, 0.12)),
        {"name": "LampFailing", "position": [2.4, 2.4, 2],
         "components": [{"type": "Light", "lightType": "Point", "color": [1.0, 0.55, 0.3, 1],
                         "intensity": 2.2, "range": 7},
                        {"type": "Animation", "clip": "clips/lamp_flicker.json"},
                        {"type": "FlickerHandler"}]},
        mesh("LampFailingGlow", "meshes/cube.gltf", "materials/LampGlow.json", (2.6, 2.4, 2),
             scale=(0.12, 0.18, 0.12)),
    ]
    write("CellarDressing", {"name": "CellarDressing", "children": children})


def main():
    forest()
    mansion()
    cellar()


if __name__ == "__main__":
    main()
