#!/usr/bin/env python3
"""Draws the interface pictures (RGBA PNG) from shapes measured as signed distances, so
edges are smooth at any size: the interaction icons, the on-screen stick, the loading
skull and the menu's title. Pale bone on the dark, worn by seeded noise.

    python3 tools/gen_interface.py          write them into content/ui/
    python3 tools/gen_interface.py --check  fail if a committed picture differs
    python3 tools/gen_interface.py NAME...  only pictures whose path contains NAME
"""
import math
import os
import random
import struct
import sys
import zlib

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
SEED = 2707
BONE = (0.86, 0.82, 0.72)
INK = (0.05, 0.04, 0.04)


def png_bytes(w, h, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# --- distances (negative inside), in picture units where the picture is 0..1 across --------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry):
    k = min(rx, ry)
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * k


def seg(ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy or 1e-9

    def d(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / ll))
        return math.hypot(x - ax - dx * t, y - ay - dy * t) - r
    return d


def poly(points, r):
    """A stroke along a polyline."""
    parts = [seg(*points[i], *points[i + 1], r) for i in range(len(points) - 1)]
    return lambda x, y: min(p(x, y) for p in parts)


def arc(cx, cy, rx, ry, a0, a1, r, steps=14):
    pts = [(cx + rx * math.cos(a0 + (a1 - a0) * i / steps),
            cy + ry * math.sin(a0 + (a1 - a0) * i / steps)) for i in range(steps + 1)]
    return poly(pts, r)


def rect(cx, cy, hw, hh, round_=0.0):
    def d(x, y):
        qx, qy = abs(x - cx) - hw + round_, abs(y - cy) - hh + round_
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - round_
    return d


def union(*ds):
    return lambda x, y: min(d(x, y) for d in ds)


def cut(a, *bs):
    return lambda x, y: max(a(x, y), *(-b(x, y) for b in bs))


def ring(cx, cy, r, w):
    c = circle(cx, cy, r)
    return lambda x, y: abs(c(x, y)) - w


def arrow_head(x, y, ang, size, w):
    """Two strokes meeting at (x, y), pointing along ang."""
    a, b = ang + math.pi * 0.8, ang - math.pi * 0.8
    return union(seg(x, y, x + size * math.cos(a), y + size * math.sin(a), w),
                 seg(x, y, x + size * math.cos(b), y + size * math.sin(b), w))


def turn_arrows(cx, cy, r, w):
    """Two curved arrows chasing each other round a centre: 'turn it'."""
    parts = []
    for start in (0.25 * math.pi, 1.25 * math.pi):
        end = start + 0.7 * math.pi
        parts.append(arc(cx, cy, r, r, start, end, w))
        parts.append(arrow_head(cx + r * math.cos(end), cy + r * math.sin(end),
                                end + math.pi / 2, r * 0.45, w))
    return union(*parts)


def flame(cx, cy, r, height):
    """A teardrop standing on (cx, cy): round below, drawn up to a point."""
    return union(*[circle(cx + 0.01 * math.sin(k * 0.5) * k / 12, cy - height * k / 12,
                          r * (1 - k / 12) ** 0.8) for k in range(12)])


def hand(cx, cy, s, w):
    """An open hand seen from the palm: four fingers, a thumb, the palm."""
    parts = [ellipse(cx, cy + 0.12 * s, 0.2 * s, 0.19 * s)]
    for i, (dx, top) in enumerate(((-0.15, -0.3), (-0.05, -0.38), (0.05, -0.36), (0.15, -0.28))):
        parts.append(seg(cx + dx * s, cy, cx + dx * s * 1.1, cy + top * s, 0.05 * s))
    parts.append(seg(cx - 0.18 * s, cy + 0.16 * s, cx - 0.36 * s, cy - 0.02 * s, 0.055 * s))
    return union(*parts)


# --- painting ----------------------------------------------------------------------------

def noise(seed, cells=8):
    rnd = random.Random(seed)
    g = [[rnd.random() for _ in range(cells)] for _ in range(cells)]

    def at(x, y):
        fx, fy = (x % 1.0) * cells, (y % 1.0) * cells
        x0, y0 = int(fx), int(fy)
        tx, ty = fx - x0, fy - y0
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        x1, y1 = (x0 + 1) % cells, (y0 + 1) % cells
        a = g[y0][x0] + (g[y0][x1] - g[y0][x0]) * tx
        b = g[y1][x0] + (g[y1][x1] - g[y1][x0]) * tx
        return a + (b - a) * ty
    return at


def paint(w, h, layers, seed):
    """layers: (distance, colour, alpha, outline width or 0) painted in order; each pixel is
    a distance test, softened over one pixel. Noise wears the colours a little."""
    wear = noise(seed, 16)
    grit = random.Random(seed + 1)
    px = 1.0 / w
    rows = []
    for j in range(h):
        row = []
        for i in range(w):
            x, y = (i + 0.5) / w, (j + 0.5) / w
            r = g = b = a = 0.0
            n = 0.85 + 0.25 * wear(x, y) - 0.08 * grit.random()
            for dist, colour, alpha, outline in layers:
                d = dist(x, y)
                if outline:
                    cov = max(0.0, min(1.0, 0.5 - (d - outline) / px)) * alpha
                    if cov > 0:
                        r, g, b = (r * a * (1 - cov) + INK[0] * cov, g * a * (1 - cov) +
                                   INK[1] * cov, b * a * (1 - cov) + INK[2] * cov)
                        a = a + cov * (1 - a)
                        r, g, b = (r / a, g / a, b / a) if a > 0 else (0, 0, 0)
                cov = max(0.0, min(1.0, 0.5 - d / px)) * alpha
                if cov <= 0:
                    continue
                c = [v * n for v in colour]
                na = a + cov * (1 - a)
                r = (r * a * (1 - cov) + c[0] * cov) / na
                g = (g * a * (1 - cov) + c[1] * cov) / na
                b = (b * a * (1 - cov) + c[2] * cov) / na
                a = na
            row += [int(max(0, min(1, v)) * 255 + 0.5) for v in (r, g, b, a)]
        rows.append(row)
    return png_bytes(w, h, rows)


def icon(shape, seed, colour=BONE, alpha=0.95, size=128):
    return paint(size, size, [(shape, colour, alpha, 0.03)], seed)


def skull_shape():
    cranium = ellipse(0.5, 0.4, 0.3, 0.28)
    jaw = rect(0.5, 0.68, 0.16, 0.12, 0.06)
    cheeks = ellipse(0.5, 0.56, 0.25, 0.14)
    head = union(cranium, jaw, cheeks)
    eyes = union(ellipse(0.38, 0.5, 0.085, 0.075), ellipse(0.62, 0.5, 0.085, 0.075))
    nose = union(seg(0.5, 0.58, 0.47, 0.64, 0.02), seg(0.5, 0.58, 0.53, 0.64, 0.02))
    teeth = union(*[seg(0.5 + k * 0.045, 0.72, 0.5 + k * 0.045, 0.78, 0.007)
                    for k in range(-3, 4)])
    mouth = seg(0.37, 0.72, 0.63, 0.72, 0.008)
    crack = poly([(0.42, 0.14), (0.46, 0.22), (0.43, 0.28), (0.47, 0.35)], 0.007)
    return cut(head, eyes, nose, teeth, mouth, crack)


# Letters as strokes in a box 0..1 wide and high (y down); the title is drawn from them.
GLYPHS = {
    "D": lambda: union(seg(0.1, 0.05, 0.1, 0.95, 0.0), arc(0.1, 0.5, 0.75, 0.45,
                                                           -math.pi / 2, math.pi / 2, 0.0)),
    "U": lambda: union(seg(0.12, 0.05, 0.12, 0.6, 0.0), seg(0.88, 0.05, 0.88, 0.6, 0.0),
                       arc(0.5, 0.6, 0.38, 0.35, 0.0, math.pi, 0.0)),
    "N": lambda: union(seg(0.12, 0.95, 0.12, 0.05, 0.0), seg(0.12, 0.05, 0.88, 0.95, 0.0),
                       seg(0.88, 0.95, 0.88, 0.05, 0.0)),
    "M": lambda: union(seg(0.08, 0.95, 0.1, 0.05, 0.0), seg(0.1, 0.05, 0.5, 0.7, 0.0),
                       seg(0.5, 0.7, 0.9, 0.05, 0.0), seg(0.9, 0.05, 0.92, 0.95, 0.0)),
    "O": lambda: lambda x, y: abs(math.hypot((x - 0.5) / 0.42, (y - 0.5) / 0.45) - 1) * 0.43,
    "R": lambda: union(seg(0.12, 0.95, 0.12, 0.05, 0.0),
                       poly([(0.12, 0.05), (0.55, 0.05)], 0.0),
                       arc(0.55, 0.275, 0.3, 0.225, -math.pi / 2, math.pi / 2, 0.0),
                       poly([(0.55, 0.5), (0.12, 0.5)], 0.0), seg(0.5, 0.5, 0.9, 0.95, 0.0)),
}


def title(word="DUNMOOR", w=1024, h=224, seed=SEED):
    rnd = random.Random(seed)
    letter_h = 0.11
    advance = 0.128
    stroke = 0.012
    start = 0.5 - advance * len(word) / 2 + 0.01
    wobble = noise(seed + 5, 32)
    parts = []
    for k, ch in enumerate(word):
        x0 = start + k * advance
        y0 = 0.03 + rnd.uniform(-0.004, 0.004)
        g = GLYPHS[ch]()
        sx = letter_h * 0.86
        tilt = rnd.uniform(-0.03, 0.03)

        def letter(x, y, g=g, x0=x0, y0=y0, sx=sx, tilt=tilt):
            u = (x - x0) / sx + tilt * ((y - y0) / letter_h - 0.5)
            v = (y - y0) / letter_h
            if u < -0.5 or u > 1.5 or v < -0.5 or v > 1.5:
                return 1.0
            return g(u, v) * letter_h - stroke
        parts.append(letter)
        # Drips running down from some strokes' feet.
        for _ in range(2):
            dx = x0 + rnd.uniform(0.1, 0.85) * sx
            parts.append(seg(dx, y0 + letter_h * 0.9, dx, y0 + letter_h * (1.1 + rnd.uniform(
                0.0, 0.35)), stroke * rnd.uniform(0.3, 0.6)))
    shape = union(*parts)
    rough = lambda x, y: shape(x, y) + (wobble(x * 4, y * 4) - 0.5) * 0.0035  # noqa: E731
    return paint(w, h, [(rough, (0.8, 0.76, 0.66), 1.0, 0.004)], seed)


def stick_plate(size=256):
    notches = union(*[arrow_head(0.5 + 0.4 * math.cos(a), 0.5 + 0.4 * math.sin(a), a, 0.06,
                                 0.008) for a in (0, math.pi / 2, math.pi, 1.5 * math.pi)])
    return paint(size, size, [(circle(0.5, 0.5, 0.48), (0.08, 0.07, 0.07), 0.55, 0.0),
                              (ring(0.5, 0.5, 0.47, 0.012), BONE, 0.7, 0.0),
                              (ring(0.5, 0.5, 0.3, 0.004), BONE, 0.3, 0.0),
                              (notches, BONE, 0.65, 0.0)], SEED + 40)


def stick_knob(size=128):
    return paint(size, size, [(circle(0.5, 0.5, 0.46), (0.55, 0.52, 0.46), 0.9, 0.03),
                              (circle(0.5, 0.5, 0.36), BONE, 0.95, 0.0),
                              (circle(0.44, 0.42, 0.12), (1.0, 0.97, 0.9), 0.35, 0.0)],
                 SEED + 41)


def pictures():
    reticle = circle(0.5, 0.5, 0.05)
    return {
        # Nothing aimed at: drawn only as an empty picture.
        "ui/player/icon_none.png": paint(16, 16, [], SEED),
        # Something to use: a hand in a ring.
        "ui/player/icon_use.png": icon(union(ring(0.5, 0.5, 0.42, 0.025), hand(0.5, 0.55,
                                                                             0.8, 0.0)), SEED + 1),
        # Already done, or nothing to do here: a faint dot in a broken ring.
        "ui/player/icon_done.png": icon(union(reticle, cut(ring(0.5, 0.5, 0.3, 0.018),
                                                           rect(0.5, 0.5, 0.5, 0.06),
                                                           rect(0.5, 0.5, 0.06, 0.5))),
                                        SEED + 2, (0.6, 0.58, 0.54), 0.6),
        # A mechanic to work: arrows turning round a dot.
        "ui/player/icon_mechanic.png": icon(union(reticle, turn_arrows(0.5, 0.5, 0.3, 0.03)),
                                            SEED + 3),
        # ... by dragging (mouse or finger): the arrows round a pointing hand.
        "ui/player/icon_mechanic_touch.png": icon(union(
            turn_arrows(0.5, 0.5, 0.4, 0.025),
            union(seg(0.45, 0.58, 0.45, 0.3, 0.04), ellipse(0.52, 0.64, 0.13, 0.1),
                  *[seg(0.52 + k * 0.06, 0.6, 0.52 + k * 0.06, 0.52, 0.032) for k in range(3)])),
            SEED + 4),
        # ... by turning the head (headset): a head between two arrows.
        "ui/player/icon_mechanic_headset.png": icon(union(
            ellipse(0.5, 0.48, 0.14, 0.17), rect(0.5, 0.7, 0.1, 0.06, 0.03),
            arc(0.5, 0.5, 0.38, 0.38, math.pi * 1.15, math.pi * 1.85, 0.025),
            arrow_head(0.5 + 0.38 * math.cos(math.pi * 1.85), 0.5 + 0.38 * math.sin(
                math.pi * 1.85), math.pi * 1.85 + math.pi / 2, 0.15, 0.025)), SEED + 5),
        # ... by holding still (no tilt sensor): the arrows round a held dot.
        "ui/player/icon_mechanic_notilt.png": icon(union(circle(0.5, 0.5, 0.1),
                                                         ring(0.5, 0.5, 0.18, 0.015),
                                                         turn_arrows(0.5, 0.5, 0.36, 0.028)),
                                                   SEED + 6),
        # The game being saved: a candle burning (for a level's save icon).
        "ui/player/icon_save.png": paint(128, 128, [
            (rect(0.5, 0.64, 0.12, 0.22, 0.02), BONE, 0.95, 0.03),
            (rect(0.5, 0.88, 0.28, 0.04, 0.02), BONE, 0.95, 0.03),
            (seg(0.5, 0.42, 0.5, 0.35, 0.012), INK, 1.0, 0.0),
            (flame(0.5, 0.27, 0.075, 0.2), (0.95, 0.6, 0.25), 0.95, 0.0),
            (flame(0.5, 0.28, 0.035, 0.1), (1.0, 0.92, 0.7), 0.95, 0.0)], SEED + 8),
        "ui/player/stick_plate.png": stick_plate(),
        "ui/player/stick_knob.png": stick_knob(),
        "ui/loading/skull.png": paint(256, 256, [(skull_shape(), BONE, 1.0, 0.012)], SEED + 7),
        "ui/menu/title.png": title(),
    }


def main(argv):
    check = "--check" in argv
    names = [a for a in argv if not a.startswith("--")]
    bad = 0
    for path, data in sorted(pictures().items()):
        if names and not any(n in path for n in names):
            continue
        full = os.path.join(CONTENT, path)
        if check:
            try:
                with open(full, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                print("%s: differs from what the tool makes" % path, file=sys.stderr)
                bad += 1
            continue
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
