"""Figures: the enemy (a tall thin shape, long limbs, no face) and the doll."""
import math
import random

from geom import Mesh, blob, lathe, tube


def limb(points, r0, r1, segs=7):
    n = len(points)
    return tube(points, [r0 + (r1 - r0) * i / (n - 1) for i in range(n)], segs)


def coat(rng):
    """A long coat from the shoulders to below the knees, open at the front, its hem
    ragged and hanging in tatters."""
    m = Mesh()
    segs = 16
    rows = [(1.95, 0.17, 0.11), (1.7, 0.15, 0.1), (1.4, 0.15, 0.11), (1.1, 0.19, 0.14),
            (0.8, 0.23, 0.17), (0.55, 0.26, 0.19)]
    # Leave the front open: the ring runs from one lapel round the back to the other.
    a0, a1 = -math.pi / 2 + 0.35, 3 * math.pi / 2 - 0.35
    hem = [rng.uniform(0.0, 0.22) if s % 2 else rng.uniform(0.0, 0.06) for s in range(segs + 1)]
    n = segs + 1
    for i, (y, rx, rz) in enumerate(rows):
        for s in range(n):
            a = a0 + (a1 - a0) * s / segs
            drop = hem[s] if i == len(rows) - 1 else 0.0
            sway = 0.03 * math.sin(s * 1.7 + i) * (i / len(rows))
            p = (math.cos(a) * rx + sway, y - drop, math.sin(a) * rz - 0.03 - 0.02 * (y > 1.6))
            m.verts.append((p, (math.cos(a), 0.0, math.sin(a)), (s / segs, y)))
    for i in range(len(rows) - 1):
        for s in range(segs):
            a, b = i * n + s, i * n + s + 1
            m.tris += [a, b, b + n, a, b + n, a + n]
    return m


def enemy():
    """About 2.4 m tall, feet at the origin, facing -Z; arms hanging to the knees, in a
    long ragged coat."""
    m = Mesh()
    m.add(coat(random.Random(4102)))
    # Legs: long and a little bent, feet close together.
    for side in (-1, 1):
        x = side * 0.09
        m.add(limb([(x, 0.02, -0.02), (x * 1.05, 0.55, 0.0), (x * 1.1, 0.6, -0.01),
                    (x * 1.2, 1.1, 0.02), (x * 1.3, 1.22, 0.0)], 0.035, 0.06))
        m.add(limb([(x, 0.0, -0.12), (x, 0.03, 0.05)], 0.03, 0.035, 6))
    # Torso: narrow, a slight stoop forward at the shoulders.
    m.add(lathe([(0.0, 1.18), (0.13, 1.2), (0.12, 1.35), (0.1, 1.55), (0.14, 1.8),
                 (0.17, 1.95), (0.12, 2.02), (0.05, 2.06), (0.0, 2.07)], 12)
          .scaled(1.0, 1.0, 0.6).map(lambda p: (p[0], p[1], p[2] - max(0.0, p[1] - 1.6) * 0.25)))
    # Neck and an elongated, featureless head tipped forward.
    m.add(limb([(0, 2.02, -0.12), (0, 2.12, -0.14)], 0.035, 0.03, 6))
    m.add(blob((0.085, 0.14, 0.1), 4101, rough=0.05, subdiv=2, flat=False)
          .moved(0, 2.24, -0.17))
    # Arms: from the shoulders down past the knees, elbows slightly bent, long fingers.
    for side in (-1, 1):
        sx = side * 0.18
        wrist = (side * 0.27, 0.78, -0.2)
        m.add(limb([(sx, 1.93, -0.1), (side * 0.23, 1.6, -0.1), (side * 0.26, 1.3, -0.08),
                    (side * 0.27, 1.05, -0.15), wrist], 0.04, 0.022))
        for f in range(4):
            a = (f - 1.5) * 0.35
            tip = (wrist[0] + side * 0.02 * math.sin(a), wrist[1] - 0.22 + abs(a) * 0.05,
                   wrist[2] - 0.02 + 0.03 * math.cos(a) * (f - 1.5))
            mid = ((wrist[0] + tip[0]) / 2 + side * 0.01, (wrist[1] + tip[1]) / 2,
                   (wrist[2] + tip[2]) / 2 - 0.015)
            m.add(limb([wrist, mid, tip], 0.008, 0.004, 4))
    return m


def doll():
    """A sitting rag doll, 0.35 m, facing -Z; `doll_head` is its pale head."""
    m = Mesh()
    m.add(lathe([(0.0, 0.0), (0.07, 0.01), (0.075, 0.06), (0.06, 0.14), (0.045, 0.19),
                 (0.0, 0.2)], 10).scaled(1.0, 1.0, 0.75))
    for side in (-1, 1):
        m.add(limb([(side * 0.04, 0.03, -0.01), (side * 0.05, 0.025, -0.12),
                    (side * 0.055, 0.02, -0.16)], 0.022, 0.018, 6))
        m.add(limb([(side * 0.055, 0.17, 0.0), (side * 0.09, 0.1, -0.02),
                    (side * 0.1, 0.05, -0.04)], 0.016, 0.014, 6))
    return m


def doll_head():
    return blob((0.055, 0.06, 0.055), 4201, rough=0.03, subdiv=2, flat=False).moved(0, 0.25, 0)


def doll_eyes():
    """Two black buttons sewn on the doll's head, a little apart and not level."""
    m = Mesh()
    for x, y in ((-0.02, 0.258), (0.021, 0.262)):
        m.add(lathe([(0.0, 0.0), (0.011, 0.0), (0.012, 0.003), (0.0, 0.005)], 10)
              .rotated(((1, 0, 0), (0, 0, 1), (0, -1, 0))).moved(x, y, -0.052))
    return m


def build():
    return {"enemy": enemy(), "doll": doll(), "doll_head": doll_head(), "doll_eyes": doll_eyes()}
