"""Visual prefabs for the things made of several meshes (one material each), written to
content/prefabs/art/. Each is a root object with the main mesh and its parts as children
at the offsets the meshes were built around; no colliders or behaviour (the chapters add
those). Offsets here are the single place the pivots are written down."""
import json

# name: (root mesh, material, [(child name, mesh, material, position), ...])
PREFABS = {
    "Oak": ("tree_oak", "Bark", [("Leaves", "tree_oak_leaves", "Leaves", (0, 0, 0))]),
    "OakB": ("tree_oak_b", "Bark", [("Leaves", "tree_oak_b_leaves", "Leaves", (0, 0, 0))]),
    "Pine": ("pine", "Needles", []),
    "Well": ("well", "Stone", [("Roof", "well_roof", "OldWood", (0, 0, 0))]),
    # The seat's pivot is on the top beam.
    "Swing": ("swing", "OldWood", [("Seat", "swing_seat", "OldWood", (0, 2.25, 0))]),
    "DoorLeaf": ("door", "Wood", [("Handle", "door_handle", "Brass", (0, 0, 0))]),
    # The frame is centred on its opening; the leaf's hinge is at the opening's left edge.
    "DoorInFrame": ("door_frame", "DarkWood", [("Leaf", "door", "Wood", (-0.5, 0, 0)),
                                               ("Handle", "door_handle", "Brass", (-0.5, 0, 0))]),
    "GrandfatherClock": ("grandfather_clock", "DarkWood", [
        ("Face", "clock_face", "Plaster", (0, 0, 0)),
        ("Hands", "clock_hands", "Iron", (0, 0, 0)),
        ("Pendulum", "pendulum", "Brass", (0, 1.45, -0.07))]),
    # Drawers closed in their slots; each slides out along -Z.
    "DrawerChest": ("drawer_chest", "DarkWood", [
        ("Drawer0", "drawer", "DarkWood", (0, 0.115, -0.2)),
        ("Drawer1", "drawer", "DarkWood", (0, 0.39, -0.2)),
        ("Drawer2", "drawer", "DarkWood", (0, 0.665, -0.2))]),
    "Coffin": ("coffin", "DarkWood", [("Lid", "coffin_lid", "DarkWood", (0, 0, 0))]),
    "Bed": ("bed", "Wood", [("Linen", "bed_linen", "Cloth", (0, 0, 0))]),
    "Fireplace": ("fireplace", "Brick", [("Grate", "fireplace_grate", "Iron", (0, 0, 0)),
                                         ("Logs", "fireplace_logs", "Bark", (0, 0, 0))]),
    "Bookshelf": ("bookshelf", "DarkWood", [("Books", "bookshelf_books", "Books", (0, 0, 0))]),
    "Candle": ("candle", "Wax", [("Flame", "candle_flame", "LampGlow", (0, 0, 0))]),
    "Barrel": ("barrel", "Wood", [("Hoops", "barrel_hoops", "Iron", (0, 0, 0))]),
    "Doll": ("doll", "Cloth", [("Head", "doll_head", "Skin", (0, 0, 0)),
                               ("Eyes", "doll_eyes", "Shroud", (0, 0, 0))]),
    "Chandelier": ("chandelier", "Iron", [("Candles", "chandelier_candles", "Wax", (0, 0, 0)),
                                          ("Flames", "chandelier_flames", "LampGlow", (0, 0, 0))]),
    "Key": ("key", "Brass", []),
    "MusicBox": ("music_box", "DarkWood", [("Crank", "music_box_crank", "Brass", (0, 0, 0))]),
    "Window": ("window", "Wood", [("Panes", "window_panes", "Glass", (0, 0, 0))]),
    "PictureFrame": ("picture_frame", "Wood", [("Picture", "picture", "Wallpaper", (0, 0, 0))]),
    "Dial": ("dial", "Dial", []),
    "Enemy": ("enemy", "Shroud", []),
    # The house seen from its grounds; one window in the tower is lit.
    "Manor": ("manor", "Stone", [("Roof", "manor_roof", "Slate", (0, 0, 0)),
                                 ("Windows", "manor_windows", "Glass", (0, 0, 0)),
                                 ("LitWindow", "manor_window_lit", "LampGlow", (0, 0, 0))]),
}


def renderer(mesh, material):
    return {"type": "MeshRenderer", "mesh": "meshes/%s.gltf" % mesh,
            "material": "materials/%s.json" % material}


def prefab_text(name):
    mesh, material, parts = PREFABS[name]
    root = {"name": name, "components": [renderer(mesh, material)]}
    if parts:
        root["children"] = [{"name": n, "position": list(p), "components": [renderer(m, mat)]}
                            for n, m, mat, p in parts]
    return json.dumps({"root": root}, indent=2) + "\n"
