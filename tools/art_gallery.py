#!/usr/bin/env python3
"""Shows the generated meshes in the game's own renderer, to judge them by eye.

    python3 tools/art_gallery.py [--out DIR] [--half] [--dunmoor build/src/app/dunmoor] [VIEW...]

Writes gallery scenes into a scratch copy of content/ (links to the real folders, so the
shipped content is untouched), runs each under a virtual display (xvfb-run) and saves
DIR/gallery-VIEW.png. Views: forest, forest_far, trees, yard, buildings, hall, rooms, small,
figure, ui, surfaces, manor.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
CONTENT = os.path.join(ROOT, "content")


def item(name, mesh, material, pos, rot=(0, 0, 0), scale=(1, 1, 1)):
    return {"name": name, "position": list(pos), "rotation": list(rot), "scale": list(scale),
            "components": [{"type": "MeshRenderer", "mesh": "meshes/%s.gltf" % mesh,
                            "material": "materials/%s.json" % material}]}


def light(name, pos, kind, colour, intensity, rng, rot=(0, 0, 0), angle=60):
    comp = {"type": "Light", "lightType": kind, "color": list(colour) + [1],
            "intensity": intensity, "range": rng}
    if kind == "Spot":
        comp["spotAngle"] = angle
        comp["shadows"] = "Soft"
    return {"name": name, "position": list(pos), "rotation": list(rot), "components": [comp]}


def image(name, sprite, pos, size):
    return {"name": name, "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
         "anchoredPosition": list(pos), "sizeDelta": list(size)},
        {"type": "Image", "sprite": sprite, "preserveAspect": True, "raycastTarget": False}]}


def camera(pos, rot):
    return {"name": "Camera", "tag": "MainCamera", "position": list(pos), "rotation": list(rot),
            "components": [{"type": "Camera", "fieldOfView": 65, "nearClipPlane": 0.05}]}


FOREST = [  # mesh, material, x, z, extra parts
    ("tree_oak", "Bark", -9, 14, [("tree_oak_leaves", "Leaves")]),
    ("pine", "Needles", -3, 16, []), ("pine", "Needles", 3.5, 20, []),
    ("dead_tree", "Bark", 8, 13, []), ("stump", "Bark", -4, 6, []),
    ("bush", "Leaves", -1.5, 7, []), ("rock_a", "Stone", 2, 6, []),
    ("rock_b", "Stone", 3.5, 5, []), ("rock_c", "Stone", 6, 9, []),
    ("fence", "OldWood", -6, 4, []), ("fence", "OldWood", -4, 4, []),
    ("fence_gate", "OldWood", -3, 4, []), ("gravestone", "Stone", 0.5, 4, []),
    ("post", "OldWood", 11, 10, []), ("well", "Stone", -7.5, 9, [("well_roof", "OldWood")]),
    ("swing", "OldWood", 1, 12, [("swing_seat@0,2.25,0", "OldWood")]),
    ("shed", "OldWood", 10, 19, []), ("enemy", "Shroud", 4.5, 10, []),
]

TREES = [
    ("tree_oak", "Bark", -6, 8, [("tree_oak_leaves", "Leaves")]), ("pine", "Needles", 1, 7, []),
    ("dead_tree", "Bark", 6, 7, []), ("stump", "Bark", 3, 2, []), ("bush", "Leaves", -2, 2, []),
    ("tree_oak_b", "Bark", 10, 14, [("tree_oak_b_leaves", "Leaves")]),
    ("dead_tree_b", "Bark", -11, 12, []), ("grave_cross", "OldWood", 1.5, 1.5, []),
]

YARD = [
    ("rock_a", "Stone", -2.2, 3, []), ("rock_b", "Stone", -1.0, 2, []),
    ("rock_c", "Stone", 3.5, 5, []), ("gravestone", "Stone", 0.3, 2, []),
    ("fence", "OldWood", -2, 5, []), ("fence_gate", "OldWood", -1, 5, []),
    ("post", "OldWood", 1.5, 3.5, []),
]

BUILDINGS = [
    ("shed", "OldWood", -2.5, 6, []), ("well", "Stone", 2.2, 4, [("well_roof", "OldWood")]),
    ("swing", "OldWood", 5, 7, [("swing_seat@0,2.25,0", "OldWood")]),
]

HALL = [
    ("door_frame", "DarkWood", -2.6, 3, [("door@-0.5,0,0", "Wood"),
                                         ("door_handle@-0.5,0,0", "Brass")]),
    ("stairs", "Wood", -4.2, 6.5, []),
    ("grandfather_clock", "DarkWood", -1.2, 3.2, [("clock_face", "Plaster"),
                                                  ("clock_hands", "Iron"),
                                                  ("pendulum@0,1.45,-0.07", "Brass")]),
    ("fireplace", "Brick", 0.6, 3.6, [("fireplace_grate", "Iron"), ("fireplace_logs", "Bark")]),
    ("window", "Wood", 2.6, 3.8, [("window_panes", "Glass")]),
    ("bookshelf", "DarkWood", 4.0, 3.6, [("bookshelf_books", "Books")]),
    ("enemy", "Shroud", 1.6, 5.5, []),
]

ROOMS = [
    ("bed", "Wood", -3, 4, [("bed_linen", "Cloth")]), ("wardrobe", "DarkWood", -1.2, 4.5, []),
    ("table", "DarkWood", 0.6, 3.5, []), ("chair", "DarkWood", 0.6, 2.7, []),
    ("drawer_chest", "DarkWood", 2.3, 4.2, [("drawer@0,0.115,-0.2", "Wood"),
                                            ("drawer@0,0.39,-0.4", "Wood"),
                                            ("drawer@0,0.665,-0.2", "Wood")]),
    ("rocking_chair", "DarkWood", 3.6, 3.2, []),
    ("coffin", "DarkWood", 5.2, 4.5, [("coffin_lid", "DarkWood")]),
    ("crate", "Wood", -3.6, 2, []), ("barrel", "Wood", -2.4, 1.8, [("barrel_hoops", "Iron")]),
]

SMALL = [
    ("dial@0,0.35,0", "Dial", 0, 1, [], 1.0), ("key", "Brass", 0.5, 0.0, [], 3.0),
    ("music_box", "DarkWood", -0.6, 0, [("music_box_crank", "Brass")], 1.5),
    ("candle", "Wax", -0.2, 0, [("candle_flame", "LampGlow")], 1.5),
    ("doll", "Cloth", 0.9, 0, [("doll_head", "Skin"), ("doll_eyes", "Shroud")], 1.2),
    ("picture_frame", "Wood", -0.8, 0.9, [("picture", "Wallpaper")], 1.0),
    ("chandelier", "Iron", 1.5, 0.4, [("chandelier_candles", "Wax"),
                                      ("chandelier_flames", "LampGlow")], 0.7),
]


def parts(name, mesh, material, pos, extra, scale=1.0):
    mesh, _, lift = mesh.partition("@")
    if lift:
        pos = tuple(p + float(v) for p, v in zip(pos, lift.split(",")))
    out = item(name, mesh, material, pos, scale=(scale, scale, scale))
    kids = []
    for i, (entry, mat) in enumerate(extra):
        m, _, at = entry.partition("@")
        off = [float(v) for v in at.split(",")] if at else [0, 0, 0]
        kid = item("%s_%d" % (name, i), m, mat, off)
        kids.append(kid)
    if kids:
        out["children"] = kids
    return out


def scene(view):
    objs = []
    if view in ("forest", "forest_far"):
        settings = {"skybox": "materials/NightSky.json", "fog": True,
                    "fogMode": "exponentialSquared", "fogColor": [0.075, 0.082, 0.1],
                    "fogDensity": 0.035 if view == "forest" else 0.075,
                    "ambientLight": [0.09, 0.1, 0.13]}
        objs.append(item("Ground", "ground_plate", "Ground", (0, -0.05, 10)))
        for i, (mesh, mat, x, z, extra) in enumerate(FOREST):
            objs.append(parts("F%d" % i, mesh, mat, (x, 0, z), extra))
        objs.append(light("Moon", (0, 30, 0), "Directional", (0.6, 0.66, 0.85), 0.5, 100,
                          rot=(45, 30, 0)))
        objs.append(light("Lantern", (0, 1.6, -1), "Spot", (1.0, 0.85, 0.6), 2.0, 30,
                          rot=(8, 0, 0), angle=70))
        objs.append(camera((0, 1.7, -1.5 if view == "forest" else -4), (6, 0, 0)))
    elif view == "manor":
        settings = {"skybox": "materials/NightSky.json", "fog": True,
                    "fogMode": "exponentialSquared", "fogColor": [0.075, 0.082, 0.1],
                    "fogDensity": 0.03, "ambientLight": [0.1, 0.11, 0.14]}
        objs.append(item("Ground", "ground_plate", "Ground", (0, -0.05, 10)))
        objs.append(parts("Manor", "manor", "Stone", (0, 0, 30), [
            ("manor_roof", "Slate"), ("manor_windows", "Glass"),
            ("manor_window_lit", "LampGlow")]))
        for i, x in enumerate((-14, -9, 9, 15)):
            objs.append(item("P%d" % i, "pine", "Needles", (x, 0, 12 + (i % 2) * 5)))
        objs.append(item("Post", "post", "Wood", (3, 0, 8)))
        objs.append(light("Moon", (0, 30, 0), "Directional", (0.6, 0.66, 0.85), 0.6, 100,
                          rot=(30, 20, 0)))
        objs.append(camera((0, 1.7, -4), (-10, 0, 0)))
    elif view in ("trees", "yard", "buildings"):
        settings = {"skybox": "materials/NightSky.json", "fog": True,
                    "fogMode": "exponentialSquared", "fogColor": [0.075, 0.082, 0.1],
                    "fogDensity": 0.02, "ambientLight": [0.16, 0.17, 0.2]}
        objs.append(item("Ground", "ground_plate", "Ground", (0, -0.05, 10)))
        group = {"trees": TREES, "yard": YARD, "buildings": BUILDINGS}[view]
        for i, (mesh, mat, x, z, extra) in enumerate(group):
            objs.append(parts("T%d" % i, mesh, mat, (x, 0, z), extra))
        objs.append(light("Moon", (0, 30, 0), "Directional", (0.7, 0.75, 0.9), 0.8, 100,
                          rot=(40, 60, 0)))
        objs.append(light("Lantern", (0, 2, -2), "Spot", (1.0, 0.85, 0.6), 2.5, 40,
                          rot=(10, 0, 0), angle=90))
        objs.append(camera((0, 1.7, -1.5 if view == "yard" else -4),
                           (15 if view == "yard" else -8 if view == "trees" else 5, 0, 0)))
    elif view in ("hall", "rooms"):
        settings = {"fog": True, "fogMode": "exponentialSquared", "fogColor": [0.02, 0.018,
                    0.016], "fogDensity": 0.02, "ambientLight": [0.2, 0.18, 0.16]}
        objs.append(item("Floor", "floor_plate", "Wood", (0, -0.05, 10)))
        objs.append(item("Back", "cube", "Wallpaper", (0, 1.75, 6.5), scale=(14, 3.5, 0.2)))
        for i in range(7):
            objs.append(item("Wainscot%d" % i, "wainscot", "DarkWood", (-6 + 2 * i, 0, 6.4)))
            objs.append(item("Cornice%d" % i, "cornice", "DarkWood", (-6 + 2 * i, 3.5, 6.4)))
        for i, (mesh, mat, x, z, extra) in enumerate(HALL if view == "hall" else ROOMS):
            objs.append(parts("M%d" % i, mesh, mat, (x, 0, z), extra))
        objs.append(light("Lamp", (0, 2.8, 1.5), "Point", (1.0, 0.85, 0.7), 1.4, 12))
        objs.append(light("Lantern", (0, 1.6, -1), "Spot", (1.0, 0.85, 0.6), 1.2, 30,
                          rot=(10, 0, 0), angle=90))
        objs.append(camera((0, 1.6, -1.6), (12, 0, 0)))
    elif view in ("small", "figure"):
        settings = {"ambientLight": [0.15, 0.14, 0.13]}
        objs.append(item("Floor", "floor_plate", "DarkWood", (0, -0.05, 0)))
        if view == "small":
            for i, (mesh, mat, x, z, extra, s) in enumerate(SMALL):
                objs.append(parts("S%d" % i, mesh, mat, (x, 0, z), extra, s))
            objs.append(camera((0, 0.9, -1.9), (18, 0, 0)))
        else:
            objs.append(parts("Enemy", "enemy", "Shroud", (0, 0, 2), []))
            objs.append(parts("Enemy2", "enemy", "Skin", (1.2, 0, 3), []))
            objs[-1]["rotation"] = [0, 40, 0]
            objs.append(camera((0, 1.5, -1.5), (-5, 0, 0)))
        objs.append(light("Key", (-1, 2.5, -1), "Point", (1.0, 0.9, 0.8), 1.5, 8))
        objs.append(light("Rim", (2, 2, 4), "Point", (0.6, 0.7, 1.0), 1.0, 8))
    elif view == "surfaces":
        # Each building surface on a stretched cube, as walls and floors are made.
        settings = {"ambientLight": [0.25, 0.24, 0.22]}
        mats = ["Grass", "Earth", "Ground", "Stone", "Plaster", "Brick", "Tiles", "Wallpaper",
                "Wood", "DarkWood", "Iron", "Cloth"]
        for i, mat in enumerate(mats):
            x, z = -5.5 + (i % 6) * 2.2, 3 + (i // 6) * 2.5
            objs.append(item(mat, "cube", mat, (x, 1 + (i // 6) * 1.2, z), scale=(2, 2, 2)))
        objs.append(light("Key", (-3, 5, -2), "Point", (1.0, 0.95, 0.9), 1.6, 20))
        objs.append(light("Fill", (4, 3, -1), "Point", (0.7, 0.75, 0.9), 1.0, 15))
        objs.append(camera((0, 2.2, -4.5), (5, 0, 0)))
    elif view == "ui":
        # The interface pictures as the game's interface draws them, over a dark forest.
        settings = {"fog": True, "fogMode": "exponentialSquared", "fogColor": [0.075, 0.082,
                    0.1], "fogDensity": 0.06, "ambientLight": [0.1, 0.1, 0.12]}
        objs.append(item("Ground", "ground_plate", "Ground", (0, -0.05, 10)))
        for i in range(6):
            objs.append(item("P%d" % i, "pine", "Needles", (-7 + i * 2.8, 0, 8 + (i % 2) * 3)))
        objs.append(camera((0, 1.7, -2), (0, 0, 0)))
        pics = ["ui/player/icon_use.png", "ui/player/icon_done.png",
                "ui/player/icon_mechanic.png", "ui/player/icon_mechanic_touch.png",
                "ui/player/icon_mechanic_headset.png", "ui/player/icon_mechanic_notilt.png",
                "ui/player/icon_save.png"]
        kids = [image("Icon%d" % i, p, (-540 + i * 180, 120), (96, 96))
                for i, p in enumerate(pics)]
        kids.append(image("Plate", "ui/player/stick_plate.png", (-420, -220), (220, 220)))
        kids.append(image("Knob", "ui/player/stick_knob.png", (-390, -200), (100, 100)))
        kids.append(image("Skull", "ui/loading/skull.png", (420, -200), (160, 160)))
        kids.append(image("Title", "ui/menu/title.png", (0, 280), (800, 175)))
        objs.append({"name": "Canvas", "components": [{"type": "Canvas"},
                                                        {"type": "CanvasScaler"}],
                     "children": kids})
    else:
        raise SystemExit("unknown view " + view)
    return {"renderSettings": settings, "objects": objs}


def main(argv):
    out = "/tmp/art-gallery"
    dunmoor = os.path.join(ROOT, "build", "src", "app", "dunmoor")
    views = []
    half = []
    it = iter(argv)
    for a in it:
        if a == "--half":
            half = ["--half"]
        elif a == "--out":
            out = next(it)
        elif a == "--dunmoor":
            dunmoor = next(it)
        else:
            views.append(a)
    views = views or ["forest", "forest_far", "trees", "yard", "buildings", "hall", "rooms",
                      "small", "figure", "ui", "surfaces", "manor"]
    os.makedirs(out, exist_ok=True)
    scratch = tempfile.mkdtemp(prefix="art-gallery-")
    try:
        for entry in os.listdir(CONTENT):
            if entry not in ("scenes", "build.json"):
                os.symlink(os.path.join(os.path.abspath(CONTENT), entry),
                           os.path.join(scratch, entry))
        shutil.copytree(os.path.join(CONTENT, "scenes"), os.path.join(scratch, "scenes"))
        names = []
        for v in views:
            name = "Gallery_" + v
            names.append(name)
            with open(os.path.join(scratch, "scenes", name + ".json"), "w") as f:
                json.dump(scene(v), f, indent=1)
        with open(os.path.join(CONTENT, "build.json")) as f:
            build = json.load(f)
        build["scenes"] += names
        with open(os.path.join(scratch, "build.json"), "w") as f:
            json.dump(build, f)
        for v, name in zip(views, names):
            ppm = os.path.join(scratch, v + ".ppm")
            env = dict(os.environ, DUNMOOR_SCREENSHOT=ppm, DUNMOOR_SCREENSHOT_FRAME="30")
            subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", dunmoor, "run",
                            "--scene", name, "--frames", "35", "--content", scratch,
                            "--data-dir", os.path.join(scratch, "data")], env=env, check=False)
            png = os.path.join(out, "gallery-%s.png" % v)
            subprocess.run([sys.executable, os.path.join(ROOT, "tools", "ppm_to_png.py"), ppm,
                            png] + half, check=True)
            print(png)
    finally:
        shutil.rmtree(scratch)


if __name__ == "__main__":
    main(sys.argv[1:])
