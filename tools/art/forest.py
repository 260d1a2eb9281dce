"""The forest's meshes: trees, rocks, fences, the shed, the well, the swing, graves, posts."""
import math
import random

from geom import (Mesh, add, blob, box, cylinder, extrude, mul, norm, rod, rot_x, rot_y,
                  rot_z, span, sub, tube)

# The needles texture keeps a strip of bark along its top and bottom edges (rows that the
# needle tiers never use), so a pine is one mesh with one material.
PINE_BARK_V = (0.955, 0.995)
PINE_NEEDLE_V = (0.1, 0.9)


def branch_path(rng, start, direction, length, steps, gnarl, lift=0.0):
    pts = [start]
    d = norm(direction)
    step = length / steps
    for _ in range(steps):
        d = norm(add(d, (rng.gauss(0, gnarl), rng.gauss(0, gnarl) + lift, rng.gauss(0, gnarl))))
        pts.append(add(pts[-1], mul(d, step)))
    return pts


def grow(rng, mesh, tips, start, direction, length, radius, depth, spread, gnarl, lift,
         forks=3, broken=0.0):
    """A branch and, below `depth`, its forks; the end points go into `tips`."""
    steps = max(2, int(length / 0.8) + 1)
    pts = branch_path(rng, start, direction, length, steps, gnarl, lift)
    if broken and rng.random() < broken:
        pts = pts[:max(2, len(pts) * 2 // 3)]
    radii = [radius * (1 - 0.75 * i / (len(pts) - 1)) for i in range(len(pts))]
    segs = 10 if radius > 0.25 else 7 if radius > 0.08 else 5
    mesh.add(tube(pts, radii, segs, caps=False, rng=rng, wobble=0.12 if radius > 0.1 else 0,
                  uv_around=max(1.0, round(radius * 8))))
    if depth <= 0:
        tips.append((pts[-1], norm(sub(pts[-1], pts[-2]))))
        return
    for k in range(forks):
        t = 0.45 + 0.5 * (k + rng.random()) / forks
        i = min(len(pts) - 2, int(t * (len(pts) - 1)))
        along = norm(sub(pts[i + 1], pts[i]))
        ang = rng.uniform(0, 2 * math.pi)
        side = norm((math.cos(ang), rng.uniform(-0.1, 0.4), math.sin(ang)))
        d = norm(add(mul(along, 1.0 - spread), mul(side, spread)))
        grow(rng, mesh, tips, pts[i], d, length * rng.uniform(0.45, 0.65),
             radii[i] * rng.uniform(0.5, 0.7), depth - 1, spread, gnarl, lift, forks, broken)
    tips.append((pts[-1], norm(sub(pts[-1], pts[-2]))))


def roots(rng, mesh, radius, count):
    for k in range(count):
        a = 2 * math.pi * (k + rng.uniform(-0.2, 0.2)) / count
        d = (math.cos(a), 0.0, math.sin(a))
        start = (d[0] * radius * 0.4, radius * 1.2, d[2] * radius * 0.4)
        pts = [start, add(mul(d, radius * 1.3), (0, radius * 0.35, 0)),
               add(mul(d, radius * 2.6), (0, -0.05, 0))]
        mesh.add(tube(pts, [radius * 0.55, radius * 0.3, radius * 0.08], 6, caps=False))


def tree_oak(seed=1701):
    """A gnarled oak about 8 m: a thick crooked trunk with roots, four limbs forking twice,
    and (a second mesh) clumps of leaves at the outer branches."""
    rng = random.Random(seed)
    bark, tips = Mesh(), []
    trunk = branch_path(rng, (0, 0, 0), (0, 1, 0), 3.6, 6, 0.12)
    radii = [0.55, 0.46, 0.42, 0.4, 0.38, 0.36, 0.34]
    bark.add(tube(trunk, radii, 12, caps=False, rng=rng, wobble=0.1, uv_around=3))
    roots(rng, bark, 0.45, 5)
    for k in range(4):
        a = 2 * math.pi * (k + rng.uniform(-0.25, 0.25)) / 4
        d = norm((math.cos(a), 0.9, math.sin(a)))
        grow(rng, bark, tips, trunk[-1 - (k % 2)], d, rng.uniform(3.6, 4.6), 0.26, 2, 0.55,
             0.22, 0.02)
    leaves = Mesh()
    lrng = random.Random(seed + 1)
    for i, (p, d) in enumerate(tips):
        if p[1] < 3.5 or lrng.random() < 0.25:
            continue
        # A clump of one or two lumps of leaves round each outer twig: a broken outline
        # (the forest places many oaks, so each stays light).
        for k in range(lrng.choice((1, 2))):
            r = lrng.uniform(0.55, 0.9)
            off = (lrng.uniform(-0.5, 0.5), lrng.uniform(-0.1, 0.35), lrng.uniform(-0.5, 0.5))
            leaves.add(blob((r * 1.25, r * 0.75, r * 1.25), seed + 2 + i * 3 + k, rough=0.6,
                            subdiv=1, flat=False).moved(*add(p, off)))
    return bark, leaves


def dead_tree(seed=1811):
    """A dead tree, 5.5 m, its branches broken short."""
    rng = random.Random(seed)
    bark, tips = Mesh(), []
    trunk = branch_path(rng, (0, 0, 0), (0.05, 1, 0), 5.5, 8, 0.07)
    radii = [0.34 * (1 - 0.8 * i / 8) for i in range(9)]
    bark.add(tube(trunk, radii, 10, caps=True, rng=rng, wobble=0.12, uv_around=2))
    roots(rng, bark, 0.3, 4)
    for k in range(5):
        i = 3 + k
        a = rng.uniform(0, 2 * math.pi)
        d = norm((math.cos(a), rng.uniform(0.2, 0.9), math.sin(a)))
        grow(rng, bark, tips, trunk[i], d, rng.uniform(1.2, 2.6) * (1 - k * 0.1),
             radii[i] * 0.55, 1, 0.6, 0.3, -0.02, forks=2, broken=0.6)
    return bark


def pine():
    """A spruce-like pine, 7 m: a trunk and ragged drooping tiers of branches, their tips
    uneven and some missing, each tier turned at random."""
    rng = random.Random(1907)
    m = Mesh()
    height = 7.0
    trunk = branch_path(rng, (0, 0, 0), (0, 1, 0), height * 0.9, 6, 0.02)
    radii = [0.22, 0.17, 0.14, 0.11, 0.08, 0.05, 0.02]
    m.add(tube(trunk, radii, 7, caps=False).uv_scaled(1, 1 / height).uv_into(
        0, PINE_BARK_V[0], 1, PINE_BARK_V[1]))
    tiers = 11
    segs = 18
    for t in range(tiers):
        f = t / (tiers - 1)
        y_top = min(1.3 + f * (height - 1.45) + 0.35, height - 0.05)
        reach = (1.8 * (1 - f) ** 0.85 + 0.25) * rng.uniform(0.85, 1.1)
        drop = (0.35 + 0.55 * (1 - f)) * rng.uniform(0.9, 1.2)
        k = min(len(trunk) - 1, int(f * (len(trunk) - 1)))
        centre = (trunk[k][0], y_top, trunk[k][2])
        phase = rng.uniform(0, 2 * math.pi)
        outer = []
        for s in range(segs):
            a = 2 * math.pi * s / segs + phase + rng.uniform(-0.08, 0.08)
            # Alternate long and short tips, jittered: a ragged, branchy rim.
            r = reach * (1.0 if s % 2 == 0 else 0.62) * rng.uniform(0.7, 1.15)
            if s % 2 == 0 and rng.random() < 0.12:
                r *= 0.55
            outer.append((a, r, drop * rng.uniform(0.8, 1.25)))
        outer.append((outer[0][0] + 2 * math.pi, outer[0][1], outer[0][2]))
        tier = Mesh()
        for band, (rk, yk) in enumerate(((0.0, 0.0), (0.5, 0.3), (1.0, 1.0))):
            for s, (a, r, dy) in enumerate(outer):
                x, z = math.cos(a) * r * rk, math.sin(a) * r * rk
                # The branches arch up a little before their tips droop.
                y = -dy * yk + (0.08 * r if band == 1 else 0.0)
                n = norm((math.cos(a) * dy, r * 0.9, math.sin(a) * dy))
                v = PINE_NEEDLE_V[0] + (PINE_NEEDLE_V[1] - PINE_NEEDLE_V[0]) * rk
                tier.verts.append((add(centre, (x, y + 0.05 * (1 - rk), z)), n,
                                   (s / segs * 6, v)))
        n = segs + 1
        for b in range(2):
            for s in range(segs):
                a0, a1 = b * n + s, b * n + s + 1
                tier.tris += [a0, a1, a1 + n, a0, a1 + n, a0 + n]
        m.add(tier)
    return m


def stump():
    rng = random.Random(2003)
    m = Mesh()
    pts = [(0, 0, 0), (0.02, 0.25, 0), (0.0, 0.5, 0.01)]
    m.add(tube(pts, [0.48, 0.42, 0.4], 12, caps=False, rng=rng, wobble=0.12, uv_around=3))
    # A jagged broken top: a fan from the rim to a point off-centre.
    top = Mesh()
    ring = m.verts[-13:]
    c = (0.05, 0.62, 0.0)
    top.verts.append((c, (0, 1, 0), (0.5, 0.5)))
    for i, (p, n, uv) in enumerate(ring):
        lift = 0.08 * math.sin(i * 2.3) + 0.05
        top.verts.append(((p[0], p[1] + lift, p[2]), (0, 1, 0), (p[0] + 0.5, p[2] + 0.5)))
    for i in range(12):
        top.tris += [0, 1 + i, 2 + i]
    m.add(top.smooth())
    roots(rng, m, 0.35, 5)
    return m


def bush(seed=2111):
    rng = random.Random(seed)
    m = Mesh()
    for i in range(9):
        a = 2 * math.pi * i / 8 + rng.uniform(-0.3, 0.3)
        d = rng.uniform(0.3, 0.65) if i else 0.0
        r = rng.uniform(0.3, 0.5)
        m.add(blob((r, r * 0.8, r), seed + i, rough=0.7, subdiv=1, flat=False)
              .moved(math.cos(a) * d, r * 0.7 + rng.uniform(0, 0.25), math.sin(a) * d))
    return m


def rock(seed, size, rough):
    return blob(size, seed, rough=rough, subdiv=2, flat=True, squash_base=-size[1] * 0.35,
                lumps=7).moved(0, size[1] * 0.3, 0)


def fence():
    rng = random.Random(2207)
    m = Mesh()
    for x in (-1.0, 1.0):
        m.add(box(0.12, 1.3, 0.12, (x, 0.6, 0)))
        m.add(box(0.14, 0.06, 0.14, (x, 1.26, 0)))
    for y in (0.35, 0.95):
        tilt = rng.uniform(-2, 2)
        m.add(box(2.1, 0.1, 0.04, (0, 0, 0)).rotated(rot_z(tilt)).moved(0, y, -0.08))
    return m


def fence_gate():
    m = Mesh()
    m.add(box(0.08, 1.25, 0.06, (0.05, 0.65, 0)))
    m.add(box(0.08, 1.25, 0.06, (1.95, 0.65, 0)))
    for y in (0.2, 0.65, 1.1):
        m.add(box(1.9, 0.1, 0.04, (1.0, y, -0.01)))
    # The brace that keeps the leaf from sagging, from the low hinge side up to the latch.
    m.add(box(2.05, 0.09, 0.035, (0, 0, 0)).rotated(rot_z(25)).moved(1.0, 0.65, 0.02))
    for x in (0.45, 1.0, 1.55):
        m.add(box(0.1, 1.2, 0.025, (x, 0.62, -0.04)))
    return m


def shed():
    """A plank cabin 4 x 3 m, walls 2.3 m, a pitched roof; a 1 x 2.1 m doorway in the -Z
    wall centred on x = 0 (a `door` fits it, hinged at (-0.5, 0, -1.5))."""
    m = Mesh()
    w, d, h, t = 4.0, 3.0, 2.3, 0.1
    # Walls of vertical planks (slightly uneven), the door opening 1 m wide on -Z.
    rng = random.Random(2309)
    plank = 0.2

    def planks(x0, x1, z, y0, y1, face):
        x = x0
        while x < x1 - 1e-6:
            x2 = min(x1, x + plank)
            top = y1 + rng.uniform(-0.03, 0.0)
            m.add(span(x, y0, z - t / 2, x2 - 0.01, top, z + t / 2))
            x = x2

    planks(-w / 2, -0.5, -d / 2, 0, h, -1)
    planks(0.5, w / 2, -d / 2, 0, h, -1)
    m.add(span(-0.5, 2.1, -d / 2 - t / 2, 0.5, h, -d / 2 + t / 2))
    planks(-w / 2, w / 2, d / 2, 0, h, 1)
    for x in (-w / 2, w / 2):
        z = -d / 2
        while z < d / 2 - 1e-6:
            z2 = min(d / 2, z + plank)
            m.add(span(x - t / 2, 0, z, x + t / 2, h + rng.uniform(-0.03, 0.0), z2 - 0.01))
            z = z2
        # Gable: the wall under the roof's ridge.
        m.add(Mesh().add(*(box(t, 0.2, d, (x, h + 0.1 + i * 0.2, 0)).scaled(1, 1, 1 - i * 0.3)
                           for i in range(3))))
    # Corner posts and the door frame.
    for x in (-w / 2, w / 2):
        for z in (-d / 2, d / 2):
            m.add(box(0.16, h, 0.16, (x, h / 2, z)))
    for x in (-0.55, 0.55):
        m.add(box(0.1, 2.1, 0.16, (x, 1.05, -d / 2)))
    # Roof: two slopes meeting over the middle, running along X.
    rise = 0.8
    slope = math.degrees(math.atan2(rise, d / 2))
    length = math.hypot(rise, d / 2) + 0.35
    for side in (-1, 1):
        panel = box(w + 0.5, 0.08, length, (0, 0, 0)).rotated(rot_x(side * slope))
        m.add(panel.moved(0, h + rise / 2 + 0.05, side * (d / 4 + 0.08)))
    m.add(box(w + 0.5, 0.14, 0.14, (0, h + rise + 0.05, 0)))
    return m


def well():
    stone = Mesh()
    rng = random.Random(2411)
    stones = 14
    for row in range(4):
        for k in range(stones):
            a = 2 * math.pi * (k + 0.5 * (row % 2)) / stones
            r = 0.78
            size = (0.36, 0.22, 0.26)
            b = blob((size[0] / 2, size[1] / 2, size[2] / 2), 2412 + row * 50 + k, rough=0.3,
                     subdiv=0)
            stone.add(b.rotated(rot_y(-math.degrees(a) + 90)).moved(
                math.cos(a) * r, 0.12 + row * 0.21 + rng.uniform(-0.01, 0.01), math.sin(a) * r))
    stone.add(cylinder(0.7, 0.05, 16, y=0.02))
    wood = Mesh()
    for x in (-0.95, 0.95):
        wood.add(box(0.12, 2.0, 0.12, (x, 1.0, 0)))
    wood.add(rod((-1.05, 1.65, 0), (1.05, 1.65, 0), 0.06, segments=8))
    for side in (-1, 1):
        wood.add(box(2.3, 0.05, 1.0, (0, 0, 0)).rotated(rot_x(side * 35)).moved(
            0, 2.2, side * 0.38))
    wood.add(box(0.25, 0.3, 0.25, (0, 1.1, 0)))
    wood.add(rod((0, 1.25, 0), (0, 1.62, 0), 0.01, segments=4))
    return stone, wood


def swing():
    frame = Mesh()
    for x in (-1.1, 1.1):
        for z in (-0.55, 0.55):
            frame.add(rod((x, 0, z), (x, 2.25, 0), 0.06, segments=8))
    frame.add(rod((-1.25, 2.25, 0), (1.25, 2.25, 0), 0.07, segments=8))
    seat = Mesh()
    # The seat hangs 1.8 m below its pivot (the origin), the ropes up to the beam.
    for x in (-0.25, 0.25):
        seat.add(rod((x, 0, 0), (x, -1.75, 0), 0.012, segments=5))
    seat.add(box(0.62, 0.04, 0.22, (0, -1.78, 0)))
    return frame, seat


def gravestone():
    outline = []
    w, h = 0.6, 0.9
    for i in range(13):
        a = math.pi * i / 12
        outline.append((w / 2 * math.cos(a), h - w / 2 + w / 2 * math.sin(a) * 0.8))
    outline += [(-w / 2, -0.15), (w / 2, -0.15)]
    # The outline goes round the top then across the bottom; put the right foot first.
    outline = [(w / 2, -0.15)] + outline[:-1]
    m = Mesh()
    m.add(extrude(outline, 0.12, -0.06))
    m.add(box(0.05, 0.32, 0.02, (0, 0.58, -0.065)))
    m.add(box(0.2, 0.05, 0.02, (0, 0.65, -0.065)))
    m.add(box(0.75, 0.12, 0.3, (0, -0.02, 0)))
    return m.rotated(rot_x(-4)).rotated(rot_z(3)).flat()


def grave_cross():
    """A leaning wooden cross for a grave, 1.1 m, the arms 0.5 m, facing -Z."""
    m = Mesh()
    m.add(box(0.08, 1.25, 0.06, (0, 0.47, 0)))
    m.add(box(0.5, 0.07, 0.05, (0, 0.82, -0.005)))
    m.add(box(0.04, 0.04, 0.052, (0, 0.82, -0.01)))
    return m.rotated(rot_z(6)).rotated(rot_x(-5))


def post():
    rng = random.Random(2603)
    m = Mesh()
    pts = [(0, 0, 0), (0.02, 1.0, 0), (0.0, 2.0, 0.02), (-0.02, 3.2, 0.0)]
    m.add(tube(pts, [0.14, 0.13, 0.12, 0.11], 9, caps=True, rng=rng, wobble=0.08))
    m.add(box(1.1, 0.1, 0.1, (0.0, 2.6, 0)).rotated(rot_z(-4)))
    m.add(rod((0.45, 2.55, 0), (0.45, 2.3, 0), 0.01, segments=4))
    return m


def build():
    oak, oak_leaves = tree_oak()
    oak_b, oak_b_leaves = tree_oak(1751)
    well_stone, well_roof = well()
    swing_frame, swing_seat = swing()
    return {
        "tree_oak": oak,
        "tree_oak_leaves": oak_leaves,
        "tree_oak_b": oak_b,
        "tree_oak_b_leaves": oak_b_leaves,
        "pine": pine(),
        "dead_tree": dead_tree(),
        "dead_tree_b": dead_tree(1861),
        "stump": stump(),
        "bush": bush(),
        "bush_b": bush(2151),
        "rock_a": rock(2801, (0.9, 0.6, 0.75), 0.35),
        "rock_b": rock(2802, (0.5, 0.35, 0.45), 0.45),
        "rock_c": rock(2803, (1.8, 1.1, 1.4), 0.4),
        # A low flat slab, half sunk: a stepping stone or the edge of an old path.
        "rock_flat": rock(2804, (1.1, 0.25, 0.8), 0.3),
        "fence": fence(),
        "fence_gate": fence_gate(),
        "shed": shed(),
        "well": well_stone,
        "well_roof": well_roof,
        "swing": swing_frame,
        "swing_seat": swing_seat,
        "gravestone": gravestone(),
        "grave_cross": grave_cross(),
        "post": post(),
    }
