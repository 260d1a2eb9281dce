#!/usr/bin/env python3
"""Writes the visual dressing of the chapters as prefabs: trees, ground plates,
lamps and light arrangements. Deterministic from the seeds below.
    python3 tools/gen_dressing.py          # writes content/prefabs/*Dressing.json
    python3 tools/gen_dressing.py --check  # fails if the forest's differs
The forest's prefab carries no colliders: its walkable geometry stays in the scene (the
cellar of Chapter5 is dressed in its scene file). The mansion's walls, floors and
furniture are in its dressing, made
from its floor plan by tools/gen_mansion.py.
"""
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "art"))
from sceneobj import light, mesh, r3  # noqa: E402,F401

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "prefabs")




CHECK = []  # with --check: the prefabs that differ from what the tool makes


def write(name, root, compact=False):
    """Indented; or, for the forest's many children, one child a line."""
    if compact:
        head = {k: v for k, v in root.items() if k != "children"}
        text = ('{"root": ' + json.dumps(head)[:-1] + ', "children": [\n' +
                ",\n".join(" " + json.dumps(c) for c in root.get("children", [])) + "\n]}}\n")
    else:
        text = json.dumps({"root": root}, indent=1) + "\n"
    path = os.path.join(OUT, name + ".json")
    if "--check" in sys.argv:
        if not os.path.exists(path) or open(path).read() != text:
            CHECK.append(name)
        return
    with open(path, "w") as f:
        f.write(text)


SCENES = os.path.join(os.path.dirname(OUT), "scenes")
MESHES = os.path.join(os.path.dirname(OUT), "meshes")
MATERIALS = os.path.join(os.path.dirname(OUT), "materials")


def art(name, fallback):
    """A generated mesh of the art set when it is there, else the stand-in."""
    return "meshes/%s.gltf" % (name if os.path.exists(os.path.join(MESHES, name + ".gltf")) else fallback)


def mat(name, fallback):
    return "materials/%s.json" % (name if os.path.exists(os.path.join(MATERIALS, name + ".json")) else fallback)


def boxes_of(scene):
    """The scene's navigation-static boxes by name: (centre, size, yaw)."""
    out = {}
    for o in scene["objects"]:
        for c in o.get("components", []):
            if c["type"] == "BoxCollider" and "name" in o:
                sc = o.get("scale", [1, 1, 1])
                ce = c.get("center", [0, 0, 0])
                centre = [o["position"][i] + ce[i] * sc[i] for i in range(3)]
                size = [c["size"][i] * sc[i] for i in range(3)]
                out[o["name"]] = (centre, size, o.get("rotation", [0, 0, 0])[1])
    return out


def sight_posts(scene):
    """Where the enemy may be seen: the first spawn point of every hard spawn."""
    posts = []
    for o in scene["objects"]:
        for s in o.get("set", []):
            if s.get("field") == "forcedSpawn" and s["value"].get("hardSpawn"):
                p, c = o["position"], o["children"][0]["position"]
                posts.append((p[0] + c[0], p[2] + c[2]))
    return posts


def forest():
    """Chapter3: trees where the ground is not walkable, thickest at the paths' edges, and
    the visible side of the scene's walls (fences, the shed, the mansion, the rocks)."""
    scene = json.load(open(os.path.join(SCENES, "Chapter3.json")))
    boxes = boxes_of(scene)
    walk = [(p[0] - s[0] / 2, p[0] + s[0] / 2, p[2] - s[2] / 2, p[2] + s[2] / 2)
            for n, (p, s, _) in boxes.items() if n.startswith("Ground")]
    x0, x1 = min(w[0] for w in walk) - 4, max(w[1] for w in walk) + 4
    z0, z1 = min(w[2] for w in walk) - 4, max(w[3] for w in walk) + 1

    def edge_distance(x, z):
        """How far from the nearest walkable ground (0 on it)."""
        best = 1e9
        for a, b, c, d in walk:
            dx = max(a - x, 0, x - b)
            dz = max(c - z, 0, z - d)
            best = min(best, math.hypot(dx, dz))
        return best

    facade = [b for n, b in boxes.items() if n.startswith("Facade")]
    mansion_z = min(p[2] for p, s, _ in facade) if facade else 1e9
    pen = [(n, p, s) for n, (p, s, _) in sorted(boxes.items())
           if n.startswith("Pen") and n != "PenFloor"]
    # Places walled off inside the grounds (the fountain, the pen) keep free of trees.
    kept = []
    for prefix in ("Fountain", "Pen"):
        bs = [(p, s) for n, (p, s, _) in boxes.items() if n.startswith(prefix)]
        if bs:
            kept.append((min(p[0] - s[0] / 2 for p, s in bs) - 1, max(p[0] + s[0] / 2 for p, s in bs) + 1,
                         min(p[2] - s[2] / 2 for p, s in bs) - 1, max(p[2] + s[2] / 2 for p, s in bs) + 1))

    def kept_free(x, z):
        return any(a <= x <= b and c <= z <= d for a, b, c, d in kept)

    rnd = random.Random(3)
    children = []
    for gx in (-30, 30):
        for gz in (-30, 30):
            children.append(mesh("GroundPlate%+d%+d" % (gx, gz), "meshes/ground_plate.gltf",
                                 mat("Grass", "Ground"), (gx, -0.07, gz)))
    trees = []
    tries = 0
    while len(trees) < 420 and tries < 60000:
        tries += 1
        x, z = rnd.uniform(x0, x1), rnd.uniform(z0, z1)
        if z > mansion_z - 1 and abs(x) < 33 or kept_free(x, z):
            continue
        d = edge_distance(x, z)
        if d < 0.8:
            continue
        # Dense at the edge, thinning out into the dark.
        if rnd.random() > (1.0 if d < 5 else 0.35):
            continue
        gap = 1.7 if d < 5 else 2.6
        if any(abs(x - t[0]) < gap and abs(z - t[1]) < gap and
               math.hypot(x - t[0], z - t[1]) < gap for t in trees):
            continue
        trees.append((x, z, d))
    for i, (x, z, d) in enumerate(trees):
        kind = rnd.random()
        s = rnd.uniform(0.85, 1.5)
        yaw = rnd.uniform(0, 360)
        if kind < 0.55:
            children.append(mesh("Pine%03d" % i, art("pine", "pine"), mat("Needles", "Needles"),
                                 (x, 0, z), (0, yaw, 0), (s, s * rnd.uniform(0.9, 1.3), s)))
        elif kind < 0.8 and os.path.exists(os.path.join(MESHES, "tree_oak.gltf")):
            # The gnarled tree is wide: smaller, and only where it has room.
            s *= 0.55 if d < 3 else 0.75
            oak = mesh("Oak%03d" % i, "meshes/tree_oak.gltf", "materials/Bark.json", (x, 0, z),
                       (0, yaw, 0), (s, s, s))
            oak["children"] = [mesh("Leaves", "meshes/tree_oak_leaves.gltf",
                                    mat("Leaves", "Needles"), (0, 0, 0))]
            children.append(oak)
        elif kind < 0.9 and os.path.exists(os.path.join(MESHES, "stump.gltf")):
            children.append(mesh("Stump%03d" % i, "meshes/stump.gltf", "materials/Bark.json",
                                 (x, 0, z), (0, yaw, 0), (s, s, s)))
        else:
            children.append(mesh("Dead%03d" % i, art("dead_tree", "trunk"), "materials/Bark.json",
                                 (x, 0, z), (rnd.uniform(-6, 6), yaw, rnd.uniform(-6, 6))))
    # Undergrowth along the paths' edges.
    for i in range(90):
        for _ in range(200):
            x, z = rnd.uniform(x0, x1), rnd.uniform(z0, z1)
            if 0.5 < edge_distance(x, z) < 1.6 and not (z > mansion_z - 1 and abs(x) < 33) and not kept_free(x, z):
                break
        if os.path.exists(os.path.join(MESHES, "bush.gltf")):
            b = rnd.uniform(0.8, 1.4)
            children.append(mesh("Bush%02d" % i, "meshes/bush.gltf", mat("Leaves", "Needles"),
                                 (x, 0, z), (0, rnd.uniform(0, 360), 0), (b, b, b)))
        else:
            s = rnd.uniform(0.5, 0.9)
            children.append(mesh("Bush%02d" % i, "meshes/pine.gltf", "materials/Needles.json",
                                 (x, -0.3, z), (0, rnd.uniform(0, 360), 0), (s * 0.9, s * 0.35, s * 0.9)))
    # Boulders among the trees at the paths' edges (the rocks in the way are the scene's).
    rocks = ["rock_a", "rock_b", "rock_c"]
    for i in range(40):
        for _ in range(200):
            x, z = rnd.uniform(x0, x1), rnd.uniform(z0, z1)
            if 1.0 < edge_distance(x, z) < 4 and not (z > mansion_z - 1 and abs(x) < 33) and not kept_free(x, z):
                break
        r = art(rnd.choice(rocks), "cube")
        sc = rnd.uniform(0.6, 1.6)
        cube = r.endswith("cube.gltf")
        children.append(mesh("Boulder%02d" % i, r, "materials/Stone.json",
                             (x, sc * 0.35 if cube else 0, z),
                             (rnd.uniform(-10, 10), rnd.uniform(0, 360), rnd.uniform(-10, 10)),
                             (sc, sc * 0.7, sc * 0.9) if cube else (sc, sc, sc)))
    # The fence on both sides of the gate, as far as it can be seen.
    for n in ("FenceWest", "FenceEast"):
        if n not in boxes:
            continue
        p, s, _ = boxes[n]
        a, b = p[0] - s[0] / 2, p[0] + s[0] / 2
        k = 0
        x = b - 2 if n == "FenceWest" else a
        while a - 0.01 <= x and x + 2 <= b + 0.01 and abs(x) < 30:
            if os.path.exists(os.path.join(MESHES, "fence.gltf")):
                children.append(mesh("%s%02d" % (n, k), "meshes/fence.gltf", "materials/Wood.json",
                                     (x + 1, 0, p[2]), (0, rnd.uniform(-1.5, 1.5), 0)))
            else:
                children.append(mesh("%sPost%02d" % (n, k), "meshes/cube.gltf", "materials/Wood.json",
                                     (x + (0 if n == "FenceWest" else 2), 0.8, p[2]), scale=(0.12, 1.6, 0.12)))
                for h in (0.55,):
                    children.append(mesh("%sRail%02d_%d" % (n, k, h * 100), "meshes/cube.gltf",
                                         "materials/Wood.json", (x + 1, h, p[2]),
                                         (0, 0, rnd.uniform(-2, 2)), (2.0, 0.09, 0.05)))
            k += 1
            x += -2 if n == "FenceWest" else 2
    # The mansion's front: a dark wall of two floors, its windows (a few lit from
    # within), a cornice, the roof, and a porch over the door.
    have_window = os.path.exists(os.path.join(MESHES, "window.gltf"))
    for n, (p, s, _) in sorted(boxes.items()):
        if n.startswith("Facade") and s[0] > 2:
            face = p[2] - s[2] / 2
            children.append(mesh(n + "Roof", "meshes/cube.gltf", mat("DarkWood", "Wood"),
                                 (p[0], 8.6, p[2] + 2.2), (-25, 0, 0), (s[0] + 0.6, 0.3, 4.6)))
            children.append(mesh(n + "Cornice", "meshes/cube.gltf", "materials/Stone.json",
                                 (p[0], 7.9, face - 0.1), scale=(s[0], 0.3, 0.25)))
            children.append(mesh(n + "Band", "meshes/cube.gltf", "materials/Stone.json",
                                 (p[0], 3.9, face - 0.06), scale=(s[0], 0.18, 0.14)))
            xs = [x + 0.5 for x in range(int(p[0] - s[0] / 2) + 2, int(p[0] + s[0] / 2) - 1, 4)
                  if abs(x + 0.5) > 2.5]
            for i, x in enumerate(xs):
                for row, y in enumerate((1.0, 4.6)):
                    lit = rnd.random() < 0.35
                    at = (x, y, face - 0.02)
                    if have_window:
                        w = mesh("%sWindow%d_%d" % (n, i, row), "meshes/window.gltf",
                                 "materials/Wood.json", at, scale=(1.1, 1.5, 1))
                        w["children"] = [mesh("Panes", "meshes/window_panes.gltf",
                                              mat("Glass", "Shroud"), (0, 0, 0))]
                        children.append(w)
                    if lit:
                        children.append(mesh("%sLit%d_%d" % (n, i, row), "meshes/cube.gltf",
                                             "materials/LampGlow.json",
                                             (x, y + 0.7, face - 0.006), scale=(0.95, 1.2, 0.004)))
                    elif not have_window:
                        children.append(mesh("%sWindow%d_%d" % (n, i, row), "meshes/cube.gltf",
                                             "materials/Shroud.json", (x, y + 1.0, face - 0.02),
                                             scale=(1.1, 1.6, 0.05)))
    children.append(mesh("PorchRoof", "meshes/cube.gltf", mat("DarkWood", "Wood"),
                         (0, 3.1, mansion_z - 0.8), (8, 0, 0), (3.4, 0.15, 1.8)))
    for side in (-1, 1):
        children.append(mesh("PorchColumn%+d" % side, "meshes/cube.gltf", "materials/Stone.json",
                             (side * 1.5, 1.5, mansion_z - 1.5), scale=(0.22, 3.0, 0.22)))
    for side in (-1, 1):
        children.append(light("DoorLamp%+d" % side, (side * 1.6, 2.6, mansion_z - 0.6), "Point",
                              (1.0, 0.66, 0.38), 1.8, 7))
        children.append(mesh("DoorLampGlow%+d" % side, "meshes/cube.gltf", "materials/LampGlow.json",
                             (side * 1.6, 2.6, mansion_z - 0.25), scale=(0.14, 0.22, 0.14)))
    # The pen's iron bars.
    for n, p, s in pen:
        along_x = s[0] > s[2]
        length = s[0] if along_x else s[2]
        for j in range(int(length / 0.5) + 1):
            t = -length / 2 + j * 0.5
            pos = (p[0] + t, 1.0, p[2]) if along_x else (p[0], 1.0, p[2] + t)
            children.append(mesh("%sBar%02d" % (n, j), "meshes/cube.gltf", mat("Iron", "Brass"), pos,
                                 scale=(0.04, 2.0, 0.04)))
    # The fountain in the lawn, dry and black.
    if "Fountain" in [n[:8] for n in boxes]:
        fs = [b for n, b in boxes.items() if n.startswith("Fountain")]
        fx0 = min(p[0] - s[0] / 2 for p, s, _ in fs)
        fx1 = max(p[0] + s[0] / 2 for p, s, _ in fs)
        fz0 = min(p[2] - s[2] / 2 for p, s, _ in fs)
        fz1 = max(p[2] + s[2] / 2 for p, s, _ in fs)
        cx, cz = (fx0 + fx1) / 2, (fz0 + fz1) / 2
        children.append(mesh("FountainWater", "meshes/cube.gltf", "materials/Shroud.json",
                             (cx, 0.5, cz), scale=(fx1 - fx0 - 0.6, 0.05, fz1 - fz0 - 0.6)))
        children.append(mesh("FountainColumn", "meshes/cube.gltf", "materials/Stone.json",
                             (cx, 1.3, cz), scale=(0.6, 2.6, 0.6)))
        children.append(mesh("FountainFigure", "meshes/cube.gltf", "materials/Stone.json",
                             (cx, 3.1, cz), (0, 20, 0), (0.35, 1.0, 0.3)))
    # Tall posts where the enemy may stand and watch.
    for i, (sx, sz) in enumerate(sight_posts(scene)):
        # Beside the walkable ground, where he stands by it without the post in the way.
        near = [(sx + r * math.cos(a), sz + r * math.sin(a)) for r in (0.9, 1.5, 2.2, 3.0)
                for a in [k * math.pi / 8 for k in range(16)]]
        x, z = next(((px, pz) for px, pz in near if edge_distance(px, pz) > 0.5),
                    (sx + 0.9, sz + 0.4))
        children.append(mesh("SightPost%d" % i, art("post", "cube"), mat("Wood", "Bark"),
                             (x, 0 if art("post", "cube").endswith("post.gltf") else 1.75, z),
                             scale=(1, 1, 1) if art("post", "cube").endswith("post.gltf") else (0.25, 3.5, 0.25)))
    # Graves beyond the lawn's east edge.
    for i in range(7):
        x, z = 31.5 + (i % 3) * 1.4 + rnd.uniform(-0.2, 0.2), 28 + (i // 3) * 3 + rnd.uniform(-0.3, 0.3)
        g = art("gravestone", "cube")
        children.append(mesh("Grave%d" % i, g, "materials/Stone.json",
                             (x, 0 if g.endswith("gravestone.gltf") else 0.5, z),
                             (rnd.uniform(-6, 6), -90 + rnd.uniform(-15, 15), rnd.uniform(-8, 8)),
                             (1, 1, 1) if g.endswith("gravestone.gltf") else (0.5, 1.0, 0.15)))
    # The moon behind the clouds: cold, faint, from high up.
    children.append(light("Moon", (0, 40, 0), "Directional", (0.55, 0.62, 0.8), 0.22, 100,
                          rotation=(52, 35, 0)))
    # The gate lamp: warm and far, seen down the middle path.
    children.append(mesh("GateLamp", "meshes/lamp.gltf", "materials/Brass.json", (2.5, 0, 13)))
    children.append(mesh("GateLampGlow", "meshes/cube.gltf", "materials/LampGlow.json",
                         (2.5, 1.75, 13), scale=(0.16, 0.22, 0.16)))
    children.append(light("GateLampLight", (2.5, 1.8, 12.6), "Point", (1.0, 0.7, 0.4), 2.2, 9))
    # A lamp at the crossroads and one in the shed, so the first choices can be seen.
    children.append(light("ShedLamp", (-28, 2.2, -12.3), "Point", (1.0, 0.6, 0.32), 1.4, 5))
    children.append(mesh("ShedLampGlow", "meshes/cube.gltf", "materials/LampGlow.json",
                         (-28, 2.3, -11.6), scale=(0.1, 0.15, 0.1)))
    write("ForestDressing", {"name": "ForestDressing", "children": children}, compact=True)


def mansion():
    """The mansion comes from its floor plan (tools/gen_mansion.py)."""
    import gen_mansion
    gen_mansion.main([])


def main():
    forest()
    if "--check" in sys.argv:
        # The mansion has its own check (tools/gen_mansion.py --check).
        for name in CHECK:
            print("gen_dressing: content/prefabs/%s.json differs from what the scene and "
                  "the seeds make" % name)
        return 1 if CHECK else 0
    mansion()
    return 0


if __name__ == "__main__":
    sys.exit(main())
