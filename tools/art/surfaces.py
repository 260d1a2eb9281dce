"""Recipes of the game's surface textures: each gives, for a pixel of a tiling square,
its colour and a height the normal map is drawn from. Seeds are the numbers passed to
`fractal` and `cells`; changing one recipe changes only its own two files."""
import math
import random


def value_noise(seed, cx, cy, size):
    """Tiling value noise in 0..1 with cx by cy lattice cells across the square."""
    rnd = random.Random(seed)
    grid = [[rnd.random() for _ in range(cx)] for _ in range(cy)]

    def at(x, y):
        fx, fy = x * cx / size, y * cy / size
        x0, y0 = int(math.floor(fx)), int(math.floor(fy))
        tx, ty = fx - x0, fy - y0
        x0, y0 = x0 % cx, y0 % cy
        x1, y1 = (x0 + 1) % cx, (y0 + 1) % cy
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        a = grid[y0][x0] + (grid[y0][x1] - grid[y0][x0]) * tx
        b = grid[y1][x0] + (grid[y1][x1] - grid[y1][x0]) * tx
        return a + (b - a) * ty
    return at


def fractal(seed, size, octaves=4, base=4, stretch=(1, 1)):
    layers = [value_noise(seed + i, max(1, (base << i) // stretch[0]),
                          max(1, (base << i) // stretch[1]), size) for i in range(octaves)]

    def at(x, y):
        total, amp, norm = 0.0, 1.0, 0.0
        for layer in layers:
            total += layer(x, y) * amp
            norm += amp
            amp *= 0.5
        return total / norm
    return at


def cells(seed, count, size):
    """Tiling cellular noise: distance to the nearest and second-nearest of `count` random
    points (for stones and cobbles), with the nearest point's index."""
    rnd = random.Random(seed)
    pts = [(rnd.random() * size, rnd.random() * size) for _ in range(count)]

    def at(x, y):
        best, second, idx = 1e9, 1e9, 0
        for i, (px, py) in enumerate(pts):
            dx = abs(x - px)
            dy = abs(y - py)
            dx, dy = min(dx, size - dx), min(dy, size - dy)
            d = dx * dx + dy * dy
            if d < best:
                best, second, idx = d, best, i
            elif d < second:
                second = d
        return math.sqrt(best), math.sqrt(second), idx
    return at


def tint(c, v):
    return (c[0] * v, c[1] * v, c[2] * v)


def mix(a, b, t):
    return tuple(a[k] + (b[k] - a[k]) * t for k in range(3))


def stone(size):
    """Weathered rock: grainy, with darker veins and faint cracks between slabs."""
    n = fractal(11, size)
    c = cells(12, 14, size)
    fine = fractal(14, size, octaves=3, base=32)
    veins = fractal(15, size, octaves=4, base=4)
    hue = random.Random(13)
    tones = [hue.uniform(0.85, 1.08) for _ in range(14)]

    def at(x, y):
        d1, d2, i = c(x, y)
        edge = min(1.0, (d2 - d1) / (size * 0.012))
        vein = abs(veins(x, y) - 0.5)
        dark = 0.0 if vein > 0.02 else (1.0 - vein / 0.02) * 0.35
        g = fine(x, y)
        v = (0.55 + 0.45 * n(x, y)) * tones[i] * (0.7 + 0.3 * edge) * (0.8 + 0.35 * g) - dark
        col = mix((0.5, 0.5, 0.48), (0.42, 0.44, 0.38), n((x * 3) % size, (y * 3) % size))
        return tint(col, v) + (0.25 * edge + 0.4 * n(x, y) + 0.25 * g - dark,)
    return at


def bark(size):
    """Plates of bark split by deep furrows running along the trunk (texture v)."""
    warp = fractal(23, size, octaves=3, base=4, stretch=(1, 2))
    n = fractal(24, size)
    fine = fractal(25, size, octaves=3, base=64, stretch=(1, 4))
    breaks = fractal(26, size, octaves=2, base=32, stretch=(2, 1))

    def at(x, y):
        phase = 7 * x / size + 1.2 * warp(x, y)
        ridge = 0.5 + 0.5 * math.sin(2 * math.pi * phase)
        plate = min(1.0, ridge * 1.6) ** 0.7
        plate *= 1.0 - 0.4 * max(0.0, min(1.0, (breaks(x, y) - 0.62) / 0.08))
        plate *= 0.75 + 0.45 * fine(x, y)
        v = 0.12 + 0.8 * plate
        col = mix((0.22, 0.18, 0.14), (0.42, 0.38, 0.33), n(x, y))
        return tint(col, v * 1.3) + (plate,)
    return at


def grain(seed, colour, seams):
    def make(size):
        n = fractal(seed, size)
        g = fractal(seed + 5, size, octaves=3, base=4, stretch=(1, 4))

        def at(x, y):
            lines = 0.5 + 0.5 * math.sin(x * 48 * math.pi / size + 14 * g(x, y))
            v = 0.6 + 0.15 * lines + 0.3 * n(x, y)
            if seams:
                plank = size // 4
                v += 0.06 * ((x // plank) % 2)
                if x % plank < max(1, size // 128):
                    v *= 0.45
            return tint(colour, v) + (v,)
        return at
    return make


def needles(size):
    """Needles as crossing short strokes along the branches (texture v), dark blue-green;
    the top and bottom rows are bark, for the pine's trunk."""
    n = fractal(67, size)
    band = max(2, size // 16)
    b = bark(size)
    rnd = random.Random(68)
    strokes = [[0.0] * size for _ in range(size)]
    for _ in range(size * size // 5):
        x, y = rnd.random() * size, rnd.random() * size
        a = math.pi / 2 + rnd.choice((-1, 1)) * rnd.uniform(0.3, 0.7)
        shade = rnd.uniform(0.4, 1.0)
        for k in range(int(5 * size / 128) + 2):
            px, py = int(x + math.cos(a) * k) % size, int(y + math.sin(a) * k) % size
            strokes[py][px] = max(strokes[py][px], shade)

    def at(x, y):
        if y < band or y >= size - band:
            r, g, bl, h = b(x, y)
            return (r * 0.6, g * 0.55, bl * 0.5, h)
        st = strokes[y][x]
        v = (0.25 + 0.55 * st) * (0.7 + 0.5 * n(x, y))
        return tint((0.13, 0.2, 0.16), v * 1.25) + (st * 0.8 + 0.2 * n(x, y),)
    return at
def earth(size):
    """A trodden dirt path: mottled, with pebbles and darker damp patches."""
    n = fractal(71, size)
    damp = fractal(73, size, octaves=3, base=4)
    fine = fractal(74, size, octaves=2, base=32)
    c = cells(72, 60, size)

    def at(x, y):
        d1, _, i = c(x, y)
        pebble = max(0.0, 1.0 - d1 / (size * 0.022)) if i % 3 == 0 else 0.0
        wet = max(0.0, damp(x, y) - 0.55) * 2.0
        v = (0.5 + 0.35 * n(x, y) + 0.2 * fine(x, y)) * (1.0 - 0.35 * wet)
        col = mix((0.33, 0.25, 0.18), (0.5, 0.48, 0.44), pebble)
        return tint(col, v + 0.3 * pebble) + (0.4 * v + 0.3 * fine(x, y) + 0.5 * pebble,)
    return at

def grass(size):
    """Short dark grass in clumps, blades as short strokes, earth showing between."""
    n = fractal(81, size)
    clumps = fractal(83, size, octaves=3, base=8)
    rnd = random.Random(82)
    strokes = [[0.0] * size for _ in range(size)]
    for _ in range(size * size // 6):
        x, y = rnd.random() * size, rnd.random() * size
        a = rnd.uniform(-0.6, 0.6) + math.pi / 2
        length = rnd.uniform(3, 7) * size / 128
        shade = rnd.uniform(0.5, 1.0)
        for k in range(int(length * 2)):
            px = int(x + math.cos(a) * k / 2) % size
            py = int(y + math.sin(a) * k / 2) % size
            strokes[py][px] = max(strokes[py][px], shade * (1 - k / (length * 2)) + 0.2)

    def at(x, y):
        c = clumps(x, y)
        b = strokes[y][x]
        dense = max(0.0, min(1.0, (c - 0.35) * 3))
        col = mix((0.2, 0.16, 0.11), mix((0.15, 0.21, 0.11), (0.26, 0.28, 0.15), n(x, y)),
                  min(1.0, dense * 0.6 + b * 0.6))
        v = 0.55 + 0.5 * b * dense + 0.2 * n(x, y)
        return tint(col, v) + (0.5 * b * dense + 0.3 * c,)
    return at

def plaster(size):
    """Old lime plaster: trowel marks, damp stains, a few hairline cracks."""
    n = fractal(91, size)
    trowel = fractal(93, size, octaves=3, base=8, stretch=(2, 1))
    crack = fractal(92, size, octaves=4, base=4)
    where = fractal(94, size, octaves=2, base=4)

    def at(x, y):
        c = abs(crack(x, y) - 0.5)
        line = 0.0 if c > 0.006 or where(x, y) < 0.55 else 1.0 - c / 0.006
        stain = max(0.0, n(x, y) - 0.5) * 1.6
        t = trowel(x, y)
        v = 0.78 + 0.1 * t + 0.06 * n((x * 4) % size, (y * 4) % size) - 0.28 * stain
        col = mix((0.8, 0.77, 0.7), (0.62, 0.58, 0.46), min(1.0, stain * 1.5))
        return tint(col, v - 0.3 * line) + (0.3 * t + 0.2 * n(x, y) - 0.25 * line,)
    return at

def brick(size):
    n = fractal(101, size)
    rnd = random.Random(102)
    rows, cols = 8, 4
    tones = [[rnd.uniform(0.7, 1.15) for _ in range(cols)] for _ in range(rows)]
    bh, bw = size // rows, size // cols

    def at(x, y):
        r = y // bh
        xs = (x + (bw // 2 if r % 2 else 0)) % size
        c = xs // bw
        ex, ey = xs % bw, y % bh
        mortar = ex < 2 or ey < 2
        if mortar:
            return tint((0.5, 0.48, 0.44), 0.6 + 0.3 * n(x, y)) + (0.0,)
        v = tones[r][c] * (0.65 + 0.4 * n(x, y))
        return tint((0.5, 0.26, 0.2), v) + (0.6 + 0.3 * n(x, y),)
    return at


def tiles(size):
    """A worn black-and-white chequer: grime in the grout, chipped and scuffed tiles."""
    n = fractal(111, size)
    grime = fractal(112, size, octaves=3, base=8)
    per = 4
    t = size // per
    rnd = random.Random(113)
    tone = [[rnd.uniform(0.85, 1.1) for _ in range(per)] for _ in range(per)]

    def at(x, y):
        tx, ty = x // t, y // t
        ex, ey = x % t, y % t
        if ex < 2 or ey < 2:
            return tint((0.2, 0.19, 0.16), 0.6 + 0.4 * grime(x, y)) + (0.0,)
        light = (tx + ty) % 2 == 0
        base = (0.72, 0.69, 0.6) if light else (0.13, 0.12, 0.12)
        dirt = max(0.0, grime(x, y) - 0.5) * 1.2
        chip = light and min(ex, ey, t - ex, t - ey) < 5 and n(x, y) > 0.68
        v = tone[ty][tx] * (0.85 + 0.2 * n(x, y)) * (1 - dirt * 0.5)
        if chip:
            return tint((0.35, 0.33, 0.3), v) + (0.4,)
        return tint(base, v) + (0.8 - 0.1 * dirt,)
    return at

def iron(size):
    n = fractal(121, size)
    rust = fractal(122, size, octaves=5, base=4)

    def at(x, y):
        r = max(0.0, min(1.0, (rust(x, y) - 0.5) * 4))
        col = mix((0.22, 0.22, 0.23), (0.4, 0.2, 0.1), r)
        v = 0.7 + 0.4 * n(x, y)
        return tint(col, v) + (0.3 * n(x, y) + 0.4 * r,)
    return at


def cloth(size):
    n = fractal(131, size)

    def at(x, y):
        weave = 0.5 + 0.25 * math.sin(x * math.pi / 2) * math.sin(y * math.pi / 2)
        v = 0.6 + 0.25 * weave + 0.3 * n(x, y)
        return tint((0.42, 0.36, 0.33), v) + (weave,)
    return at


def skin(size):
    n = fractal(141, size)

    def at(x, y):
        v = 0.85 + 0.15 * n(x, y)
        return tint((0.86, 0.84, 0.8), v) + (n(x, y),)
    return at


def leaves(size):
    """Overlapping small leaves: a jittered grid of pointed ovals at random angles."""
    rnd = random.Random(151)
    per = 20
    cell = size / per
    leaf = [[(rnd.uniform(0.2, 0.8), rnd.uniform(0.2, 0.8), rnd.uniform(0, math.pi),
              rnd.uniform(0.6, 1.1)) for _ in range(per)] for _ in range(per)]
    n = fractal(152, size)

    def at(x, y):
        gx, gy = int(x / cell), int(y / cell)
        best, tone = 9.0, 0.0
        for oy in (-1, 0, 1):
            for ox in (-1, 0, 1):
                cx, cy = (gx + ox) % per, (gy + oy) % per
                jx, jy, ang, t = leaf[cy][cx]
                px = (gx + ox + jx) * cell
                py = (gy + oy + jy) * cell
                dx, dy = x - px, y - py
                u = (dx * math.cos(ang) + dy * math.sin(ang)) / (cell * 0.95)
                v = (-dx * math.sin(ang) + dy * math.cos(ang)) / (cell * 0.45)
                d = u * u + v * v * (1 + abs(u))
                if d < best:
                    best, tone = d, t
        inside = max(0.0, 1.0 - best)
        col = mix((0.1, 0.15, 0.08), (0.2, 0.2, 0.1), n(x, y))
        return tint(col, (0.35 + 0.75 * inside) * tone) + (inside,)
    return at


def wallpaper(size):
    n = fractal(41, size)

    def at(x, y):
        # Stripes and a repeating diamond motif, faded and stained towards the bottom.
        period = size // 4
        px, py = x % period - period / 2, y % period - period / 2
        diamond = abs(px) + abs(py) * 0.7
        motif = 1.0 if period * 0.18 < diamond < period * 0.24 else 0.0
        stripe = 1.0 if (x % period) in (0, 1) else 0.0
        stain = max(0.0, n(x, y) - 0.6) * 1.8
        v = 0.72 + 0.2 * n((x * 2) % size, (y * 2) % size) - 0.18 * stain
        col = mix((0.42, 0.36, 0.3), (0.6, 0.5, 0.35), 0.8 * motif + 0.5 * stripe)
        return tint(col, v) + (0.3 * motif + 0.2 * stripe,)
    return at


def books(size):
    """Eight book spines side by side, each its own colour with gilt bands top and bottom."""
    n = fractal(161, size)
    colours = [(0.35, 0.08, 0.07), (0.12, 0.2, 0.12), (0.1, 0.12, 0.25), (0.3, 0.2, 0.12),
               (0.2, 0.1, 0.18), (0.4, 0.33, 0.22), (0.08, 0.08, 0.08), (0.25, 0.27, 0.2)]
    band = size // 8

    def at(x, y):
        c = colours[x // band]
        v = y / size
        gilt = any(abs(v - g) < 0.012 for g in (0.08, 0.11, 0.89, 0.92))
        label = 0.4 < v < 0.55 and band * 0.25 < x % band < band * 0.75 and (x // band) % 3 == 0
        edge = x % band in (0, band - 1)
        if gilt or label:
            return tint((0.6, 0.48, 0.24), 0.8 + 0.3 * n(x, y)) + (0.8,)
        return tint(c, (0.7 + 0.5 * n(x, y)) * (0.6 if edge else 1.0)) + (0.5 - 0.3 * edge,)
    return at


def dial(size):
    """Left half dark enamel for the dial's face, right half worn brass for its metal."""
    n = fractal(171, size)

    def at(x, y):
        if x < size // 2:
            return tint((0.07, 0.07, 0.08), 0.8 + 0.4 * n(x, y)) + (0.5,)
        return tint((0.75, 0.6, 0.3), 0.75 + 0.35 * n(x, y)) + (0.5 + 0.2 * n(x, y),)
    return at


def ground(size):
    """The forest floor: patches of grass over earth, fallen needles everywhere."""
    g, e = grass(size), earth(size)
    mask = fractal(55, size, octaves=4, base=4)
    rnd = random.Random(56)
    litter = [[0.0] * size for _ in range(size)]
    for _ in range(size * size // 24):
        x, y = rnd.random() * size, rnd.random() * size
        a = rnd.uniform(0, math.pi)
        for k in range(int(4 * size / 128) + 2):
            litter[int(y + math.sin(a) * k) % size][int(x + math.cos(a) * k) % size] = 1.0

    def at(x, y):
        t = max(0.0, min(1.0, (mask(x, y) - 0.3) * 3.0))
        a, b = g(x, y), e(x, y)
        c = [a[k] * t + b[k] * (1 - t) for k in range(4)]
        if litter[y][x]:
            c = [c[0] * 0.6 + 0.09, c[1] * 0.6 + 0.06, c[2] * 0.6 + 0.03, c[3] + 0.2]
        return tuple(c)
    return at


def slate(size):
    """Roof slates in overlapping rows, each a little darker at its lower edge."""
    n = fractal(181, size)
    rnd = random.Random(182)
    rows, cols = 8, 8
    tone = [[rnd.uniform(0.75, 1.15) for _ in range(cols)] for _ in range(rows)]
    rh, cw = size // rows, size // cols

    def at(x, y):
        r = y // rh
        xs = (x + (cw // 2 if r % 2 else 0)) % size
        c = xs // cw
        fy = (y % rh) / rh
        gap = xs % cw < 1
        v = tone[r][c] * (0.7 + 0.3 * n(x, y)) * (1.0 - 0.35 * fy)
        if gap:
            v *= 0.4
        return tint((0.2, 0.22, 0.25), v * 1.2) + (0.2 if gap else 1.0 - 0.6 * fy,)
    return at


# (name, size in pixels, normal-map strength, recipe maker)
RECIPES = [
    ("stone", 256, 3.0, stone),
    ("bark", 256, 4.0, bark),
    ("wood", 128, 2.5, grain(37, (0.4, 0.32, 0.25), True)),
    ("darkwood", 128, 2.0, grain(38, (0.28, 0.18, 0.12), False)),
    ("wallpaper", 256, 2.0, wallpaper),
    ("ground", 256, 1.5, ground),
    ("needles", 128, 2.5, needles),
    ("earth", 128, 3.0, earth),
    ("grass", 128, 2.5, grass),
    ("plaster", 128, 2.0, plaster),
    ("brick", 128, 3.0, brick),
    ("tiles", 128, 3.0, tiles),
    ("iron", 64, 2.0, iron),
    ("cloth", 64, 1.5, cloth),
    ("skin", 64, 0.5, skin),
    ("leaves", 128, 3.0, leaves),
    ("books", 128, 1.5, books),
    ("dial", 64, 1.0, dial),
    ("slate", 128, 3.0, slate),
]
