#!/usr/bin/env python3
"""Writes the mansion of Chapter4 from its floor plan: walls, floors and ceilings as
boxes that the player collides with (navigation-static BoxColliders, each drawn by
a box mesh of its own size whose texture repeats every two metres), the furniture,
the lamps and the two light arrangements, and the door clips of prefabs/Door.json.
Deterministic: the plan below and the seed of the lamps' shades give the same files.
    python3 tools/gen_mansion.py           # content/prefabs/MansionDressing.json,
                                           # content/meshes/shell/*.gltf, clips/door_leaf*.json
    python3 tools/gen_mansion.py --check   # fail if a committed file differs
The chapter's usable things (doors, keys, pictures, dials) stay in the scene; the
openings of the plan are where its doors stand.
"""
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "art"))
import geom  # noqa: E402
from gltf import gltf_text  # noqa: E402
from sceneobj import light, mesh, r3  # noqa: E402,F401

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
HEIGHT = 3.5        # storey height: walls up to the ceiling
THICK = 0.3         # wall thickness
DOOR_W, DOOR_H = 1.4, 2.6
ARCH_H = 3.0
CELLAR = -2.4       # floor of the stair hall's bottom landing

WALLPAPER = "materials/Wallpaper.json"
WOOD = "materials/Wood.json"
STONE = "materials/Stone.json"
GROUND = "materials/Ground.json"
BRASS = "materials/Brass.json"
GLOW = "materials/LampGlow.json"
SHROUD = "materials/Shroud.json"
DARKWOOD = "materials/DarkWood.json"
CLOTH = "materials/Cloth.json"
PLASTER = "materials/Plaster.json"
BRICK = "materials/Brick.json"
TILES = "materials/Tiles.json"
EARTH = "materials/Earth.json"
IRON = "materials/Iron.json"
WAX = "materials/Wax.json"
GLASS = "materials/Glass.json"

# Walls: (name, (x0, z0), (x1, z1), openings, material, bottom, top). A wall runs
# along x or z; an opening is (from, to, top) along the wall. Doors are 1.4 wide
# (a hinge at `from`), arches 2.8.
def door(at):
    return (at, at + DOOR_W, DOOR_H)


def arch(mid, width=2.8):
    return (mid - width / 2, mid + width / 2, ARCH_H)


WALLS = [
    # The porch: a walled yard in front of the house.
    ("PorchWest", (-12, -17), (-12, 0), [], STONE, 0, 3.0),
    ("PorchEast", (12, -17), (12, 0), [], STONE, 0, 3.0),
    ("PorchSouth", (-12, -17), (12, -17), [], STONE, 0, 3.0),
    # The outer walls; the facade rises above the ceiling as if there were a floor above.
    ("Facade", (-22, 0), (22, 0), [door(-0.7)], BRICK, 0, 7.0),
    ("OuterWest", (-22, 0), (-22, 32), [], WALLPAPER, 0, HEIGHT),
    ("OuterNorth", (-22, 32), (6, 32), [], WALLPAPER, 0, HEIGHT),
    ("OuterEast", (22, 0), (22, 32), [], WALLPAPER, 0, HEIGHT),
    # The hall: an arch to the dining room, the creaking door to the parlour, the arch
    # north to the gallery.
    ("HallWest", (-6, 0), (-6, 14), [arch(4.4)], WALLPAPER, 0, HEIGHT),
    ("HallEast", (6, 0), (6, 14), [(9.3, 10.7, DOOR_H)], WALLPAPER, 0, HEIGHT),
    ("GallerySouth", (-22, 14), (22, 14), [door(-19.7), door(-13.7), arch(0)], WALLPAPER, 0,
     HEIGHT),
    ("DiningLibrary", (-22, 8), (-6, 8), [arch(-18)], WALLPAPER, 0, HEIGHT),
    # The gallery's north side: two closets, the bedroom, the study, the servants'
    # passage and the child's room; the locked door across it to the east wing.
    ("GalleryNorth", (-22, 18), (22, 18),
     [door(-20.7), door(-16.7), door(-10.7), door(-0.7), arch(8), door(15.3)], WALLPAPER, 0,
     HEIGHT),
    ("EastWingWall", (6, 14), (6, 18), [door(15.3)], WALLPAPER, 0, HEIGHT),
    ("ClosetSplit", (-18, 18), (-18, 24), [], WALLPAPER, 0, HEIGHT),
    ("ClosetEast", (-14, 18), (-14, 24), [], WALLPAPER, 0, HEIGHT),
    ("ClosetBack", (-22, 24), (-14, 24), [], WALLPAPER, 0, HEIGHT),
    ("BedroomStudy", (-6, 18), (-6, 32), [], WALLPAPER, 0, HEIGHT),
    ("StudyPassage", (6, 18), (6, 32), [], WALLPAPER, 0, HEIGHT),
    ("PassageKidroom", (10, 18), (10, 32), [door(29.3)], WALLPAPER, 0, HEIGHT),
    # The stair hall behind the east wing: a landing, the flight down, the cellar door.
    ("StairNorthWing", (6, 32), (22, 32), [arch(8)], WALLPAPER, CELLAR, HEIGHT),
    ("StairLandingWest", (6, 32), (6, 40), [], WALLPAPER, CELLAR, HEIGHT),
    ("StairBack", (6, 40), (22, 40), [], WALLPAPER, CELLAR, HEIGHT),
    ("StairTopSouth", (10, 32), (10, 34), [], WALLPAPER, CELLAR, HEIGHT),
    ("StairTopNorth", (10, 38), (10, 40), [], WALLPAPER, CELLAR, HEIGHT),
    ("FlightSouth", (10, 34), (18, 34), [], WALLPAPER, CELLAR, HEIGHT),
    ("FlightNorth", (10, 38), (18, 38), [], WALLPAPER, CELLAR, HEIGHT),
    ("StairFootSouth", (18, 32), (18, 34), [], WALLPAPER, CELLAR, HEIGHT),
    ("StairFootNorth", (18, 38), (18, 40), [], WALLPAPER, CELLAR, HEIGHT),
    ("CellarWall", (22, 32), (22, 40), [(35.3, 36.7, CELLAR + DOOR_H)], STONE, CELLAR, HEIGHT),
]

# Floors and ceilings: (name, x0, x1, z0, z1, top, material).
FLOORS = [
    ("PorchGround", -12, 12, -17, 0, 0, EARTH),
    ("HouseFloor", -22, 22, 0, 32, 0, WOOD),
    ("LandingFloor", 6, 10, 32, 40, 0, WOOD),
    ("CellarLanding", 18, 22, 32, 40, CELLAR, STONE),
]
CEILINGS = [
    ("HouseCeiling", -22, 22, 0, 32, PLASTER),
    ("StairCeiling", 6, 22, 32, 40, PLASTER),
]

# Furniture: (name, centre x, z, size x, y, z, material, yaw); stands on y = 0.
FURNITURE = [
    ("PorchTable", 5, -12, 2, 0.9, 1, WOOD, 0),
    ("DiningTable", -14, 4, 6, 0.8, 1.4, WOOD, 0),
    ("DiningSideboard", -21.5, 4, 0.6, 1.0, 3, WOOD, 0),
    ("DiningChairN0", -16, 5.1, 0.5, 1.0, 0.5, WOOD, 0),
    ("DiningChairN1", -12, 5.1, 0.5, 1.0, 0.5, WOOD, 0),
    ("DiningChairS0", -16, 2.9, 0.5, 1.0, 0.5, WOOD, 0),
    ("DiningChairS1", -14, 2.9, 0.5, 1.0, 0.5, WOOD, 0),
    ("DiningChairHead", -17.6, 4, 0.5, 1.0, 0.5, WOOD, 25),
    ("LibraryShelfWest", -21.6, 11, 0.5, 2.2, 4.5, WOOD, 0),
    ("LibraryShelfSouth", -10, 8.4, 5, 2.2, 0.5, WOOD, 0),
    ("LibraryReadingTable", -13, 11.5, 1.6, 0.8, 1, WOOD, 0),
    ("ParlourFireplace", 21.5, 7, 0.8, 1.4, 2.4, STONE, 0),
    ("ParlourSofa", 16, 7, 1, 0.9, 2.6, SHROUD, 0),
    ("ParlourCovered", 12, 3, 1.4, 1.2, 1.4, SHROUD, 0),
    ("BedroomBed", -10, 29.8, 1.6, 1.1, 2.2, SHROUD, 0),
    ("BedroomWardrobe", -13.3, 31.45, 1.4, 2.2, 0.7, WOOD, 0),
    ("StudyDesk", -3, 24, 2.4, 0.8, 1.2, WOOD, 0),
    ("StudyShelfWest", -5.6, 25, 0.5, 2.2, 5, WOOD, 0),
    ("StudyShelfEast", 5.6, 25, 0.5, 2.2, 5, WOOD, 0),
    ("KidBed", 20.8, 29, 1.15, 1.1, 2.0, SHROUD, 0),
    ("KidTable", 19.2, 24, 0.8, 0.85, 1.2, WOOD, 0),
    ("KidWardrobe", 21.5, 21.5, 0.8, 2.2, 1.6, WOOD, 0),
    ("HallBench", -5.4, 10, 0.6, 0.5, 2, WOOD, 0),
]

# Lamps: (x, y, z) warm points in every room; the hall's and the stair's brighter.
LAMPS = [(0, 3.0, 4), (0, 3.0, 11), (-14, 3.0, 4), (-14, 3.0, 11), (-16, 3.0, 16), (0, 3.0, 16),
         (14, 3.0, 16), (-10, 3.0, 26), (0, 3.0, 25), (8, 3.0, 25), (16, 3.0, 25), (14, 3.0, 7),
         (8, 3.0, 36), (20, 0.8, 36)]


FAILING = (5, 12)  # the lamps of the gallery's middle and of the servants' stairs


MESHES = {}


def box_mesh(sx, sy, sz):
    """The mesh path of a box of that size (written once), texture every 2 m."""
    key = "box_%sx%sx%s" % tuple(("%.2f" % s).rstrip("0").rstrip(".") for s in (sx, sy, sz))
    if key not in MESHES:
        MESHES[key] = geom.box(sx, sy, sz, uv_per_m=0.5)
    return "meshes/shell/%s.gltf" % key


def solid(name, centre, size, material, static=True, rotation=None):
    o = {"name": name, "position": r3(centre)}
    if static:
        o["navigationStatic"] = True
    if rotation:
        o["rotation"] = r3(rotation)
    o["components"] = [{"type": "BoxCollider", "size": r3(size)},
                       {"type": "MeshRenderer", "mesh": box_mesh(*size), "material": material}]
    return o


def wall_boxes(name, a, b, openings, material, bottom, top):
    """Splits a wall at its openings: pieces beside them and lintels above them. Walls
    along x reach over the corners by half their thickness, walls along z stop there."""
    along_x = a[1] == b[1]
    fixed = a[1] if along_x else a[0]
    lo, hi = (a[0] - THICK / 2, b[0] + THICK / 2) if along_x else (a[1] + THICK / 2,
                                                                  b[1] - THICK / 2)
    out = []

    def piece(n, s0, s1, y0, y1):
        if s1 - s0 < 0.01 or y1 - y0 < 0.01:
            return
        mid, length = (s0 + s1) / 2, s1 - s0
        if along_x:
            centre, size = (mid, (y0 + y1) / 2, fixed), (length, y1 - y0, THICK)
        else:
            centre, size = (fixed, (y0 + y1) / 2, mid), (THICK, y1 - y0, length)
        out.append(solid(n, centre, size, material))

    cut = lo
    for i, (o0, o1, otop) in enumerate(sorted(openings)):
        piece("%s%d" % (name, i), cut, o0, bottom, top)
        piece("%sOver%d" % (name, i), o0, o1, otop, top)
        cut = o1
    piece("%s%d" % (name, len(openings)), cut, hi, bottom, top)
    return out


def ramp():
    """The flight down to the cellar landing: one sloped box, 4 m wide."""
    run, drop = 8.0, -CELLAR
    angle = math.atan2(drop, run)
    length = math.hypot(run, drop) + 0.2
    n = (math.sin(angle), math.cos(angle))
    top = (14, CELLAR / 2)
    centre = (top[0] - 0.25 * n[0], top[1] - 0.25 * n[1], 36)
    return solid("Flight", centre, (length, 0.5, 4), WOOD, rotation=(0, 0, -math.degrees(angle)))


def steps():
    """The treads of the flight, drawn over its sloped collider (which carries no mesh of
    its own to be seen)."""
    n, run, drop = 12, 8.0, -CELLAR
    treads = geom.Mesh()
    for i in range(n):
        top = -drop * i / n  # the tread's top, from 0 down
        x0 = 10 + run * i / n
        h = 0.2
        treads.add(geom.box(run / n, h, 4, at=(x0 + run / n / 2 - 14, top - h / 2 + 0.02, 0),
                            uv_per_m=0.5))
    MESHES["flight_steps"] = treads
    return {"name": "FlightSteps", "position": [14, 0, 36], "components": [
        {"type": "MeshRenderer", "mesh": "meshes/shell/flight_steps.gltf", "material": WOOD}]}


def shell():
    children = []
    for w in WALLS:
        children += wall_boxes(*w)
    for name, x0, x1, z0, z1, top, material in FLOORS:
        children.append(solid(name, ((x0 + x1) / 2, top - 0.25, (z0 + z1) / 2),
                              (x1 - x0, 0.5, z1 - z0), material))
    flight = ramp()
    flight["components"][1]["enabled"] = False  # the treads are seen instead
    children += [flight, steps()]
    for name, x0, x1, z0, z1, material in CEILINGS:
        # Ceilings are out of reach: no navigation from their tops.
        children.append(solid(name, ((x0 + x1) / 2, HEIGHT + 0.1, (z0 + z1) / 2),
                              (x1 - x0, 0.2, z1 - z0), material, static=False))
    return {"name": "Shell", "children": children}


# Furniture drawn by generated models where content/meshes/ has them: the model, its
# material, which way its front (-Z in the model) turns in the box, and the parts that
# go with it (mesh, material, offset in the model).
CHEST_DRAWERS = [("drawer", WOOD, (0, y, -0.245)) for y in (0.12, 0.38, 0.64)]
SHELF = ("bookshelf", DARKWOOD, [("bookshelf_books", CLOTH, (0, 0, 0))])
BED = ("bed", WOOD, [("bed_linen", CLOTH, (0, 0, 0))])
ART = {
    "PorchTable": ("table", DARKWOOD, 0, []), "DiningTable": ("table", DARKWOOD, 0, []),
    "DiningSideboard": ("drawer_chest", DARKWOOD, -90, CHEST_DRAWERS),
    "LibraryShelfWest": (SHELF[0], SHELF[1], -90, SHELF[2]),
    "LibraryShelfSouth": (SHELF[0], SHELF[1], 0, SHELF[2]),
    "LibraryReadingTable": ("table", DARKWOOD, 0, []),
    "ParlourFireplace": ("fireplace", STONE, 90, []),
    "BedroomBed": (BED[0], BED[1], 180, BED[2]),
    "BedroomWardrobe": ("wardrobe", DARKWOOD, 0, []), "StudyDesk": ("table", DARKWOOD, 0, []),
    "StudyShelfWest": (SHELF[0], SHELF[1], -90, SHELF[2]),
    "StudyShelfEast": (SHELF[0], SHELF[1], 90, SHELF[2]),
    "KidBed": (BED[0], BED[1], 180, BED[2]), "KidTable": ("table", DARKWOOD, 90, []),
    "KidWardrobe": ("wardrobe", DARKWOOD, 90, []),
    "DiningChairN0": ("chair", DARKWOOD, 0, []), "DiningChairN1": ("chair", DARKWOOD, 0, []),
    "DiningChairS0": ("chair", DARKWOOD, 180, []), "DiningChairS1": ("chair", DARKWOOD, 180, []),
    "DiningChairHead": ("chair", DARKWOOD, -90, []),
}


def art_bounds(name):
    """The model's box (min, max) from its glTF, or None when there is no such model."""
    path = os.path.join(ROOT, "meshes", name + ".gltf")
    if not os.path.exists(path):
        return None
    with open(path) as f:
        doc = json.load(f)
    pos = doc["meshes"][0]["primitives"][0]["attributes"]["POSITION"]
    acc = doc["accessors"][pos]
    return acc["min"], acc["max"]


def with_model(o, size, art):
    """Draws a furniture box by its model: as many side by side as fit its width, each
    stretched to fill its share. The box's own mesh stays, switched off, so that the
    collider is not drawn as well."""
    mesh_name, material, yaw, parts = art
    bounds = art_bounds(mesh_name)
    if not bounds:
        return o
    lo, hi = bounds
    ext = [max(hi[k] - lo[k], 1e-3) for k in range(3)]
    turned = yaw in (90, -90)
    across, deep = (size[2], size[0]) if turned else (size[0], size[2])
    n = max(1, round(across / ext[0]))
    scale = (across / n / ext[0], size[1] / ext[1], deep / ext[2])
    o["components"][1]["enabled"] = False
    o["children"] = []
    for i in range(n):
        offset = (i + 0.5) * across / n - across / 2
        pos = (0, -size[1] / 2 - lo[1] * scale[1], 0)
        pos = (pos[0], pos[1], offset) if turned else (offset, pos[1], pos[2])
        model = {"name": "Model%d" % i, "position": r3(pos), "rotation": [0, yaw, 0],
                 "scale": r3(scale), "components": [
                     {"type": "MeshRenderer", "mesh": "meshes/%s.gltf" % mesh_name,
                      "material": material}]}
        model["children"] = [
            {"name": "%s%d" % (part, j), "position": r3(at), "components": [
                {"type": "MeshRenderer", "mesh": "meshes/%s.gltf" % part, "material": mat}]}
            for j, (part, mat, at) in enumerate(parts)]
        if not model["children"]:
            del model["children"]
        o["children"].append(model)
    return o


def furniture():
    children = []
    for name, x, z, sx, sy, sz, material, yaw in FURNITURE:
        o = solid(name, (x, sy / 2, z), (sx, sy, sz), material,
                  rotation=(0, yaw, 0) if yaw else None)
        if name in ART:
            o = with_model(o, (sx, sy, sz), ART[name])
        children.append(o)
    return {"name": "Furniture", "children": children}




def windows():
    """Windows on the facade, seen from the porch: dark panes, one faintly lit upstairs."""
    out = []
    for i, (x, y) in enumerate([(-16, 1.0), (-9, 1.0), (9, 1.0), (16, 1.0), (-16, 4.4),
                                (-9, 4.4), (-3, 4.4), (3, 4.4), (9, 4.4), (16, 4.4)]):
        out.append(mesh("Window%d" % i, "meshes/window.gltf", DARKWOOD, (x, y, -0.2),
                        scale=(1.2, 1.2, 1.0)))
        out[-1]["children"] = [mesh("Panes", "meshes/window_panes.gltf", GLASS, (0, 0, 0))]
    out.append(light("UpstairsGlow", (3, 5.0, 0.4), "Point", (1.0, 0.55, 0.3), 1.2, 3))
    return out


def yard(rnd):
    """The front yard: dead trees and bushes along its walls, a few stones."""
    out = []
    for i, (x, z) in enumerate([(-10.5, -15.5), (10.6, -4.5), (-10.8, -3.2)]):
        out.append(mesh("DeadTree%d" % i, "meshes/dead_tree.gltf", "materials/Bark.json", (x, 0, z),
                        (0, round(rnd.uniform(0, 360), 1), 0)))
    for i in range(8):
        side = -1 if i % 2 else 1
        x, z = side * rnd.uniform(9.8, 11.2), rnd.uniform(-16, -1)
        s = round(rnd.uniform(0.6, 1.1), 2)
        out.append(mesh("Bush%d" % i, "meshes/bush.gltf", "materials/Leaves.json", (x, 0, z),
                        (0, round(rnd.uniform(0, 360), 1), 0), (s, s, s)))
    for i, (x, z) in enumerate([(-6, -16.2), (7.5, -15.8)]):
        out.append(mesh("Stone%d" % i, "meshes/rock_b.gltf", STONE, (x, 0, z),
                        (0, round(rnd.uniform(0, 360), 1), 0), (0.6, 0.6, 0.6)))
    return out


def dressing():
    rnd = random.Random(4)
    after = []
    for i, p in enumerate(LAMPS):
        warm = (1.0, round(0.6 + 0.1 * rnd.random(), 3), 0.38)
        after.append(light("Lamp%d" % i, p, "Point", warm, round(3.2 + rnd.random(), 2), 9))
        if i in FAILING:  # a failing bulb (its clip sets the intensity)
            after[-1]["components"] += [
                {"type": "Animation", "clip": "clips/lamp_flicker.json"}, {"type": "FlickerHandler"}]
        after.append(mesh("LampGlow%d" % i, "meshes/cube.gltf", GLOW, (p[0], p[1] + 0.25, p[2]),
                          scale=(0.14, 0.2, 0.14)))
    # Cold moonlight through the hall's high window; a red candle on the porch table, one
    # in the child's room.
    after.append(light("WindowLight", (-5.5, 3.2, 7), "Spot", (0.5, 0.6, 0.85), 2.4, 14, 70,
                       rotation=(30, 90, 0)))
    # A lantern beside the front door, the one warm thing on the porch.
    after.append(light("PorchLantern", (1.5, 2.3, -0.5), "Point", (1.0, 0.62, 0.32), 2.6, 8))
    after.append(mesh("PorchLanternGlow", "meshes/cube.gltf", GLOW, (1.5, 2.3, -0.2),
                      scale=(0.16, 0.24, 0.16)))
    for i, (x, y, z) in enumerate([(-16, 0.8, 4), (-12, 0.8, 4), (5.3, 0.9, -12),
                                   (19.4, 0.85, 23.5), (-3.8, 0.8, 24.2)]):
        after.append(light("Candle%d" % i, (x, y + 0.3, z), "Point", (1.0, 0.5, 0.22), 0.9,
                           3.5))
        after.append(mesh("CandleWax%d" % i, "meshes/candle.gltf", WAX, (x, y, z)))
        after.append(mesh("CandleFlame%d" % i, "meshes/candle_flame.gltf", GLOW, (x, y, z)))
    bake = [light("BakeFill%d" % i, (x, 3.2, z), "Point", (1, 1, 1), 0.8, 20)
            for i, (x, z) in enumerate([(-14, 7), (0, 7), (-12, 25), (12, 25)])]
    children = [
        {"name": "LightmapLights", "active": False, "children": bake},
        {"name": "PlayLights", "children": after},
        {"name": "LightmapHelpers", "active": False, "children": [
            mesh("BounceCard", "meshes/cube.gltf", WALLPAPER, (0, 1.5, 31.7),
                 scale=(6, 3, 0.05))]},
        shell(),
        furniture(),
        # The picture and the chair move between the arrangements.
        {"name": "Drawing", "position": [-4, 1.8, 31.8], "active": False,
         "components": [{"type": "MeshRenderer", "mesh": "meshes/frame.gltf", "material": WOOD},
                        {"type": "LightMapingScript", "transParam": [-4, 1.8, 31.8],
                         "lightParams": [-4, 1.8, 30.0]}]},
        {"name": "Chair", "position": [-12, 0.5, 5.4], "scale": [0.6, 1.0, 0.6],
         "components": [{"type": "MeshRenderer", "mesh": "meshes/cube.gltf", "material": WOOD},
                        {"type": "LightMapingScript", "transParam": [-12, 0.5, 5.4],
                         "lightParams": [-13, 0.5, 2]}]},
        {"name": "BareBulb", "position": [0, 3.2, 4],
         "components": [{"type": "LightMapingScript", "transParam": [0, 3.2, 4],
                         "lightParams": [0, 3.2, 4]}],
         "children": [mesh("BulbMesh", "meshes/cube.gltf", GLOW, (0, 0, 0),
                           scale=(0.1, 0.1, 0.1))]},
        # The portrait whose eyes follow the player, on the hall's west wall.
        {"name": "Portrait", "position": [-5.55, 1.9, 8.6], "rotation": [0, 90, 0],
         "components": [{"type": "HardLookAt", "lookRot": [0, 180, 0]}],
         "children": [dict(mesh("PortraitFrame", "meshes/picture_frame.gltf", DARKWOOD,
                                (0, -0.4, 0)),
                           children=[mesh("Canvas", "meshes/picture.gltf", SHROUD, (0, 0, 0))])]},
        # The hall's chandelier, its candles long out; a slow fan over the dining table.
        mesh("Chandelier", "meshes/chandelier.gltf", IRON, (0, 2.3, 7.5)),
        {"name": "CeilingFan", "position": [-14, 3.3, 4],
         "components": [{"type": "RotateMe", "speed": 40}],
         "children": [mesh("Blade%d" % i, "meshes/cube.gltf", BRASS, (0, 0, 0), (0, 45 * i, 0),
                           (1.6, 0.03, 0.18)) for i in range(4)]},
        {"name": "Windows", "children": windows()},
        {"name": "Yard", "children": yard(random.Random(7))},
        {"name": "ZoneVisibility", "components": [{"type": "VisibleHandler"}]},
        {"name": "LightInspector", "components": [{
            "type": "LightInspectorScript",
            "m_Lights": "./LightmapLights", "m_Afterlights": "./PlayLights",
            "m_TurnOffs": ["./LightmapHelpers"],
            "m_5Drawing": {"path": "./Drawing", "component": "LightMapingScript"},
            "m_Chair": {"path": "./Chair", "component": "LightMapingScript"},
            "m_Bare": {"path": "./BareBulb", "component": "LightMapingScript"}}]},
    ]
    bulb = next(c for c in children if c["name"] == "BareBulb")
    bulb["children"][0]["components"][0]["enabled"] = False  # lit only in the bake
    return {"name": "MansionDressing", "children": children}


def door_clips():
    """The swing of prefabs/Door.json for a door turned by 0, 90, 180 or 270 degrees, and
    its slam ("fermeture"): the leaf turns about its hinge, its frame turns back and stays."""
    out = {}
    for base in (0, 90, 180, 270):
        swing = [[0, base], [1.2, base + 95]]
        out["door_leaf_%d" % base] = leaf_clip("DoorLeaf", 1.2, swing, base, "smooth")
        slam = [[0, base + 95], [1.0, base], [1.1, base + 4], [1.2, base]]
        out["door_leaf_slam_%d" % base] = leaf_clip("fermeture", 1.2, slam, base, "linear")
    return out


def leaf_clip(name, length, keys, base, interpolation):
    return {"name": name, "length": length, "wrapMode": "once", "curves": [
        {"path": "", "property": "localEulerAngles.y", "interpolation": interpolation,
         "keys": keys},
        {"path": "Frame", "property": "localEulerAngles.y", "interpolation": interpolation,
         "keys": [[t, base - v] for t, v in keys]}]}


def outputs():
    """Every file this tool writes, by path inside content/, with its text."""
    out = {"prefabs/MansionDressing.json": json.dumps({"root": dressing()}, indent=1) + "\n"}
    box_mesh(1.1, 1.0, 0.5)  # the body of prefabs/Drawer.json
    for key, m in sorted(MESHES.items()):
        out["meshes/shell/%s.gltf" % key] = gltf_text(key, m, "dunmoor tools/gen_mansion.py")[0]
    for name, clip in door_clips().items():
        out["clips/%s.json" % name] = json.dumps(clip, indent=1) + "\n"
    return out


def main(argv):
    files = outputs()
    shell_dir = os.path.join(ROOT, "meshes", "shell")
    os.makedirs(shell_dir, exist_ok=True)
    stale = ["meshes/shell/" + f for f in sorted(os.listdir(shell_dir))
             if f.endswith(".gltf") and "meshes/shell/" + f not in files]
    if "--check" in argv:
        bad = stale[:]
        for path, text in sorted(files.items()):
            full = os.path.join(ROOT, path)
            if not os.path.exists(full) or open(full).read() != text:
                bad.append(path)
        for path in bad:
            print("gen_mansion: content/%s differs from what the plan makes" % path)
        return 1 if bad else 0
    for path in stale:
        os.remove(os.path.join(ROOT, path))
    for path, text in files.items():
        with open(os.path.join(ROOT, path), "w") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
