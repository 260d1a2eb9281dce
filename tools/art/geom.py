"""Triangle meshes built from a few primitives, for the game's generated art.

Conventions (the game's world is left-handed: +X right, +Y up, +Z forward):
metres, +Y up, the front of a thing faces -Z. Every primitive gives outward normals;
`Mesh.finish()` turns each triangle so it winds clockwise seen from outside, as the
renderer's culling expects. Randomness comes only from `random.Random(seed)` streams
passed in, so the same seeds give the same bytes.
"""
import math
import random


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    ln = math.sqrt(dot(a, a))
    return (0.0, 1.0, 0.0) if ln < 1e-12 else (a[0] / ln, a[1] / ln, a[2] / ln)


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t)


def basis(axis):
    """Two unit vectors perpendicular to `axis` and to each other."""
    axis = norm(axis)
    ref = (0.0, 0.0, 1.0) if abs(axis[1]) > 0.9 else (0.0, 1.0, 0.0)
    u = norm(cross(ref, axis))
    return u, cross(axis, u)


def rot_x(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return ((1, 0, 0), (0, c, -s), (0, s, c))


def rot_y(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return ((c, 0, s), (0, 1, 0), (-s, 0, c))


def rot_z(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return ((c, -s, 0), (s, c, 0), (0, 0, 1))


def apply(m, v):
    return (dot(m[0], v), dot(m[1], v), dot(m[2], v))


class Mesh:
    """Vertices as (position, normal, uv) and three indices per triangle."""

    def __init__(self, verts=None, tris=None):
        self.verts = list(verts or [])
        self.tris = list(tris or [])

    def add(self, *others):
        for o in others:
            base = len(self.verts)
            self.verts += o.verts
            self.tris += [i + base for i in o.tris]
        return self

    def map(self, pos_fn, nrm_fn=None):
        nrm_fn = nrm_fn or (lambda n: n)
        return Mesh([(pos_fn(p), norm(nrm_fn(n)), uv) for p, n, uv in self.verts], self.tris)

    def moved(self, dx, dy=0.0, dz=0.0):
        return self.map(lambda p: (p[0] + dx, p[1] + dy, p[2] + dz))

    def rotated(self, m):
        return self.map(lambda p: apply(m, p), lambda n: apply(m, n))

    def scaled(self, sx, sy=None, sz=None):
        sy = sx if sy is None else sy
        sz = sx if sz is None else sz
        return self.map(lambda p: (p[0] * sx, p[1] * sy, p[2] * sz),
                        lambda n: (n[0] / sx, n[1] / sy, n[2] / sz))

    def uv_scaled(self, su, sv=None):
        sv = su if sv is None else sv
        return Mesh([(p, n, (uv[0] * su, uv[1] * sv)) for p, n, uv in self.verts], self.tris)

    def uv_into(self, u0, v0, u1, v1):
        """Squeezes texture coordinates 0..1 into one band of an atlas texture."""
        return Mesh([(p, n, (u0 + (u1 - u0) * (uv[0] % 1.0), v0 + (v1 - v0) * min(1.0, max(
            0.0, uv[1])))) for p, n, uv in self.verts], self.tris)

    def flat(self):
        """One normal per triangle (vertices unshared): facets for rocks and carved things."""
        out = Mesh()
        for i in range(0, len(self.tris), 3):
            a, b, c = (self.verts[j] for j in self.tris[i:i + 3])
            n = norm(cross(sub(c[0], a[0]), sub(b[0], a[0])))
            if dot(n, add(add(a[1], b[1]), c[1])) < 0:
                n = mul(n, -1)
            base = len(out.verts)
            out.verts += [(a[0], n, a[2]), (b[0], n, b[2]), (c[0], n, c[2])]
            out.tris += [base, base + 1, base + 2]
        return out

    def smooth(self):
        """Normals averaged from the faces around each vertex (after a displacement)."""
        acc = [(0.0, 0.0, 0.0)] * len(self.verts)
        keyed = {}
        for i in range(0, len(self.tris), 3):
            a, b, c = (self.verts[j][0] for j in self.tris[i:i + 3])
            n = cross(sub(c, a), sub(b, a))
            if dot(n, add(add(self.verts[self.tris[i]][1], self.verts[self.tris[i + 1]][1]),
                          self.verts[self.tris[i + 2]][1])) < 0:
                n = mul(n, -1)
            for j in self.tris[i:i + 3]:
                key = tuple(round(x, 5) for x in self.verts[j][0])
                keyed[key] = add(keyed.get(key, (0.0, 0.0, 0.0)), n)
        for j, (p, _, _) in enumerate(self.verts):
            acc[j] = keyed.get(tuple(round(x, 5) for x in p), (0.0, 1.0, 0.0))
        return Mesh([(p, norm(acc[j]), uv) for j, (p, _, uv) in enumerate(self.verts)], self.tris)

    def finish(self):
        """Rounds the data and winds every triangle clockwise seen from outside (the side
        its vertex normals point to): in these coordinates, cross(c - a, b - a) outward."""
        verts = [(tuple(round(x, 5) for x in p), tuple(round(x, 5) for x in n),
                  tuple(round(x, 5) for x in uv)) for p, n, uv in self.verts]
        tris = []
        for i in range(0, len(self.tris), 3):
            a, b, c = self.tris[i:i + 3]
            pa, pb, pc = verts[a][0], verts[b][0], verts[c][0]
            face = cross(sub(pc, pa), sub(pb, pa))
            if dot(face, face) < 1e-16:
                continue
            if dot(face, add(add(verts[a][1], verts[b][1]), verts[c][1])) < 0:
                b, c = c, b
            tris += [a, b, c]
        return Mesh(verts, tris)


def quad(p0, p1, p2, p3, n, uvs=((0, 0), (1, 0), (1, 1), (0, 1))):
    return Mesh([(p0, n, uvs[0]), (p1, n, uvs[1]), (p2, n, uvs[2]), (p3, n, uvs[3])],
                [0, 1, 2, 0, 2, 3])


def box(sx, sy, sz, at=(0.0, 0.0, 0.0), uv_per_m=1.0):
    """A box of that size centred on `at`; texture coordinates in metres times uv_per_m."""
    m = Mesh()
    faces = [((1, 0, 0), (0, 0, 1), (0, 1, 0)), ((-1, 0, 0), (0, 0, 1), (0, 1, 0)),
             ((0, 1, 0), (1, 0, 0), (0, 0, 1)), ((0, -1, 0), (1, 0, 0), (0, 0, 1)),
             ((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (1, 0, 0), (0, 1, 0))]
    half = (sx / 2, sy / 2, sz / 2)
    for n, u, v in faces:
        du = sum(half[k] * 2 * u[k] for k in range(3))
        dv = sum(half[k] * 2 * v[k] for k in range(3))
        pts, uvs = [], []
        for a, b in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            pts.append(tuple(at[k] + half[k] * (n[k] + a * u[k] + b * v[k]) for k in range(3)))
            uvs.append(((a + 1) / 2 * du * uv_per_m, (b + 1) / 2 * dv * uv_per_m))
        m.add(quad(*pts, n, uvs))
    return m


def span(x0, y0, z0, x1, y1, z1, uv_per_m=1.0):
    """A box between two corners."""
    return box(abs(x1 - x0), abs(y1 - y0), abs(z1 - z0),
               ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2), uv_per_m)


def tube(points, radii, segments=8, caps=True, rng=None, wobble=0.0, uv_around=1.0):
    """A tube through `points` (a path) with a radius per point; `wobble` roughens the
    ring radii by that fraction (bark, gnarls). Texture u goes around, v along in metres."""
    m = Mesh()
    rings = []
    length = 0.0
    prev_u = None
    for i, p in enumerate(points):
        d = sub(points[min(i + 1, len(points) - 1)], points[max(i - 1, 0)])
        u, w = basis(d)
        if prev_u is not None:
            # Carry the previous ring's frame along so the tube does not twist.
            axis = norm(d)
            u = norm(sub(prev_u, mul(axis, dot(prev_u, axis))))
            w = cross(axis, u)
        prev_u = u
        if i:
            length += math.sqrt(dot(sub(p, points[i - 1]), sub(p, points[i - 1])))
        ring = []
        for s in range(segments + 1):
            a = 2 * math.pi * (s % segments) / segments
            r = radii[i]
            if rng is not None and wobble and s < segments:
                r *= 1.0 + wobble * (rng.random() * 2 - 1)
            dirv = add(mul(u, math.cos(a)), mul(w, math.sin(a)))
            ring.append((add(p, mul(dirv, r)), dirv, (s / segments * uv_around, length)))
        if rng is not None and wobble:
            # The seam's last vertex closes the ring where its first (roughened) one is.
            ring[segments] = (ring[0][0], ring[0][1], (uv_around, length))
        rings.append(ring)
    for ring in rings:
        m.verts += ring
    n = segments + 1
    for i in range(len(rings) - 1):
        for s in range(segments):
            a, b = i * n + s, i * n + s + 1
            c, d = a + n, b + n
            m.tris += [a, b, d, a, d, c]
    if caps:
        for idx, sign in ((0, -1), (len(rings) - 1, 1)):
            if radii[idx] <= 1e-4:
                continue
            axis = norm(sub(points[min(idx + 1, len(points) - 1)], points[max(idx - 1, 0)]))
            nn = mul(axis, sign)
            centre = len(m.verts)
            m.verts.append((points[idx], nn, (0.5, 0.5)))
            for s in range(segments):
                p = rings[idx][s][0]
                m.verts.append((p, nn, (0.5 + 0.5 * math.cos(2 * math.pi * s / segments),
                                        0.5 + 0.5 * math.sin(2 * math.pi * s / segments))))
            for s in range(segments):
                m.tris += [centre, centre + 1 + s, centre + 1 + (s + 1) % segments]
    return m


def rod(a, b, r0, r1=None, segments=8, caps=True, uv_around=1.0):
    """A straight tapered cylinder from point a to point b."""
    return tube([a, b], [r0, r0 if r1 is None else r1], segments, caps, uv_around=uv_around)


def cylinder(radius, height, segments=16, top=None, y=0.0, caps=True, uv_around=1.0):
    return rod((0, y, 0), (0, y + height, 0), radius, radius if top is None else top,
               segments, caps, uv_around)


def lathe(profile, segments=16, uv_v=1.0):
    """Turns a profile of (radius, y) points around +Y (a barrel, a candle, a bob)."""
    m = Mesh()
    n = segments + 1
    length = [0.0]
    for i in range(1, len(profile)):
        dr, dy = profile[i][0] - profile[i - 1][0], profile[i][1] - profile[i - 1][1]
        length.append(length[-1] + math.hypot(dr, dy))
    for i, (r, y) in enumerate(profile):
        a0 = profile[max(i - 1, 0)]
        a1 = profile[min(i + 1, len(profile) - 1)]
        tr, ty = a1[0] - a0[0], a1[1] - a0[1]
        # Outward normal of the profile: the tangent turned a quarter.
        nr, ny = ty, -tr
        for s in range(n):
            a = 2 * math.pi * s / segments
            c, sn = math.cos(a), math.sin(a)
            m.verts.append(((r * c, y, r * sn), norm((nr * c, ny, nr * sn)),
                            (s / segments, length[i] * uv_v)))
    for i in range(len(profile) - 1):
        for s in range(segments):
            a, b = i * n + s, i * n + s + 1
            m.tris += [a, b, b + n, a, b + n, a + n]
    return m


def icosphere(subdiv=2):
    t = (1 + math.sqrt(5)) / 2
    pts = [norm(p) for p in [(-1, t, 0), (1, t, 0), (-1, -t, 0), (1, -t, 0), (0, -1, t),
                             (0, 1, t), (0, -1, -t), (0, 1, -t), (t, 0, -1), (t, 0, 1),
                             (-t, 0, -1), (-t, 0, 1)]]
    faces = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11), (1, 5, 9), (5, 11, 4),
             (11, 10, 2), (10, 7, 6), (7, 1, 8), (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8),
             (3, 8, 9), (4, 9, 5), (2, 4, 11), (6, 2, 10), (8, 6, 7), (9, 8, 1)]
    for _ in range(subdiv):
        cache, out = {}, []

        def mid(i, j):
            key = (min(i, j), max(i, j))
            if key not in cache:
                cache[key] = len(pts)
                pts.append(norm(lerp(pts[i], pts[j], 0.5)))
            return cache[key]
        for a, b, c in faces:
            ab, bc, ca = mid(a, b), mid(b, c), mid(c, a)
            out += [(a, ab, ca), (b, bc, ab), (c, ca, bc), (ab, bc, ca)]
        faces = out
    return pts, faces


def blob(radii, seed, rough=0.25, subdiv=2, flat=True, squash_base=None, lumps=5):
    """A lumpy ellipsoid: an icosphere pushed in and out by a few random bumps.
    `squash_base` flattens everything below that height (a rock sitting on the ground)."""
    rng = random.Random(seed)
    pts, faces = icosphere(subdiv)
    bumps = [(norm((rng.gauss(0, 1), rng.gauss(0, 1), rng.gauss(0, 1))),
              rng.uniform(-1, 1) * rough, rng.uniform(2.0, 5.0)) for _ in range(lumps)]
    jitter = [1.0 + rng.uniform(-0.5, 0.5) * rough * 0.4 for _ in pts]
    moved = []
    for i, p in enumerate(pts):
        k = jitter[i]
        for d, amp, sharp in bumps:
            k += amp * max(0.0, dot(p, d)) ** sharp
        q = (p[0] * radii[0] * k, p[1] * radii[1] * k, p[2] * radii[2] * k)
        if squash_base is not None and q[1] < squash_base:
            q = (q[0], squash_base + (q[1] - squash_base) * 0.15, q[2])
        moved.append(q)
    m = Mesh()
    for i, q in enumerate(moved):
        p = pts[i]
        uv = (0.5 + math.atan2(p[2], p[0]) / (2 * math.pi), 0.5 + p[1] * 0.5)
        m.verts.append((q, p, (uv[0] * 2 * radii[0], uv[1] * 2 * radii[1])))
    for a, b, c in faces:
        m.tris += [a, b, c]
    if flat:
        return m.flat()
    return m.smooth()


def extrude(outline, depth, z0=0.0, uv_per_m=1.0):
    """A flat prism: the 2-D outline (x, y, convex or star-shaped about its first point's
    centroid) from z0 to z0 + depth, with its two faces and its sides."""
    m = Mesh()
    cx = sum(p[0] for p in outline) / len(outline)
    cy = sum(p[1] for p in outline) / len(outline)
    for z, nz in ((z0, -1.0), (z0 + depth, 1.0)):
        c = len(m.verts)
        m.verts.append(((cx, cy, z), (0, 0, nz), (cx * uv_per_m, cy * uv_per_m)))
        for x, y in outline:
            m.verts.append(((x, y, z), (0, 0, nz), (x * uv_per_m, y * uv_per_m)))
        k = len(outline)
        for i in range(k):
            m.tris += [c, c + 1 + i, c + 1 + (i + 1) % k]
    k = len(outline)
    for i in range(k):
        (x0, y0), (x1, y1) = outline[i], outline[(i + 1) % k]
        n = norm((y1 - y0, -(x1 - x0), 0.0))
        if dot(n, (x0 - cx, y0 - cy, 0)) < 0:
            n = mul(n, -1)
        e = math.hypot(x1 - x0, y1 - y0) * uv_per_m
        m.add(quad((x0, y0, z0), (x1, y1, z0), (x1, y1, z0 + depth), (x0, y0, z0 + depth), n,
                   ((0, 0), (e, 0), (e, depth * uv_per_m), (0, depth * uv_per_m))))
    return m
