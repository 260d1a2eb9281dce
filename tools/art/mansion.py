"""The mansion's meshes: doors and their frames, stairs, furniture, the clock, the dial,
small things to find, windows."""
import math
import random

from geom import (Mesh, blob, box, cylinder, extrude, lathe, quad, rod, rot_x, rot_z, span,
                  tube)


def panelled(x0, x1, y0, y1, z, depth, rows, cols, border=0.1, gap=0.06):
    """Raised panels on a face at z (depth < 0 stands out towards -Z)."""
    m = Mesh()
    pw = (x1 - x0 - 2 * border - (cols - 1) * gap) / cols
    ph = (y1 - y0 - 2 * border - (rows - 1) * gap) / rows
    for r in range(rows):
        for c in range(cols):
            px = x0 + border + c * (pw + gap)
            py = y0 + border + r * (ph + gap)
            m.add(span(px, py, z, px + pw, py + ph, z + depth))
    return m


def door():
    """The leaf: hinge on the Y axis at the origin, 1 m along +X, 2.1 m high."""
    m = Mesh()
    m.add(span(0.0, 0.0, -0.022, 0.98, 2.08, 0.022))
    for z, d in ((-0.022, -0.012), (0.022, 0.012)):
        m.add(panelled(0.02, 0.96, 0.05, 2.03, z, d, 3, 2, border=0.1, gap=0.08))
    return m


def door_handle():
    """The brass handles of `door`, both sides, in the leaf's own frame."""
    m = Mesh()
    for side in (-1, 1):
        z = side * 0.022
        m.add(span(0.86, 0.9, z, 0.92, 1.1, z + side * 0.008))
        m.add(rod((0.89, 1.0, z), (0.89, 1.0, z + side * 0.05), 0.01, segments=6))
        m.add(rod((0.89, 1.0, z + side * 0.05), (0.77, 1.0, z + side * 0.055), 0.011,
                  segments=6))
        m.add(rod((0.89, 0.95, z), (0.89, 0.95, z + side * 0.004), 0.008, segments=6))
    return m


def door_frame():
    """Around a 1 x 2.1 m opening centred on the origin, 0.24 m deep (a wall's thickness)."""
    m = Mesh()
    w, h, t, d = 1.0, 2.1, 0.09, 0.24
    m.add(span(-w / 2 - t, 0, -d / 2, -w / 2, h, d / 2))
    m.add(span(w / 2, 0, -d / 2, w / 2 + t, h, d / 2))
    m.add(span(-w / 2 - t, h, -d / 2, w / 2 + t, h + t, d / 2))
    # Casings standing proud of the wall on both sides, and a cornice over the lintel.
    for z0, z1 in ((-d / 2 - 0.02, -d / 2), (d / 2, d / 2 + 0.02)):
        m.add(span(-w / 2 - 0.16, 0, z0, -w / 2 - 0.02, h + 0.14, z1))
        m.add(span(w / 2 + 0.02, 0, z0, w / 2 + 0.16, h + 0.14, z1))
        m.add(span(-w / 2 - 0.2, h + 0.14, z0 - (0.02 if z0 < 0 else 0), w / 2 + 0.2, h + 0.24,
                   z1 + (0.02 if z1 > 0 else 0)))
    return m


def stairs():
    """1.2 m wide, rising 2.8 m over 4 m towards -Z from the origin (the first step's foot)."""
    m = Mesh()
    n = 16
    rise, run = 2.8 / n, 4.0 / n
    for i in range(n):
        z0 = -i * run
        m.add(span(-0.6, 0, z0 - run - 0.02, 0.6, (i + 1) * rise, z0))
        m.add(span(-0.62, (i + 1) * rise - 0.03, z0 - run - 0.02, 0.62, (i + 1) * rise + 0.01,
                   z0 + 0.02))
    # Stringers along the sides.
    ang = math.degrees(math.atan2(2.8, 4.0))
    length = math.hypot(2.8, 4.0)
    for x in (-0.64, 0.64):
        m.add(box(0.06, 0.3, length, (0, 0, 0)).rotated(rot_x(ang)).moved(x, 1.4 + 0.1, -2.0))
    # A banister on the +X side: a newel post at the foot, balusters, the rail.
    m.add(box(0.1, 1.1, 0.1, (0.6, 0.55 + rise, -0.1)))
    for i in range(1, n, 2):
        z = -i * run - run / 2
        y0 = (i + 1) * rise
        m.add(cylinder(0.018, 0.85, 6).moved(0.6, y0, z))
    m.add(box(0.06, 0.06, length, (0, 0, 0)).rotated(rot_x(ang)).moved(0.6, 1.4 + rise + 0.85,
                                                                         -2.0))
    return m


def leg(x, z, h, r=0.035):
    return lathe([(r * 0.7, 0), (r, 0.05), (r * 0.6, h * 0.3), (r * 1.2, h * 0.55),
                  (r * 0.7, h * 0.8), (r, h)], 8).moved(x, 0, z)


def table():
    m = Mesh()
    w, d, h = 1.6, 0.9, 0.76
    m.add(box(w, 0.04, d, (0, h - 0.02, 0)))
    m.add(box(w - 0.16, 0.1, d - 0.16, (0, h - 0.09, 0)))
    for x in (-w / 2 + 0.1, w / 2 - 0.1):
        for z in (-d / 2 + 0.1, d / 2 - 0.1):
            m.add(leg(x, z, h - 0.04, 0.04))
    return m


def chair():
    """The sitter faces -Z; the back stands at +Z."""
    m = Mesh()
    s, h = 0.45, 0.46
    m.add(box(s, 0.04, s, (0, h, 0)))
    for x in (-s / 2 + 0.03, s / 2 - 0.03):
        m.add(leg(x, -s / 2 + 0.03, h - 0.02, 0.02))
        m.add(box(0.04, 0.55, 0.04, (x, h + 0.27, s / 2 - 0.03)).moved(0, 0, 0))
        m.add(box(0.04, h, 0.04, (x, h / 2, s / 2 - 0.03)))
    for y in (h + 0.3, h + 0.52):
        m.add(box(s - 0.04, 0.06, 0.025, (0, y, s / 2 - 0.03)))
    for x in (-0.08, 0.0, 0.08):
        m.add(box(0.025, 0.22, 0.015, (x, h + 0.41, s / 2 - 0.03)))
    return m


def bed():
    """A child's bed, 1.9 x 0.95 m, the head at +Z."""
    m = Mesh()
    w, l = 0.95, 1.9
    m.add(box(w, 0.12, l, (0, 0.32, 0)))
    for x in (-w / 2, w / 2):
        m.add(box(0.05, 0.12, l, (x, 0.32, 0)))
    for z, top in ((l / 2, 1.0), (-l / 2, 0.65)):
        m.add(box(w + 0.1, top - 0.05, 0.05, (0, (top - 0.05) / 2, z)))
        for x in (-w / 2 - 0.05, w / 2 + 0.05):
            m.add(cylinder(0.04, top + 0.05, 8).moved(x, 0, z))
            m.add(lathe([(0.0, 0), (0.05, 0.02), (0.05, 0.05), (0.0, 0.09)], 8)
                  .moved(x, top + 0.05, z))
    return m


def bed_linen():
    """Mattress, pillow and a blanket hanging over the sides, in the bed's frame."""
    m = Mesh()
    m.add(box(0.9, 0.16, 1.82, (0, 0.46, 0)))
    m.add(blob((0.3, 0.07, 0.16), 3101, rough=0.1, subdiv=2, flat=False).moved(0, 0.6, 0.7))
    m.add(box(1.0, 0.03, 1.3, (0, 0.56, -0.25)))
    for x in (-0.5, 0.5):
        m.add(box(0.02, 0.28, 1.3, (x, 0.43, -0.25)))
    return m


def wardrobe():
    m = Mesh()
    w, h, d = 1.2, 2.1, 0.6
    m.add(box(w, h - 0.15, d, (0, 0.15 + (h - 0.15) / 2, 0)))
    m.add(box(w + 0.08, 0.1, d + 0.06, (0, h + 0.05, 0)))
    m.add(box(w + 0.04, 0.15, d + 0.02, (0, 0.075, 0)))
    for x0, x1 in ((-w / 2, -0.005), (0.005, w / 2)):
        m.add(panelled(x0, x1, 0.2, h - 0.05, -d / 2, -0.015, 2, 1, border=0.08))
    for x in (-0.05, 0.05):
        m.add(rod((x, 1.1, -d / 2), (x, 1.1, -d / 2 - 0.03), 0.012, segments=6))
    return m


def bookshelf():
    m = Mesh()
    w, h, d, t = 1.0, 2.0, 0.35, 0.03
    m.add(span(-w / 2, 0, -d / 2, -w / 2 + t, h, d / 2))
    m.add(span(w / 2 - t, 0, -d / 2, w / 2, h, d / 2))
    m.add(span(-w / 2, 0, d / 2 - 0.01, w / 2, h, d / 2))
    for i in range(6):
        y = 0.05 + i * (h - 0.1) / 5
        m.add(span(-w / 2, y, -d / 2, w / 2, y + t, d / 2))
    return m


BOOK_SPINES = 8


def bookshelf_books():
    """The books on `bookshelf`'s shelves, for the Books material (a texture of spines)."""
    rng = random.Random(3211)
    m = Mesh()
    w, h, d = 1.0, 2.0, 0.35
    for i in range(5):
        y = 0.05 + i * (h - 0.1) / 5 + 0.03
        x = -w / 2 + 0.04
        while x < w / 2 - 0.08:
            bw = rng.uniform(0.025, 0.06)
            bh = rng.uniform(0.2, 0.3)
            if rng.random() < 0.1:
                x += bw * 2
                continue
            tilt = rng.uniform(-6, 6) if rng.random() < 0.15 else 0.0
            book = box(bw, bh, rng.uniform(0.18, 0.26), (0, bh / 2, 0))
            # Each book takes one of the eight spines of the books texture.
            band = rng.randrange(BOOK_SPINES)
            book = Mesh([(p, n, ((band + 0.5 + 0.7 * p[0] / bw) / BOOK_SPINES, p[1] / bh))
                         for p, n, _ in book.verts], book.tris)
            m.add(book.rotated(rot_z(tilt)).moved(x + bw / 2, y, 0.0))
            x += bw + 0.004
    return m


def drawer_chest():
    """Body with three slots for `drawer`, their fronts on -Z: a drawer placed at
    (0, 0.115 | 0.39 | 0.665, -0.2) sits closed in its slot."""
    m = Mesh()
    w, h, d = 0.9, 0.9, 0.45
    m.add(span(-w / 2, 0.08, -d / 2, -w / 2 + 0.03, h, d / 2))
    m.add(span(w / 2 - 0.03, 0.08, -d / 2, w / 2, h, d / 2))
    m.add(span(-w / 2, 0.08, d / 2 - 0.02, w / 2, h, d / 2))
    m.add(span(-w / 2 - 0.02, h, -d / 2 - 0.02, w / 2 + 0.02, h + 0.03, d / 2 + 0.01))
    for y in (0.085, 0.36, 0.635):
        m.add(span(-w / 2, y, -d / 2, w / 2, y + 0.025, d / 2))
    for x in (-w / 2 + 0.04, w / 2 - 0.04):
        for z in (-d / 2 + 0.04, d / 2 - 0.04):
            m.add(cylinder(0.03, 0.08, 8, top=0.02).moved(x, 0, z))
    return m


def drawer():
    """One drawer, origin at the bottom middle of its front; it slides out along -Z."""
    m = Mesh()
    w, h, d = 0.82, 0.22, 0.4
    m.add(span(-w / 2 - 0.01, 0, -0.02, w / 2 + 0.01, h + 0.01, 0.0))
    m.add(span(-w / 2, 0, 0, w / 2, 0.015, d))
    m.add(span(-w / 2, 0, 0, -w / 2 + 0.015, h * 0.8, d))
    m.add(span(w / 2 - 0.015, 0, 0, w / 2, h * 0.8, d))
    m.add(span(-w / 2, 0, d - 0.015, w / 2, h * 0.8, d))
    for x in (-0.22, 0.22):
        m.add(lathe([(0.0, 0), (0.015, 0.0), (0.01, 0.015), (0.02, 0.03), (0.0, 0.035)], 8)
              .rotated(rot_x(-90)).moved(x, h / 2, -0.02))
    return m


def grandfather_clock():
    """Case 0.5 m wide, 2.1 m tall; the pendulum's pivot is at (0, 1.45, -0.07), in the
    recess behind the trunk's window."""
    m = Mesh()
    m.add(box(0.52, 0.25, 0.34, (0, 0.125, 0)))
    m.add(box(0.4, 1.1, 0.19, (0, 0.8, 0.055)))
    for x in (-0.19, 0.19):
        m.add(box(0.02, 1.1, 0.09, (x, 0.8, -0.085)))
    m.add(box(0.36, 0.3, 0.09, (0, 0.4, -0.085)))
    m.add(box(0.5, 0.5, 0.32, (0, 1.6, 0)))
    m.add(box(0.56, 0.06, 0.36, (0, 1.87, 0)))
    outline = [(0.28, 0), (0.28, 0.05)] + [
        (0.28 * math.cos(a * math.pi / 10), 0.05 + 0.16 * math.sin(a * math.pi / 10))
        for a in range(1, 10)] + [(-0.28, 0.05), (-0.28, 0)]
    m.add(extrude(outline, 0.3, -0.15).moved(0, 1.9, 0))
    # The window the pendulum swings behind: a frame standing proud of the trunk.
    for x in (-0.17, 0.17):
        m.add(box(0.04, 0.84, 0.03, (x, 0.93, -0.13)))
    for y in (0.53, 1.33):
        m.add(box(0.38, 0.04, 0.03, (0, y, -0.13)))
    return m


def clock_face():
    m = Mesh()
    m.add(cylinder(0.17, 0.01, 24).rotated(rot_x(-90)).moved(0, 1.62, -0.16))
    for i in range(12):
        a = math.radians(i * 30)
        m.add(box(0.012, 0.03, 0.004, (0, 0, 0)).rotated(rot_z(-i * 30)).moved(
            math.sin(a) * 0.14, 1.62 + math.cos(a) * 0.14, -0.172))
    return m


def clock_hands():
    """The hands on `clock_face`, at ten to eight."""
    m = Mesh()
    for ang, length, w in ((-60, 0.09, 0.008), (120, 0.13, 0.005)):
        m.add(box(w, length, 0.003, (0, length / 2 - 0.015, 0)).rotated(rot_z(ang)).moved(
            0, 1.62, -0.176))
    m.add(cylinder(0.01, 0.005, 8).rotated(rot_x(-90)).moved(0, 1.62, -0.172))
    return m


def pendulum():
    """Pivot at the origin, hanging 0.75 m down."""
    m = Mesh()
    m.add(box(0.012, 0.62, 0.006, (0, -0.31, 0)))
    m.add(cylinder(0.07, 0.015, 20).rotated(rot_x(-90)).moved(0, -0.68, 0.0075))
    return m


def fireplace():
    """1.6 m wide, 1.25 m tall, its back at z = 0.25 against the wall, the hearth on -Z."""
    m = Mesh()
    w, h, d = 1.6, 1.25, 0.5
    m.add(span(-w / 2, 0, -d / 2, -0.45, h, d / 2))
    m.add(span(0.45, 0, -d / 2, w / 2, h, d / 2))
    m.add(span(-0.45, 0.85, -d / 2, 0.45, h, d / 2))
    m.add(span(-0.45, 0, d / 2 - 0.08, 0.45, 0.85, d / 2))
    m.add(span(-w / 2 - 0.08, h, -d / 2 - 0.08, w / 2 + 0.08, h + 0.07, d / 2))
    m.add(span(-w / 2 - 0.1, 0, -d / 2 - 0.35, w / 2 + 0.1, 0.05, d / 2))
    for x in (-0.62, 0.62):
        m.add(box(0.22, 0.85, 0.06, (x, 0.425, -d / 2 - 0.03)))
    return m


def fireplace_grate():
    """The iron grate in the fireplace's opening, and its soot-black back (in the
    fireplace's frame)."""
    m = Mesh()
    m.add(span(-0.44, 0.05, 0.16, 0.44, 0.84, 0.17))
    for x in (-0.25, 0.25):
        m.add(box(0.03, 0.25, 0.03, (x, 0.17, -0.05)))
    for k in range(6):
        m.add(rod((-0.3 + k * 0.12, 0.26, -0.12), (-0.3 + k * 0.12, 0.3, 0.1), 0.008,
                  segments=4))
    m.add(rod((-0.32, 0.28, -0.12), (0.32, 0.28, -0.12), 0.01, segments=4))
    return m


def fireplace_logs():
    """Two split logs and a third across them on the grate, for a fire."""
    m = Mesh()
    for a, b in (((-0.28, 0.33, -0.05), (0.2, 0.35, 0.08)), ((-0.2, 0.34, 0.07),
                                                           (0.3, 0.33, -0.06)),
                 ((-0.22, 0.43, 0.0), (0.24, 0.41, 0.02))):
        m.add(rod(a, b, 0.05, 0.045, segments=7, uv_around=1))
    return m


def picture_frame():
    """0.6 x 0.8 m moulding, hung with its back at z = 0; see `picture` for the canvas."""
    m = Mesh()
    w, h, b = 0.6, 0.8, 0.07
    for x0, x1, y0, y1 in ((-w / 2, w / 2, 0, b), (-w / 2, w / 2, h - b, h),
                           (-w / 2, -w / 2 + b, b, h - b), (w / 2 - b, w / 2, b, h - b)):
        m.add(span(x0, y0, -0.045, x1, y1, 0.0))
        m.add(span(x0 + 0.015, y0 + 0.015, -0.06, x1 - 0.015, y1 - 0.015, -0.045))
    m.add(span(-w / 2 + b, b, -0.01, w / 2 - b, h - b, 0.0))
    return m


def picture():
    """The canvas inside `picture_frame`: a quad facing -Z, texture 0..1 across it."""
    w, h, b = 0.6, 0.8, 0.07
    x0, x1, y0, y1, z = -w / 2 + b, w / 2 - b, b, h - b, -0.012
    return quad((x0, y0, z), (x1, y0, z), (x1, y1, z), (x0, y1, z), (0, 0, -1))


def dial():
    """A round dial facing -Z, pivot at its centre: a dark face with a brass rim, ticks and
    pointer. For the Dial material: the face takes the texture's dark left half, the brass
    parts its right half."""
    face, brass = Mesh(), Mesh()
    face.add(cylinder(0.3, 0.04, 32).rotated(rot_x(-90)).moved(0, 0, 0.02))
    brass.add(tube([(0, 0, -0.02), (0, 0, -0.05)], [0.31, 0.31], 32, caps=False))
    brass.add(tube([(0, 0, -0.05), (0, 0, -0.02)], [0.27, 0.27], 32, caps=False))
    for i in range(8):
        a = math.radians(i * 45)
        brass.add(box(0.025, 0.06, 0.015, (0, 0, 0)).rotated(rot_z(-i * 45)).moved(
            math.sin(a) * 0.22, math.cos(a) * 0.22, -0.027))
    brass.add(extrude([(0.0, 0.21), (0.035, 0.0), (0.0, -0.07), (-0.035, 0.0)], 0.02, -0.045))
    brass.add(cylinder(0.04, 0.03, 12).rotated(rot_x(-90)).moved(0, 0, -0.035))
    return face.uv_scaled(0.5).uv_into(0.02, 0.02, 0.48, 0.98).add(
        brass.uv_scaled(0.5).uv_into(0.52, 0.02, 0.98, 0.98))


def key():
    """An old iron key lying along +X, 0.12 m long, the bow at -X."""
    m = Mesh()
    m.add(tube([(-0.06 + 0.022 * math.cos(a * math.pi / 6), 0.006,
                 0.022 * math.sin(a * math.pi / 6)) for a in range(13)], [0.005] * 13, 6))
    m.add(rod((-0.04, 0.006, 0), (0.06, 0.006, 0), 0.0045, segments=6))
    m.add(span(0.035, 0.002, 0.0, 0.05, 0.01, 0.022))
    m.add(span(0.05, 0.002, 0.0, 0.058, 0.01, 0.015))
    return m


def music_box():
    """A small wooden box, its lid shut, on four feet; `music_box_crank` is its brass key."""
    m = Mesh()
    m.add(box(0.24, 0.09, 0.16, (0, 0.06, 0)))
    m.add(box(0.25, 0.035, 0.17, (0, 0.125, 0)))
    m.add(box(0.2, 0.008, 0.12, (0, 0.146, 0)))
    for x in (-0.1, 0.1):
        for z in (-0.06, 0.06):
            m.add(cylinder(0.012, 0.015, 6).moved(x, 0, z))
    return m


def music_box_crank():
    """The winding key on the box's right side and the hinge and clasp at its front."""
    m = Mesh()
    m.add(rod((0.12, 0.06, 0), (0.15, 0.06, 0), 0.005, segments=5))
    m.add(box(0.006, 0.045, 0.02, (0.152, 0.06, 0)))
    m.add(lathe([(0.0, 0.0), (0.01, 0.0), (0.01, 0.006), (0.0, 0.006)], 8)
          .rotated(rot_z(-90)).moved(0.155, 0.085, 0))
    m.add(lathe([(0.0, 0.0), (0.01, 0.0), (0.01, 0.006), (0.0, 0.006)], 8)
          .rotated(rot_z(-90)).moved(0.155, 0.035, 0))
    m.add(box(0.03, 0.03, 0.004, (0, 0.11, -0.082)))
    return m
def rocking_chair():
    m = Mesh()
    for x in (-0.23, 0.23):
        pts = [(x, 0.06 - 0.06 * math.cos((t - 0.5) * 2.0), -0.45 + 0.9 * t) for t in
               (i / 8 for i in range(9))]
        m.add(tube(pts, [0.02] * 9, 6))
        for z in (-0.2, 0.2):
            m.add(rod((x, 0.03, z), (x, 0.45, z * 0.9), 0.018, segments=6))
        m.add(rod((x, 0.45, 0.18), (x, 1.1, 0.32), 0.02, segments=6))
    m.add(box(0.5, 0.04, 0.45, (0, 0.46, 0)))
    for i in range(7):
        x = -0.18 + i * 0.06
        m.add(rod((x, 0.5, 0.2), (x, 1.05, 0.31), 0.01, segments=5))
    m.add(rod((-0.25, 1.08, 0.315), (0.25, 1.08, 0.315), 0.025, segments=6))
    return m


def candle():
    """A candle in its holder, 0.2 m; the flame (`candle_flame`) sits at y = 0.2."""
    m = Mesh()
    m.add(lathe([(0.0, 0.0), (0.05, 0.0), (0.05, 0.01), (0.015, 0.02), (0.018, 0.04),
                 (0.0, 0.04)], 12))
    m.add(lathe([(0.0, 0.04), (0.011, 0.04), (0.011, 0.19), (0.009, 0.195), (0.0, 0.192)], 10))
    m.add(rod((0, 0.19, 0), (0, 0.2, 0), 0.0015, segments=4))
    return m


def candle_flame():
    return lathe([(0.0, 0.198), (0.005, 0.205), (0.006, 0.215), (0.003, 0.228), (0.0, 0.236)],
                 8)


def crate():
    m = Mesh()
    s = 0.8
    m.add(box(s - 0.04, s - 0.04, s - 0.04, (0, s / 2, 0)))
    for axis in range(3):
        for a in (-1, 1):
            for b in (-1, 1):
                size = [0.08, 0.08, 0.08]
                size[axis] = s
                pos = [0.0, 0.0, 0.0]
                others = [k for k in range(3) if k != axis]
                pos[others[0]] = a * (s / 2 - 0.04)
                pos[others[1]] = b * (s / 2 - 0.04)
                pos[1] += s / 2
                m.add(box(*size, tuple(pos)))
    m.add(box(0.06, s * 1.3, 0.02, (0, 0, 0)).rotated(rot_z(45)).moved(0, s / 2, -s / 2 + 0.01))
    return m


def barrel():
    prof = [(0.0, 0.0)] + [(0.28 + 0.06 * math.sin(math.pi * i / 8), 0.9 * i / 8)
                           for i in range(9)] + [(0.0, 0.88)]
    return lathe(prof, 18)


def barrel_hoops():
    m = Mesh()
    for t in (0.1, 0.3, 0.7, 0.9):
        r = 0.28 + 0.06 * math.sin(math.pi * t) + 0.006
        m.add(tube([(0, 0.9 * t - 0.02, 0), (0, 0.9 * t + 0.02, 0)], [r, r], 18, caps=False))
    return m


def chandelier():
    """Iron ring with six arms and candle cups, 0.9 m across; its chain goes up to y = 1.2."""
    m = Mesh()
    m.add(rod((0, 0.4, 0), (0, 1.2, 0), 0.012, segments=5))
    m.add(lathe([(0.0, 0.2), (0.06, 0.25), (0.04, 0.35), (0.0, 0.42)], 10))
    ring = [(0.42 * math.cos(a * math.pi / 12), 0.3, 0.42 * math.sin(a * math.pi / 12))
            for a in range(25)]
    m.add(tube(ring, [0.015] * 25, 6, caps=False))
    for i in range(6):
        a = i * math.pi / 3
        c, s = math.cos(a), math.sin(a)
        m.add(tube([(0.05 * c, 0.3, 0.05 * s), (0.25 * c, 0.22, 0.25 * s),
                    (0.42 * c, 0.3, 0.42 * s), (0.45 * c, 0.42, 0.45 * s)], [0.012] * 4, 5))
        m.add(cylinder(0.03, 0.03, 8).moved(0.45 * c, 0.42, 0.45 * s))
    return m


def chandelier_candles():
    """Six candle stubs in the chandelier's cups, each a different height; the flames
    (`chandelier_flames`) sit on them."""
    rng = random.Random(3401)
    m, flames = Mesh(), Mesh()
    for i in range(6):
        a = i * math.pi / 3
        c, s = math.cos(a), math.sin(a)
        h = rng.uniform(0.06, 0.14)
        m.add(cylinder(0.012, h, 8).moved(0.45 * c, 0.45, 0.45 * s))
        flames.add(lathe([(0.0, 0.0), (0.006, 0.008), (0.007, 0.02), (0.003, 0.032),
                          (0.0, 0.04)], 8).moved(0.45 * c, 0.45 + h + 0.004, 0.45 * s))
    return m, flames


def window():
    """1.0 x 1.4 m frame with mullions, the sill at y = 0, centred in a 0.24 m wall."""
    m = Mesh()
    w, h, t = 1.0, 1.4, 0.07
    m.add(span(-w / 2 - t, 0, -0.1, w / 2 + t, t, 0.1))
    m.add(span(-w / 2 - t - 0.05, -0.04, -0.16, w / 2 + t + 0.05, 0.0, 0.1))
    m.add(span(-w / 2 - t, h - t, -0.1, w / 2 + t, h, 0.1))
    m.add(span(-w / 2 - t, 0, -0.1, -w / 2, h, 0.1))
    m.add(span(w / 2, 0, -0.1, w / 2 + t, h, 0.1))
    m.add(span(-0.02, t, -0.03, 0.02, h - t, 0.03))
    for y in (0.45, 0.9):
        m.add(span(-w / 2, y - 0.02, -0.03, w / 2, y + 0.02, 0.03))
    return m


def window_panes():
    w, h = 1.0, 1.4
    return quad((-w / 2, 0.07, 0.0), (w / 2, 0.07, 0.0), (w / 2, h - 0.07, 0.0),
                (-w / 2, h - 0.07, 0.0), (0, 0, -1))


def wainscot():
    """Panelling for the lower metre of a wall: a 2 m section along X (from -1 to 1, so
    sections chain), its back at z = 0 against the wall, the panels facing -Z; a rail on
    top and a skirting board at the foot."""
    m = Mesh()
    m.add(span(-1.0, 0.0, -0.02, 1.0, 1.0, 0.0))
    m.add(panelled(-1.0, 1.0, 0.14, 0.92, -0.02, -0.012, 1, 3, border=0.06, gap=0.08))
    m.add(span(-1.0, 0.0, -0.045, 1.0, 0.14, -0.02))
    m.add(span(-1.0, 0.92, -0.05, 1.0, 1.0, -0.02))
    m.add(span(-1.0, 0.985, -0.06, 1.0, 1.01, -0.02))
    return m


def cornice():
    """A moulding for where a wall meets the ceiling: 2 m along X (from -1 to 1), its back
    at z = 0 and its top at y = 0 (hang it at the ceiling's height)."""
    m = Mesh()
    for k, (depth, high) in enumerate(((0.03, 0.22), (0.06, 0.15), (0.09, 0.09), (0.12, 0.04))):
        m.add(span(-1.0, -high, -depth, 1.0, -high + 0.05 + 0.02 * k, 0.0))
    return m


COFFIN = [(0.0, 1.0), (0.22, 1.0), (0.33, 0.55), (0.18, -1.0), (-0.18, -1.0), (-0.33, 0.55),
          (-0.22, 1.0)]


def coffin_part(y0, height, grow=0.0):
    """The coffin's six-sided outline (head at +Z), extruded up from y0."""
    outline = [(x * (1 + grow), z * (1 + grow * 0.5)) for x, z in COFFIN[1:]]
    prism = extrude(outline, height, y0)
    return prism.map(lambda p: (p[0], p[2], p[1]), lambda n: (n[0], n[2], n[1]))


def coffin():
    """A plain wooden coffin 2 m long, head towards +Z, lying on the floor; its lid is
    `coffin_lid`, closed in the same frame."""
    return coffin_part(0.0, 0.42)


def coffin_lid():
    m = coffin_part(0.42, 0.06, grow=0.04)
    m.add(box(0.05, 0.02, 0.55, (0, 0.49, 0.25)), box(0.3, 0.02, 0.05, (0, 0.49, 0.38)))
    return m


def build():
    return {
        "coffin": coffin(), "coffin_lid": coffin_lid(),
        "wainscot": wainscot(), "cornice": cornice(),
        "door": door(), "door_handle": door_handle(), "door_frame": door_frame(),
        "stairs": stairs(), "table": table(), "chair": chair(), "bed": bed(),
        "bed_linen": bed_linen(), "wardrobe": wardrobe(), "bookshelf": bookshelf(),
        "bookshelf_books": bookshelf_books(), "drawer_chest": drawer_chest(),
        "drawer": drawer(), "grandfather_clock": grandfather_clock(),
        "clock_face": clock_face(), "clock_hands": clock_hands(), "pendulum": pendulum(),
        "fireplace": fireplace(), "fireplace_grate": fireplace_grate(),
        "fireplace_logs": fireplace_logs(),
        "picture_frame": picture_frame(), "picture": picture(), "dial": dial(), "key": key(),
        "music_box": music_box(), "music_box_crank": music_box_crank(),
        "rocking_chair": rocking_chair(), "candle": candle(),
        "candle_flame": candle_flame(), "crate": crate(), "barrel": barrel(),
        "barrel_hoops": barrel_hoops(), "chandelier": chandelier(),
        "chandelier_candles": chandelier_candles()[0],
        "chandelier_flames": chandelier_candles()[1], "window": window(),
        "window_panes": window_panes(),
    }
