"""The mansion seen from its grounds: a dark two-storey house with a tower, wings with
gables, chimneys and rows of windows, to stand at the end of the forest. Four meshes in
one frame (origin at the base centre of the front, the facade facing -Z): the walls,
the roof, the window panes and one lit window."""
import math

from geom import Mesh, box, quad, rot_x, span

W, D, H = 20.0, 12.0, 8.0  # main block: width along X, depth along Z, wall height
FRONT = -D / 2
TOWER = (2.5, 13.0, 1.5)  # half width, wall height, how far it stands out of the front
WINGS = ((-10.0, -5.0), (5.0, 10.0))  # x ranges of the two front wings
WING_OUT = 2.0


def gable(x0, x1, y, z0, z1, rise):
    """A triangular gable wall between x0 and x1 from height y, rise m to its peak, as a
    stack of thin boxes (so it has faces both ways)."""
    m = Mesh()
    steps = 8
    for i in range(steps):
        f0, f1 = i / steps, (i + 1) / steps
        half = (x1 - x0) / 2 * (1 - f0)
        cx = (x0 + x1) / 2
        m.add(span(cx - half, y + rise * f0, z0, cx + half, y + rise * f1, z1, 0.5))
    return m


def windows_at():
    """(x, y bottom, z of the wall's face, width, height) of every window on the front;
    the last is the tower's top window, the lit one."""
    out = []
    for y in (1.3, 5.0):
        for x in (-8.5, -6.5, 6.5, 8.5):
            out.append((x, y, FRONT - WING_OUT, 1.1, 1.9))
        for x in (-3.6, 3.6):
            out.append((x, y, FRONT, 1.1, 1.9))
    out.append((0.0, 5.0, FRONT - TOWER[2], 1.2, 2.0))
    out.append((0.0, 9.3, FRONT - TOWER[2], 1.2, 2.0))
    return out


def walls():
    m = Mesh()
    m.add(span(-W / 2, 0, FRONT, W / 2, H, D / 2, 0.5))
    for x0, x1 in WINGS:
        m.add(span(x0, 0, FRONT - WING_OUT, x1, H, FRONT, 0.5))
        m.add(gable(x0, x1, H, FRONT - WING_OUT, FRONT - WING_OUT + 0.4, 3.0))
    hw, th, out = TOWER
    m.add(span(-hw, 0, FRONT - out, hw, th, FRONT + 2, 0.5))
    # Side gables of the main roof.
    for x in (-W / 2, W / 2 - 0.4):
        m.add(gable(FRONT, D / 2, H, 0, 0.4, 3.0).map(
            lambda p, x=x: (x + (p[2]), p[1], p[0])))
    # Chimneys, a cornice under the eaves, the porch and its steps.
    for x in (-7.0, 7.5):
        m.add(span(x - 0.5, H, 1.0, x + 0.5, H + 5.0, 2.0, 0.5))
        m.add(span(x - 0.6, H + 5.0, 0.9, x + 0.6, H + 5.3, 2.1, 0.5))
    m.add(span(-W / 2 - 0.15, H - 0.3, FRONT - 0.15, W / 2 + 0.15, H, D / 2 + 0.15, 0.5))
    m.add(span(-hw - 0.15, th - 0.3, FRONT - out - 0.15, hw + 0.15, th, FRONT + 2.15, 0.5))
    for i in range(3):
        m.add(span(-1.6 + i * 0.2, 0, FRONT - out - 1.2 + i * 0.35, 1.6 - i * 0.2,
                   0.18 * (i + 1), FRONT - out, 0.5))
    # Window frames and sills standing out of the walls; the doorway's frame.
    for x, y, z, w, h in windows_at():
        m.add(span(x - w / 2 - 0.12, y - 0.15, z - 0.12, x + w / 2 + 0.12, y, z, 0.5))
        m.add(span(x - w / 2 - 0.08, y + h, z - 0.08, x + w / 2 + 0.08, y + h + 0.25, z, 0.5))
        for sx in (x - w / 2 - 0.08, x + w / 2):
            m.add(span(sx, y, z - 0.06, sx + 0.08, y + h, z, 0.5))
        # Mullion and transom: each window four panes.
        m.add(span(x - 0.04, y, z - 0.05, x + 0.04, y + h, z, 0.5))
        m.add(span(x - w / 2, y + h * 0.62, z - 0.05, x + w / 2, y + h * 0.62 + 0.07, z, 0.5))
    z = FRONT - out
    m.add(span(-0.9, 0.54, z - 0.1, -0.7, 3.0, z, 0.5))
    m.add(span(0.7, 0.54, z - 0.1, 0.9, 3.0, z, 0.5))
    m.add(span(-0.9, 3.0, z - 0.1, 0.9, 3.3, z, 0.5))
    return m


def roof():
    m = Mesh()
    rise = 3.0
    half = D / 2 + 0.5
    slope = math.degrees(math.atan2(rise, D / 2))
    length = math.hypot(rise, D / 2) + 0.6
    for side in (-1, 1):
        panel = box(W + 0.8, 0.15, length, uv_per_m=0.5).rotated(rot_x(side * slope))
        m.add(panel.moved(0, H + rise / 2, side * (D / 4 + 0.1)))
    m.add(box(W + 0.8, 0.25, 0.25, (0, H + rise + 0.05, 0)))
    # The wings' roofs run out to their gables, along Z.
    for x0, x1 in WINGS:
        cx, hw = (x0 + x1) / 2, (x1 - x0) / 2
        s = math.degrees(math.atan2(3.0, hw))
        ln = math.hypot(3.0, hw) + 0.4
        for side in (-1, 1):
            panel = box(ln, 0.15, WING_OUT + 3.0, uv_per_m=0.5).rotated(
                ((math.cos(math.radians(s)), -side * math.sin(math.radians(s)), 0),
                 (side * math.sin(math.radians(s)), math.cos(math.radians(s)), 0), (0, 0, 1)))
            m.add(panel.moved(cx - side * hw / 2, H + 1.5, FRONT - WING_OUT / 2 + 0.5))
    # The tower's steep pyramid and its spike.
    hw, th, out = TOWER
    cz = (FRONT - out + FRONT + 2) / 2
    peak = th + 4.5
    z0, z1 = FRONT - out - 0.3, FRONT + 2 + 0.3
    corners = [(-hw - 0.3, th, z0), (hw + 0.3, th, z0), (hw + 0.3, th, z1), (-hw - 0.3, th, z1)]
    tip = (0.0, peak, cz)
    for k in range(4):
        a, b = corners[k], corners[(k + 1) % 4]
        mid = ((a[0] + b[0]) / 2, th, (a[2] + b[2]) / 2)
        n = (mid[0] - tip[0], 2.0, mid[2] - tip[2])
        m.add(Mesh([(a, n, (0, 0)), (b, n, (3, 0)), (tip, n, (1.5, 3))], [0, 1, 2]))
    m.add(box(0.08, 1.5, 0.08, (0, peak + 0.6, cz)))
    return m.flat()


def panes(lit):
    """The dark panes of every window, or (lit) the one upper window in the tower."""
    m = Mesh()
    for i, (x, y, z, w, h) in enumerate(windows_at()):
        is_lit = i == len(windows_at()) - 1
        if is_lit != lit:
            continue
        zz = z - 0.01
        m.add(quad((x - w / 2, y, zz), (x + w / 2, y, zz), (x + w / 2, y + h, zz),
                   (x - w / 2, y + h, zz), (0, 0, -1)))
    if not lit:
        z = FRONT - TOWER[2] - 0.01
        m.add(quad((-0.7, 0.54, z), (0.7, 0.54, z), (0.7, 3.0, z), (-0.7, 3.0, z),
                   (0, 0, -1)))
    return m


def build():
    return {"manor": walls(), "manor_roof": roof(), "manor_windows": panes(False),
            "manor_window_lit": panes(True)}
