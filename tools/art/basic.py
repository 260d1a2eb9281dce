"""Plain shapes the scenes build with (the unit cube, floor plates) and the older props
the chapters' dressing places: the gate lamp, the picture frame, dead trunks, the log.
Those keep the sizes the dressing and its colliders were laid out with."""
import math
import random

from geom import Mesh, box, cylinder, lathe, rod, span, tube


def lamp():
    """A lantern on an iron post, 1.95 m; its glass (a glowing box in the dressing) hangs
    between the cage's bars at 1.6 to 1.9 m."""
    m = Mesh()
    m.add(cylinder(0.1, 0.12, 10, top=0.07))
    m.add(cylinder(0.04, 1.45, 8, top=0.03, y=0.12))
    m.add(cylinder(0.08, 0.04, 10, y=1.57))
    for x in (-0.1, 0.1):
        for z in (-0.1, 0.1):
            m.add(rod((x, 1.6, z), (x, 1.9, z), 0.012, segments=5))
    m.add(box(0.26, 0.02, 0.26, (0, 1.6, 0)))
    m.add(lathe([(0.18, 1.9), (0.18, 1.92), (0.0, 2.0)], 4).map(
        lambda p: (p[0] * math.cos(math.pi / 4) - p[2] * math.sin(math.pi / 4), p[1],
                   p[0] * math.sin(math.pi / 4) + p[2] * math.cos(math.pi / 4))))
    m.add(rod((0, 2.0, 0), (0, 2.06, 0), 0.015, segments=6))
    return m


def frame():
    """A picture frame 1.0 x 1.3 m and 8 cm deep, centred: a moulding standing proud on
    both faces round a board, so it reads the same whichever way it hangs."""
    m = Mesh()
    w, h, b = 1.0, 1.3, 0.1
    for x0, x1, y0, y1 in ((-w / 2, w / 2, -h / 2, -h / 2 + b), (-w / 2, w / 2, h / 2 - b, h / 2),
                           (-w / 2, -w / 2 + b, -h / 2 + b, h / 2 - b),
                           (w / 2 - b, w / 2, -h / 2 + b, h / 2 - b)):
        m.add(span(x0, y0, -0.03, x1, y1, 0.03))
        m.add(span(x0 + 0.02, y0 + 0.02, -0.04, x1 - 0.02, y1 - 0.02, 0.04))
    m.add(span(-w / 2 + b, -h / 2 + b, -0.01, w / 2 - b, h / 2 - b, 0.01))
    return m


def gnarled(seed, points, radii, segments):
    rng = random.Random(seed)
    pts = [(p[0] + rng.uniform(-0.04, 0.04), p[1], p[2] + rng.uniform(-0.04, 0.04))
           for p in points]
    return tube(pts, radii, segments, caps=True, rng=rng, wobble=0.12,
                uv_around=max(1, round(2 * math.pi * radii[0])))


def trunk():
    """A dead trunk 6 m high, leaning a little, its top broken off."""
    n = 8
    pts = [(0.06 * math.sin(i * 0.9), 6.0 * i / n, 0.05 * math.cos(i * 1.3)) for i in range(n + 1)]
    radii = [0.25 - 0.13 * i / n for i in range(n + 1)]
    m = gnarled(1601, pts, radii, 10)
    # Splinters where the top snapped.
    rng = random.Random(1602)
    for k in range(5):
        a = 2 * math.pi * k / 5
        c, s = math.cos(a) * 0.08, math.sin(a) * 0.08
        m.add(rod((pts[-1][0] + c, 5.9, pts[-1][2] + s),
                  (pts[-1][0] + c * 1.2, 6.0 + rng.uniform(0.0, 0.3), pts[-1][2] + s * 1.2),
                  0.03, 0.0, segments=4, caps=False))
    return m


def log():
    """A fallen log along X, 10.2 m long and 1.8 m thick, centred on the origin, with the
    stubs of its branches."""
    n = 12
    pts = [(-5.1 + 10.2 * i / n, 0.05 * math.sin(i * 1.1), 0.06 * math.cos(i * 0.7))
           for i in range(n + 1)]
    radii = [0.9 - 0.12 * i / n for i in range(n + 1)]
    m = gnarled(1651, pts, radii, 14)
    rng = random.Random(1652)
    for k in range(4):
        x = -3.5 + k * 2.2
        a = rng.uniform(0.3, 2.8)
        d = (0.0, math.sin(a), math.cos(a))
        start = (x, d[1] * 0.7, d[2] * 0.7)
        m.add(rod(start, (x + 0.2, d[1] * 1.05, d[2] * 1.05), 0.12, 0.06, segments=6))
    return m


def build():
    return {
        "cube": box(1.0, 1.0, 1.0),
        "trunk": trunk(),
        "lamp": lamp(),
        "frame": frame(),
        "log": log(),
        # Floors as thin plates whose texture repeats every few metres.
        "ground_plate": box(60.0, 0.1, 60.0, uv_per_m=0.25),
        "floor_plate": box(30.0, 0.1, 40.0, uv_per_m=0.5),
    }
