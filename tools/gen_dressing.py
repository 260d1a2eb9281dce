#!/usr/bin/env python3
"""Writes the visual dressing of the chapters as prefabs: trees, ground plates,
lamps and light arrangements. Deterministic from the seeds below.
    python3 tools/gen_dressing.py        # writes content/prefabs/*Dressing.json
The prefabs carry no colliders: the chapters' walkable geometry stays in the scenes.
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
    """The mansion in its play arrangement; the light-map arrangement stays switched off."""
    lamps = [(-11, 2.6, -14), (-11, 2.6, 8), (11, 2.6, -8), (11, 2.6, 12), (0, 3.0, -3),
             (0, 3.0, 6)]
    after = []
    for i, p in enumerate(lamps):
        warm = (1.0, 0.66 + 0.04 * (i % 3), 0.38)
        after.append(light("Lamp%d" % i, p, "Point", warm, 4.5, 11))
        after.append(mesh("LampGlow%d" % i, "meshes/cube.gltf", "materials/LampGlow.json",
                          (p[0], p[1] + 0.25, p[2]), scale=(0.14, 0.2, 0.14)))
    # A cold window light falling into the hall, and one flickering red candle.
    after.append(light("WindowLight", (-14.5, 2.8, 2), "Spot", (0.5, 0.6, 0.85), 2.4, 14, 70,
                       rotation=(25, 90, 0)))
    after.append(light("Candle", (5, 1.15, -12), "Point", (1.0, 0.45, 0.2), 1.2, 4))
    bake = [light("BakeFill%d" % i, (x, 3.2, z), "Point", (1, 1, 1), 0.8, 20)
            for i, (x, z) in enumerate([(-8, -10), (8, -10), (-8, 10), (8, 10)])]
    children = [
        {"name": "LightmapLights", "active": False, "children": bake},
        {"name": "PlayLights", "children": after},
        {"name": "LightmapHelpers", "active": False, "children": [
            mesh("BounceCard", "meshes/cube.gltf", "materials/Wallpaper.json", (0, 1.5, 15),
                 scale=(6, 3, 0.05))]},
        mesh("FloorBoards", "meshes/floor_plate.gltf", "materials/Wood.json", (0, -0.045, 0)),
        mesh("WallPaperNorth", "meshes/cube.gltf", "materials/Wallpaper.json", (0, 1.75, 19.98),
             scale=(30, 3.5, 0.02)),
        mesh("WallPaperSouth", "meshes/cube.gltf", "materials/Wallpaper.json", (0, 1.75, -19.98),
             scale=(30, 3.5, 0.02)),
        mesh("WallPaperEast", "meshes/cube.gltf", "materials/Wallpaper.json", (14.98, 1.75, 0),
             scale=(0.02, 3.5, 40)),
        mesh("WallPaperWest", "meshes/cube.gltf", "materials/Wallpaper.json", (-14.98, 1.75, 0),
             scale=(0.02, 3.5, 40)),
        mesh("HallPanelLeft", "meshes/cube.gltf", "materials/Wood.json", (-8.5, 1.75, 0),
             scale=(13.02, 3.52, 0.52)),
        mesh("HallPanelRight", "meshes/cube.gltf", "materials/Wood.json", (8.5, 1.75, 0),
             scale=(13.02, 3.52, 0.52)),
        mesh("TableTop", "meshes/cube.gltf", "materials/Wood.json", (5, 0.45, -12),
             scale=(2.02, 0.92, 1.02)),
        # The picture and the chair move between the arrangements.
        {"name": "Drawing", "position": [-6, 1.8, 19.9], "active": False,
         "components": [{"type": "MeshRenderer", "mesh": "meshes/frame.gltf",
                         "material": "materials/Wood.json"},
                        {"type": "LightMapingScript", "transParam": [-6, 1.8, 19.9],
                         "lightParams": [-6, 1.8, 18.0]}]},
    ]
    children.append({"name": "Chair", "position": [4, 0.5, -10.5], "scale": [0.6, 1.0, 0.6],
                     "components": [{"type": "MeshRenderer", "mesh": "meshes/cube.gltf",
                                     "material": "materials/Wood.json"},
                                    {"type": "LightMapingScript", "transParam": [4, 0.5, -10.5],
                                     "lightParams": [3, 0.5, -13]}]})
    children.append({"name": "BareBulb", "position": [0, 3.2, -3],
                     "components": [{"type": "LightMapingScript", "transParam": [0, 3.2, -3],
                                     "lightParams": [0, 3.2, -3]}],
                     "children": [mesh("BulbMesh", "meshes/cube.gltf", "materials/LampGlow.json",
                                       (0, 0, 0), scale=(0.1, 0.1, 0.1))]})
    children[-1]["children"][0]["components"][0]["enabled"] = False
    # A portrait whose eyes follow the player, and a slow fan.
    children.append({"name": "Portrait", "position": [-14.8, 1.9, -6],
                     "components": [{"type": "HardLookAt", "lookRot": [0, 0, 0]}],
                     "children": [mesh("PortraitFrame", "meshes/frame.gltf", "materials/Wood.json",
                                       (0, 0, 0))]})
    children.append({"name": "CeilingFan", "position": [0, 3.3, 6],
                     "components": [{"type": "RotateMe", "speed": 40}],
                     "children": [mesh("Blade%d" % i, "meshes/cube.gltf", "materials/Brass.json",
                                       (0, 0, 0), (0, 45 * i, 0), (1.6, 0.03, 0.18))
                                  for i in range(4)]})
    # What the audio zones show and hide as the player moves between the rooms.
    children.append({"name": "ZoneVisibility", "components": [{"type": "VisibleHandler"}]})
    children.append({"name": "LightInspector", "components": [{
        "type": "LightInspectorScript",
        "m_Lights": "./LightmapLights", "m_Afterlights": "./PlayLights",
        "m_TurnOffs": ["./LightmapHelpers"],
        "m_5Drawing": {"path": "./Drawing", "component": "LightMapingScript"},
        "m_Chair": {"path": "./Chair", "component": "LightMapingScript"},
        "m_Bare": {"path": "./BareBulb", "component": "LightMapingScript"}}]})
    write("MansionDressing", {"name": "MansionDressing", "children": children})


def main():
    forest()
    mansion()


if __name__ == "__main__":
    main()
