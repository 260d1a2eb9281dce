"""Plain shapes the scenes build with: the unit cube, floor plates, the lamp, old trunks."""
from geom import Mesh, box, cylinder, rot_z


def build():
    # Bark textures repeat about every metre around as well as along.
    log = cylinder(0.9, 10.2, 12, uv_around=6).moved(0, -5.1, 0).rotated(rot_z(-90))
    return {
        "cube": box(1.0, 1.0, 1.0),
        "trunk": cylinder(0.25, 6.0, 10, top=0.12, uv_around=2),
        "lamp": Mesh().add(cylinder(0.05, 1.6, 8), cylinder(0.22, 0.3, 10, top=0.08, y=1.6)),
        "frame": box(1.0, 1.3, 0.08),
        # A fallen log lying along x, centred on the origin.
        "log": log,
        # Floors as thin plates whose texture repeats every few metres.
        "ground_plate": box(60.0, 0.1, 60.0, uv_per_m=0.25),
        "floor_plate": box(30.0, 0.1, 40.0, uv_per_m=0.5),
    }
