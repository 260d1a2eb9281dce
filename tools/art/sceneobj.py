"""Scene objects as the dressing generators write them: rounded numbers, mesh
renderers and lights (tools/gen_dressing.py, tools/gen_mansion.py)."""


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
