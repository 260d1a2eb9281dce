"""The game's clips: one recipe each, with its file, length and loudness.

Loudness is the RMS of what sounds (dsp.rms_active) in dBFS: quiet beds, close
details a little louder, stings loudest; every peak stays at or below -1 dBFS.
"""
import math

from dsp import (RATE, TAU, add_at, additive, biquad, brown, comb_tail, creak, envelope,
                 fade, fit, fm_bell, highpass, loop, lowpass, mul, noise, scale, seconds,
                 tone, zeros)

BED, DETAIL, DOOR, MUSIC, STING = -27.0, -21.0, -19.0, -20.0, -16.0

# --- footsteps -------------------------------------------------------------------
# A step clip is one step and the quiet after it: the walker starts the next step
# when the clip has ended, so the length is the walking rhythm.
STEP = 0.48


def thump(sec, rng, fc, decay):
    return mul(lowpass(noise(sec, rng), fc), envelope(sec, 0.002, decay))


def step_forest(rng):
    out = zeros(STEP)
    add_at(out, thump(0.12, rng, 180, 0.06), 0.0, 1.2)
    # Leaves and twigs: a cluster of small crackles under the foot as it rolls.
    for _ in range(int(14 + 6 * rng.uniform())):
        at = 0.005 + 0.14 * rng.uniform() ** 1.5
        grain = mul(noise(0.012, rng), envelope(0.012, 0.0005, 0.006))
        grain = biquad(grain, "band", 1800 + 2600 * rng.uniform(), q=1.5)
        add_at(out, grain, at, 0.8 + 0.8 * rng.uniform())
    return fade(out)


def step_concrete(rng):
    out = zeros(STEP)
    heel = mul(highpass(noise(0.05, rng), 900), envelope(0.05, 0.0008, 0.018))
    add_at(out, heel, 0.0, 1.0)
    add_at(out, thump(0.08, rng, 140, 0.03), 0.0, 1.0)
    toe = mul(biquad(noise(0.06, rng), "band", 2400, 0.9), envelope(0.06, 0.004, 0.03))
    add_at(out, toe, 0.07 + 0.02 * rng.uniform(), 0.45)
    return fade(comb_tail(out, 0.021, 0.35, 0.35))


def step_wood(rng):
    out = zeros(STEP)
    hit = thump(0.2, rng, 300, 0.05)
    body = biquad(hit, "band", 170 + 30 * rng.uniform(), q=6)
    add_at(out, hit, 0.0, 0.9)
    add_at(out, body, 0.0, 3.0)
    if rng.uniform() < 0.6:  # an old board answers now and then
        add_at(out, creak(0.18, rng, 70, 40, (520, 1150)), 0.06, 0.6)
    return fade(out)


# --- ambience --------------------------------------------------------------------

def gusts(sec, rng, rates=(0.07, 0.13, 0.29)):
    phases = [rng.uniform(0, TAU) for _ in rates]

    def g(i):
        t = i / RATE
        return 0.55 + 0.45 * sum(math.sin(TAU * r * t + p) for r, p in zip(rates, phases)) / len(rates)
    return g


def forest_wind(rng):
    sec = 4.5
    gust = gusts(sec, rng)
    body = biquad(noise(sec, rng), "band", lambda i: 320 + 520 * gust(i), q=1.2)
    whistle = biquad(noise(sec, rng), "band", lambda i: 900 + 700 * gust(i), q=9)
    leaves = highpass(noise(sec, rng), 2500)
    out = [(b + 0.25 * w) * gust(i) ** 1.5 + 0.08 * l * gust(i) ** 3
           for i, (b, w, l) in enumerate(zip(body, whistle, leaves))]
    return loop(out, 0.5)


def night_ambience(rng):
    sec = 4.5
    gust = gusts(sec, rng, (0.05, 0.11))
    out = [v * 0.5 * gust(i) for i, v in enumerate(biquad(noise(sec, rng), "band", 260, 0.8))]
    # Crickets: short chirps of a few pulses, some near, some far.
    for cricket in range(3):
        f = 4200 + 500 * cricket
        near = 0.08 / (1 + cricket)
        at = 0.2 * rng.uniform()
        while at < sec - 0.6:
            for p in range(3):
                pulse = mul(tone(0.018, f), envelope(0.018, 0.003, 0.012))
                add_at(out, pulse, at + p * 0.032, near)
            at += 0.6 + 0.5 * rng.uniform()
    # A far owl, twice.
    for at in (1.2, 1.95):
        hoot = mul(tone(0.45, lambda t: 370 - 30 * t), envelope(0.45, 0.08, 0.3))
        add_at(out, lowpass(hoot, 900), at, 0.07)
    return loop(out, 0.5)


def house_ambience(rng):
    sec = 4.5
    rumble = lowpass(lowpass(brown(sec, rng), 90), 90)
    hum = [0.015 * math.sin(TAU * 50 * i / RATE) + 0.008 * math.sin(TAU * 100 * i / RATE)
           for i in range(seconds(sec))]
    air = biquad(noise(sec, rng), "band", 500, 0.6)
    out = [2.5 * r + h + 0.05 * a for r, h, a in zip(rumble, hum, air)]
    # The house settles: a faint creak of beams somewhere.
    add_at(out, creak(0.5, rng, 35, 20, (240, 610)), 2.2, 0.1)
    add_at(out, creak(0.3, rng, 60, 45, (330, 800)), 3.4, 0.06)
    return loop(out, 0.5)


def grain_noise(rng):
    sec = 2.5
    hiss = highpass(noise(sec, rng), 3000)
    out = [0.04 * v for v in hiss]
    for _ in range(45):  # dust on film
        pop = mul(highpass(noise(0.004, rng), 1500), envelope(0.004, 0.0002, 0.002))
        add_at(out, pop, rng.uniform(0, sec), 0.4 * rng.uniform())
    return loop(out, 0.5)


# --- doors, keys, dials ----------------------------------------------------------

def door_open(rng):
    out = zeros(1.5)
    add_at(out, mul(highpass(noise(0.03, rng), 1500), envelope(0.03, 0.001, 0.01)), 0.0, 0.1)
    hinge = mul(creak(1.2, rng, 25, 90, (420, 980, 1900)), envelope(1.2, 0.15, 0.9, 0.2))
    add_at(out, hinge, 0.1, 1.0)
    return fade(out)


def door_close(rng):
    out = zeros(0.9)
    add_at(out, mul(creak(0.3, rng, 80, 40), envelope(0.3, 0.03, 0.2)), 0.0, 0.6)
    add_at(out, thump(0.4, rng, 200, 0.15), 0.3, 1.4)
    add_at(out, mul(highpass(noise(0.02, rng), 2000), envelope(0.02, 0.0005, 0.006)), 0.32, 0.5)
    return fade(comb_tail(out, 0.03, 0.3, 0.3))


def door_slam(rng):
    out = zeros(1.2)
    bang = mul(lowpass(noise(0.6, rng), 1800), envelope(0.6, 0.001, 0.12))
    boom = mul(tone(0.6, lambda t: 75 - 20 * t), envelope(0.6, 0.002, 0.3))
    add_at(out, bang, 0.0, 1.0)
    add_at(out, boom, 0.0, 0.8)
    for k in range(4):  # the latch and the frame rattle after the hit
        click = mul(highpass(noise(0.01, rng), 2500), envelope(0.01, 0.0005, 0.004))
        add_at(out, click, 0.05 + k * 0.045 + 0.02 * rng.uniform(), 0.4 / (k + 1))
    return fade(comb_tail(comb_tail(out, 0.037, 0.45, 0.4), 0.053, 0.4, 0.3))


def door_locked(rng):
    out = zeros(0.7)
    for k, at in enumerate((0.0, 0.16, 0.3)):
        add_at(out, fm_bell(0.12, 1900 + 150 * k, 1.41, 1.5, 0.02), at, 0.5)
        add_at(out, thump(0.1, rng, 300, 0.03), at + 0.01, 0.9)
    return fade(out)


def key_pickup(rng):
    out = zeros(0.7)
    for _ in range(9):  # a few keys on a ring touching each other
        f = 2100 + 4200 * rng.uniform()
        add_at(out, fm_bell(0.25, f, 2.76, 1.2, 0.04 + 0.05 * rng.uniform()),
               0.35 * rng.uniform() ** 1.3, 0.3 + 0.3 * rng.uniform())
    return fade(out)


def key_use(rng):
    out = zeros(0.8)
    scrape = mul(biquad(noise(0.22, rng), "band", lambda i: 2500 + 4000 * i / RATE, 2),
                 envelope(0.22, 0.05, 0.15, 0.05))
    add_at(out, scrape, 0.0, 0.6)
    add_at(out, fm_bell(0.08, 2400, 1.41, 2.0, 0.012), 0.3, 0.6)
    add_at(out, thump(0.25, rng, 260, 0.07), 0.42, 1.5)
    add_at(out, fm_bell(0.1, 1300, 1.41, 1.0, 0.02), 0.43, 0.5)
    return fade(comb_tail(out, 0.025, 0.25, 0.25))


def dial_click(rng):
    out = zeros(0.09)
    add_at(out, mul(highpass(noise(0.006, rng), 2000), envelope(0.006, 0.0003, 0.002)), 0, 0.8)
    add_at(out, fm_bell(0.05, 2600, 1.0, 0.6, 0.008), 0.0, 0.7)
    add_at(out, fm_bell(0.04, 1500, 1.0, 0.3, 0.006), 0.012, 0.3)
    return fade(out, 0.0005, 0.01)


def dial_rewind(rng):
    """A dial spun back: clicks that run faster, then the stop."""
    out = zeros(0.8)
    at, gap = 0.0, 0.09
    while at < 0.6:
        add_at(out, fm_bell(0.03, 2500 + 200 * rng.uniform(), 1.0, 0.5, 0.006), at, 0.4)
        at += gap
        gap = max(gap * 0.85, 0.025)
    add_at(out, thump(0.15, rng, 400, 0.04), 0.63, 1.0)
    return fade(out, 0.0005, 0.02)


def flicker_noise(length):
    """The lamp failing: a mains buzz that stutters, with sparks."""
    def make(rng):
        n = seconds(length)
        buzz = [0.5 * math.sin(TAU * 100 * i / RATE) + 0.3 * math.sin(TAU * 150 * i / RATE) +
                0.2 * math.sin(TAU * 250 * i / RATE) for i in range(n)]
        gate = [0.0] * n
        i = 0
        while i < n:  # on and off in irregular bursts
            run = int(RATE * (0.01 + 0.04 * rng.uniform()))
            on = rng.uniform() < 0.6
            for k in range(i, min(i + run, n)):
                gate[k] = 1.0 if on else 0.05
            i += run
        out = [b * g for b, g in zip(buzz, lowpass(gate, 300))]
        for _ in range(int(length * 20)):
            spark = mul(highpass(noise(0.004, rng), 3000), envelope(0.004, 0.0002, 0.002))
            add_at(out, spark, rng.uniform(0, length), 0.5 * rng.uniform())
        return fade(out, 0.002, 0.03)
    return make


def whisper(rng):
    """Unvoiced syllables through two moving formants, in breaths of a few words."""
    sec = 3.0
    out = zeros(sec)
    at = 0.2
    while at < sec - 0.5:
        words = 2 + int(3 * rng.uniform())
        for _ in range(words):
            syl = 0.12 + 0.15 * rng.uniform()
            f1, f2 = 400 + 500 * rng.uniform(), 1300 + 1200 * rng.uniform()
            n = noise(syl, rng)
            voice = [a + 0.7 * b for a, b in zip(biquad(n, "band", f1, 5), biquad(n, "band", f2, 7))]
            hiss = biquad(noise(syl, rng), "band", 5500, 2)  # the "s" and "sh" of it
            v = [a + 0.3 * b for a, b in zip(voice, hiss)]
            add_at(out, mul(v, envelope(syl, 0.03, syl * 0.6, syl * 0.2)), at)
            at += syl + 0.03
        at += 0.4 + 0.6 * rng.uniform()
    return fade(out, 0.05, 0.3)


def ui_select(rng):
    out = zeros(0.12)
    add_at(out, fm_bell(0.1, 1320, 2.0, 0.8, 0.025), 0.0, 0.6)
    add_at(out, fm_bell(0.08, 1980, 2.0, 0.5, 0.02), 0.02, 0.3)
    return fade(out, 0.0005, 0.02)


def pendulum(rng):
    out = zeros(0.5)
    add_at(out, fm_bell(0.08, 1750, 1.0, 0.8, 0.012), 0.0, 0.6)
    add_at(out, thump(0.06, rng, 600, 0.015), 0.0, 0.6)
    return fade(comb_tail(out, 0.017, 0.5, 0.4))


def prop_creak(rng):
    """A rocking chair going forth and back."""
    out = zeros(1.3)
    add_at(out, mul(creak(0.5, rng, 30, 70, (300, 720, 1400)), envelope(0.5, 0.1, 0.35)), 0.0)
    add_at(out, mul(creak(0.45, rng, 65, 28, (280, 690, 1350)), envelope(0.45, 0.08, 0.3)), 0.65)
    return fade(out)


def drag(rng):
    sec = 2.5
    jerk = lambda i: max(0.0, math.sin(TAU * 1.4 * i / RATE)) ** 0.7
    body = lowpass(noise(sec, rng), lambda i: 250 + 500 * jerk(i))
    scrape = biquad(noise(sec, rng), "band", lambda i: 800 + 700 * jerk(i), 1.5)
    out = [(2.0 * b + 0.4 * s) * (0.15 + jerk(i)) for i, (b, s) in enumerate(zip(body, scrape))]
    return fade(mul(out, envelope(sec, 0.1, 0.8, 1.6)), 0.05, 0.3)


def thunder(length, crack_at):
    def make(rng):
        out = zeros(length)
        crack = mul(highpass(noise(0.15, rng), 400), envelope(0.15, 0.002, 0.05))
        add_at(out, crack, crack_at, 0.6)
        roll = lowpass(lowpass(brown(length, rng), 260), 180)
        swell = [0.0] * len(roll)
        for _ in range(7):  # the rumble comes back from far clouds and hills
            at = crack_at + (length - crack_at) * 0.6 * rng.uniform()
            e = envelope(length - at, 0.05 + 0.2 * rng.uniform(), 0.6 + rng.uniform())
            add_at(swell, e, at, 0.4 + 0.6 * rng.uniform())
        add_at(out, [r * s * 9 for r, s in zip(roll, swell)])
        return fade(out, 0.01, 0.4)
    return make


def drawer(rng):
    out = zeros(1.0)
    slide = mul(biquad(noise(0.6, rng), "band", lambda i: 700 + 300 * math.sin(i / 900), 1.2),
                envelope(0.6, 0.08, 0.3, 0.25))
    add_at(out, slide, 0.0, 0.5)
    add_at(out, creak(0.5, rng, 90, 60, (600, 1300)), 0.05, 0.25)
    add_at(out, thump(0.25, rng, 350, 0.06), 0.62, 1.4)
    return fade(comb_tail(out, 0.019, 0.3, 0.3))


def gate_creak(rng):
    """An iron gate: a slow, high, ringing hinge."""
    out = zeros(2.0)
    hinge = mul(creak(1.8, rng, 18, 55, (760, 1650, 2900), 0.15), envelope(1.8, 0.2, 1.2, 0.4))
    add_at(out, hinge, 0.0, 1.0)
    add_at(out, fm_bell(1.0, 420, 2.76, 1.5, 0.35), 1.75, 0.15)  # the bars ring as it stops
    return fade(out)


def gate_creak_slow(rng):
    """A door somewhere in the house opening by itself, slowly."""
    out = zeros(2.0)
    hinge = mul(creak(1.9, rng, 12, 40, (330, 820, 1500), 0.25), envelope(1.9, 0.4, 1.2, 0.3))
    add_at(out, hinge, 0.0, 1.0)
    return fade(out)


def gate_locked(rng):
    out = zeros(0.8)
    for k, at in enumerate((0.0, 0.12, 0.27)):
        add_at(out, fm_bell(0.4, 640 + 90 * k, 2.76, 2.5, 0.12), at, 0.45)
        add_at(out, mul(highpass(noise(0.03, rng), 1800), envelope(0.03, 0.001, 0.01)), at, 0.4)
    return fade(out)


def paper(rng):
    out = zeros(0.8)
    for _ in range(40):  # crinkles of a sheet being unfolded
        at = 0.55 * rng.uniform()
        grain = mul(biquad(noise(0.03, rng), "band", 2500 + 3500 * rng.uniform(), 1.0),
                    envelope(0.03, 0.001, 0.015))
        add_at(out, grain, at, 0.3 + 0.5 * rng.uniform())
    return fade(out)


def lever(rng):
    out = zeros(1.0)
    for k in range(6):  # the ratchet, slowing as it goes over
        add_at(out, fm_bell(0.05, 2200, 1.41, 1.2, 0.01), 0.05 + 0.07 * k * (1 + 0.15 * k), 0.4)
    add_at(out, thump(0.3, rng, 220, 0.08), 0.62, 1.5)
    add_at(out, fm_bell(0.4, 330, 2.76, 1.5, 0.12), 0.62, 0.3)
    return fade(comb_tail(out, 0.027, 0.3, 0.3))


def box_open(rng):
    out = zeros(1.2)
    add_at(out, fm_bell(0.06, 1900, 1.41, 1.0, 0.012), 0.0, 0.5)  # the catch
    add_at(out, mul(creak(0.6, rng, 50, 110, (700, 1500)), envelope(0.6, 0.05, 0.45)), 0.08, 0.7)
    add_at(out, thump(0.2, rng, 500, 0.04), 0.75, 0.8)
    return fade(out)


def branch_crack(rng):
    out = zeros(1.5)
    snap = mul(highpass(noise(0.05, rng), 1200), envelope(0.05, 0.0005, 0.012))
    add_at(out, snap, 0.0, 1.0)
    add_at(out, thump(0.15, rng, 400, 0.04), 0.0, 0.8)
    for _ in range(10):  # splinters, then the branch falls through leaves
        add_at(out, mul(highpass(noise(0.01, rng), 2000), envelope(0.01, 0.0005, 0.004)),
               0.02 + 0.15 * rng.uniform(), 0.3 * rng.uniform())
    leaves = mul(highpass(noise(0.7, rng), 2200), envelope(0.7, 0.1, 0.5, 0.1))
    add_at(out, leaves, 0.35, 0.15)
    add_at(out, thump(0.2, rng, 200, 0.06), 1.0, 0.6)
    return fade(out)


# --- stings, the enemy -----------------------------------------------------------

def sting(length, root, screech):
    def make(rng):
        out = zeros(length)
        hit = mul(lowpass(noise(0.4, rng), 3000), envelope(0.4, 0.001, 0.08))
        boom = mul(tone(1.2, lambda t: 55 - 15 * t), envelope(1.2, 0.002, 0.6))
        add_at(out, hit, 0.0, 0.8)
        add_at(out, boom, 0.0, 0.9)
        # Strings scraping a cluster of semitones, with a nervous tremolo.
        cluster = [0.0] * seconds(length)
        for k, r in enumerate((1.0, 1.0595, 1.4142, 2.0)):
            v = additive(length, root * r, [(1, 1.0), (2, 0.5), (3, 0.33), (4, 0.25), (5, 0.2)],
                         vibrato=0.004, vib_rate=6 + k)
            add_at(cluster, v, 0.0, 0.25)
        trem = [1 - 0.4 * (0.5 + 0.5 * math.sin(TAU * 11 * i / RATE)) for i in range(len(cluster))]
        add_at(out, mul(mul(cluster, trem), envelope(length, 0.01, length * 0.7)), 0.0, 0.8)
        if screech:
            add_at(out, fm_bell(length * 0.8, 1800, 1.41, 4.0, length * 0.3, 0.02), 0.02, 0.3)
        return fade(out, 0.001, 0.2)
    return make


def horror_ambient(rng):
    sec = 4.0
    swell = envelope(sec, 2.0, 1.0, 0.2)
    drone = [math.sin(TAU * 55 * i / RATE) + math.sin(TAU * 58.3 * i / RATE) +
             0.5 * math.sin(TAU * 110.7 * i / RATE) for i in range(seconds(sec))]
    air = biquad(noise(sec, rng), "band", lambda i: 300 + 1500 * i / seconds(sec), 2)
    out = [(0.4 * d + 0.6 * a) * s for d, a, s in zip(drone, air, swell)]
    return fade(out, 0.01, 0.3)


def voziruv(rng):
    """The enemy's presence: breath through a throat, a low drone under it."""
    sec = 4.0
    breath = noise(sec, rng)
    f1 = lambda i: 500 + 300 * math.sin(TAU * 0.4 * i / RATE)
    f2 = lambda i: 1400 + 500 * math.sin(TAU * 0.27 * i / RATE + 1)
    voice = [a + 0.6 * b for a, b in zip(biquad(breath, "band", f1, 6), biquad(breath, "band", f2, 8))]
    inhale = [0.3 + 0.7 * max(0.0, math.sin(TAU * 0.5 * i / RATE)) ** 2 for i in range(len(voice))]
    drone = [0.15 * math.sin(TAU * 41 * i / RATE) * (1 + 0.3 * math.sin(TAU * 7 * i / RATE))
             for i in range(len(voice))]
    out = [v * e + d for v, e, d in zip(voice, inhale, drone)]
    return fade(mul(out, envelope(sec, 0.4, 1.0, 2.6)), 0.05, 0.3)


# --- the end of the game -----------------------------------------------------------

def end_hit(rng):
    out = zeros(0.6)
    add_at(out, thump(0.4, rng, 160, 0.1), 0.0, 1.6)
    add_at(out, mul(lowpass(noise(0.1, rng), 2500), envelope(0.1, 0.001, 0.03)), 0.0, 0.8)
    return fade(comb_tail(out, 0.031, 0.35, 0.3))


def end_fall(rng):
    out = zeros(1.1)
    add_at(out, mul(highpass(noise(0.3, rng), 1500), envelope(0.3, 0.05, 0.2)), 0.0, 0.2)  # cloth
    add_at(out, thump(0.5, rng, 120, 0.15), 0.28, 1.8)
    add_at(out, thump(0.3, rng, 200, 0.08), 0.55, 0.7)
    return fade(comb_tail(out, 0.043, 0.3, 0.3))


def end_finish(rng):
    out = zeros(1.8)
    add_at(out, mul(tone(1.8, lambda t: 48 - 8 * t), envelope(1.8, 0.005, 1.0)), 0.0, 1.0)
    add_at(out, fm_bell(1.6, 1245, 1.41, 3.0, 0.5), 0.0, 0.25)
    add_at(out, mul(lowpass(noise(0.5, rng), 1200), envelope(0.5, 0.002, 0.15)), 0.0, 0.6)
    return fade(out, 0.002, 0.3)


def drone(sec, rng, roots, air_fc):
    out = [sum(math.sin(TAU * f * i / RATE + k) for k, f in enumerate(roots)) / len(roots)
           for i in range(seconds(sec))]
    air = biquad(noise(sec, rng), "band", air_fc, 0.7)
    slow = gusts(sec, rng, (0.1, 0.23))
    return [0.5 * d + 0.5 * a * slow(i) for i, (d, a) in enumerate(zip(out, air))]


def end_bed(rng):
    return loop(drone(4.5, rng, (41.2, 43.7, 61.7), 220), 0.5)


def cellar_hum(rng):
    sec = 4.5
    out = drone(sec, rng, (50.0, 100.0, 150.0), 300)
    at = 0.7
    while at < sec - 0.5:  # water dripping somewhere in the dark
        add_at(out, fm_bell(0.15, 1400 + 600 * rng.uniform(), 1.0, 1.5, 0.03), at, 0.2)
        at += 0.9 + 1.4 * rng.uniform()
    return loop(out, 0.5)


# --- music -----------------------------------------------------------------------

def note(n):
    """Frequency of MIDI note n."""
    return 440.0 * 2 ** ((n - 69) / 12)


def box_note(freq, sec=1.2):
    """A music box tine: a bright FM ping over a softer fundamental."""
    ping = fm_bell(sec, freq, 4.0, 1.6, sec * 0.25)
    body = fm_bell(sec, freq, 1.0, 0.2, sec * 0.45)
    return [0.6 * a + 0.5 * b for a, b in zip(ping, body)]


def melody(notes, beat, length, tempo_drift=0.0, gain=1.0, sec=1.2):
    out = zeros(length)
    at = 0.0
    for k, (n, beats) in enumerate(notes):
        if n is not None:
            add_at(out, box_note(note(n), sec), at, gain)
        at += beats * beat * (1 + tempo_drift * k)
    return out


# A child's lullaby in A minor; the box winds down a little as it plays.
TUNE = [(76, 1), (74, 0.5), (72, 0.5), (71, 1), (72, 1), (74, 1), (76, 0.5), (77, 0.5),
        (76, 1), (69, 1), (72, 1), (71, 0.5), (69, 0.5), (68, 1), (69, 2)]


def music_box(rng):
    return fade(melody(TUNE, 0.36, 7.0, tempo_drift=0.012), 0.002, 0.4)


def chime(notes, length, step=0.12):
    def make(rng):
        return fade(melody([(n, 1) for n in notes], step, length, sec=length * 0.8), 0.002, 0.2)
    return make


def pad(freqs, sec, rng):
    out = [0.0] * seconds(sec)
    for f in freqs:
        for detune in (0.997, 1.003):
            v = additive(sec, f * detune, [(1, 1.0), (2, 0.4), (3, 0.2), (4, 0.1)])
            add_at(out, v, 0.0, 0.12)
    return mul(out, envelope(sec, 0.8, sec * 0.5, sec * 0.35, 0.5))


def end_music(rng):
    """The credits: a slow lament, low on the box, over a dark pad (an 8 s phrase)."""
    length = 8.0
    out = zeros(length + 0.8)
    for k, chord in enumerate([(45, 52, 57), (41, 48, 53), (43, 50, 55), (40, 47, 52)]):
        add_at(out, pad([note(n) for n in chord], 2.8, rng), k * 2.0, 0.9)
    lament = [(69, 1), (67, 1), (65, 1), (64, 2), (65, 1), (64, 1), (62, 1), (64, 2)]
    add_at(out, melody([(n - 12, b) for n, b in lament], 0.45, 6.0, gain=0.5, sec=1.8), 0.4)
    return loop(out, 0.8)


def menu_music(rng):
    length = 9.0
    out = zeros(length + 0.8)
    chords = [(45, 52, 57, 60), (41, 48, 57, 60), (38, 50, 53, 57), (40, 47, 56, 59)]
    for k, chord in enumerate(chords):  # Am, F, Dm, E: 2.25 s each
        add_at(out, pad([note(n) for n in chord], 3.0, rng), k * 2.25, 1.0)
    add_at(out, melody(TUNE[:8], 0.4, 5.0, gain=0.35, sec=1.5), 2.25)
    add_at(out, lowpass(noise(length + 0.8, rng), 400), 0.0, 0.02)
    return loop(out, 0.8)


# (file under content/, length in seconds, loudness in dBFS, recipe)
CLIPS = [
    *[(f"sounds/steps/forest_{k}.wav", STEP, DETAIL, step_forest) for k in range(1, 5)],
    *[(f"sounds/steps/concrete_{k}.wav", STEP, DETAIL, step_concrete) for k in range(1, 5)],
    *[(f"sounds/steps/wood_{k}.wav", STEP, DETAIL, step_wood) for k in range(1, 4)],
    ("sounds/ambience/forest_wind.wav", 4.0, BED, forest_wind),
    ("sounds/ambience/night.wav", 4.0, BED, night_ambience),
    ("sounds/ambience/house.wav", 4.0, BED, house_ambience),
    ("sounds/player/grain_noise.wav", 2.0, BED - 6, grain_noise),
    ("sounds/interaction/door_creak.wav", 1.5, DOOR, door_open),
    ("sounds/interaction/door_locked.wav", 0.8, DOOR, door_locked),
    ("sounds/interaction/gate_creak.wav", 2.0, DOOR, gate_creak),
    ("sounds/interaction/gate_locked.wav", 0.8, DOOR, gate_locked),
    ("sounds/interaction/drawer.wav", 1.0, DOOR, drawer),
    ("sounds/interaction/box_open.wav", 1.2, DOOR, box_open),
    ("sounds/interaction/lever.wav", 1.0, DOOR, lever),
    ("sounds/interaction/branch_crack.wav", 1.5, DOOR, branch_crack),
    ("sounds/interaction/paper.wav", 0.8, DETAIL, paper),
    ("sounds/interaction/key_show.wav", 0.6, DETAIL, key_pickup),
    ("sounds/doors/close.wav", 0.9, DOOR, door_close),
    ("sounds/doors/slam.wav", 1.2, STING, door_slam),
    ("sounds/keys/use.wav", 0.8, DETAIL, key_use),
    ("sounds/interaction/dial_click.wav", 0.25, DETAIL, dial_click),
    ("sounds/interaction/dial_rewind.wav", 0.8, DETAIL, dial_rewind),
    *[(f"sounds/player/flicker_noise_{k}.wav", length, DETAIL, flicker_noise(length))
      for k, length in ((1, 0.25), (2, 0.35), (3, 0.45))],
    ("sounds/scare/door_creak.wav", 2.0, DOOR, gate_creak_slow),
    ("sounds/scare/jump_scare.wav", 1.4, STING, sting(1.4, 277.2, True)),
    ("sounds/scare/whisper.wav", 3.0, DOOR, whisper),
    ("sounds/ui/select.wav", 0.12, DETAIL, ui_select),
    ("sounds/pendulum.wav", 0.5, DETAIL, pendulum),
    ("sounds/prop_creak.wav", 1.3, DOOR, prop_creak),
    ("sounds/drag.wav", 2.5, DOOR, drag),
    ("sounds/thunder_1.wav", 3.2, STING, thunder(3.2, 0.05)),
    ("sounds/thunder_2.wav", 4.1, STING, thunder(4.1, 0.4)),
    ("sounds/player/sight_sting.wav", 1.5, STING, sting(1.5, 233.1, False)),
    ("sounds/stings/shock_1.wav", 2.0, STING, sting(2.0, 207.7, True)),
    ("sounds/stings/shock_2.wav", 2.5, STING, sting(2.5, 155.6, True)),
    ("sounds/interaction/horror.wav", 4.0, STING - 2, horror_ambient),
    ("sounds/voziruv.wav", 4.0, DOOR, voziruv),
    ("sounds/interaction/drawing_found.wav", 2.0, MUSIC, chime([69, 72, 76, 81], 2.0)),
    ("sounds/interaction/used_key.wav", 1.0, MUSIC, chime([57, 64], 1.0, 0.2)),
    ("sounds/interaction/item_received.wav", 1.2, MUSIC, chime([76, 81, 84], 1.2, 0.09)),
    ("sounds/interaction/save_chime.wav", 1.5, MUSIC, chime([72, 76, 79], 1.5, 0.14)),
    ("sounds/interaction/solved_jingle.wav", 2.0, MUSIC, chime([64, 69, 71, 72, 76], 2.0, 0.16)),
    ("sounds/music/music_box.wav", 7.0, MUSIC, music_box),
    ("sounds/music/menu.wav", 9.0, MUSIC, menu_music),
    ("sounds/end/music.wav", 8.0, MUSIC, end_music),
    ("sounds/end/bed.wav", 4.0, BED, end_bed),
    ("sounds/end/hit.wav", 0.6, STING, end_hit),
    ("sounds/end/fall.wav", 1.1, DOOR, end_fall),
    ("sounds/end/wasted.wav", 2.4, STING, sting(2.4, 98.0, False)),
    ("sounds/end/finish.wav", 1.8, STING, end_finish),
    ("sounds/ambience/cellar_hum.wav", 4.0, BED, cellar_hum),
]
