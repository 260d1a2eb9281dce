"""Small signal toolkit for the sound tool: noise, filters, envelopes, voices.

Everything works on plain lists of floats at RATE samples a second, and every
random draw comes from Rng, so a clip is the same on every run and machine.
"""
import math
import struct

RATE = 22050
TAU = 2 * math.pi


class Rng:
    """xorshift64*: our own, so no library version can change a clip."""

    def __init__(self, seed):
        self.s = (seed * 0x9E3779B97F4A7C15 + 0x2545F4914F6CDD1D) & 0xFFFFFFFFFFFFFFFF or 1

    def next(self):
        s = self.s
        s ^= s >> 12
        s ^= (s << 25) & 0xFFFFFFFFFFFFFFFF
        s ^= s >> 27
        self.s = s
        return (s * 0x2545F4914F6CDD1D) & 0xFFFFFFFFFFFFFFFF

    def uniform(self, lo=0.0, hi=1.0):
        return lo + (hi - lo) * (self.next() >> 11) / float(1 << 53)

    def bi(self):
        return self.uniform(-1.0, 1.0)


def seconds(n):
    return int(round(n * RATE))


def zeros(sec):
    return [0.0] * seconds(sec)


def noise(sec, rng):
    return [rng.bi() for _ in range(seconds(sec))]


def brown(sec, rng, leak=0.995):
    out, y = [], 0.0
    for _ in range(seconds(sec)):
        y = leak * y + 0.1 * rng.bi()
        out.append(y)
    return out


def lowpass(x, fc):
    """One-pole low-pass; fc a number or a function of the sample index."""
    out, y = [], 0.0
    fixed = not callable(fc)
    a = 1 - math.exp(-TAU * fc / RATE) if fixed else 0
    for i, v in enumerate(x):
        if not fixed:
            a = 1 - math.exp(-TAU * fc(i) / RATE)
        y += a * (v - y)
        out.append(y)
    return out


def highpass(x, fc):
    lo = lowpass(x, fc)
    return [a - b for a, b in zip(x, lo)]


def biquad(x, kind, fc, q=0.707, block=32):
    """RBJ band-pass ("band", constant peak gain), low-pass ("low") or high-pass
    ("high"); fc may be a function of the sample index, re-read every block."""
    out = [0.0] * len(x)
    x1 = x2 = y1 = y2 = 0.0
    b0 = b1 = b2 = a1 = a2 = 0.0
    for i, v in enumerate(x):
        if i % block == 0:
            f = fc(i) if callable(fc) else fc
            f = min(max(f, 10.0), RATE * 0.45)
            w = TAU * f / RATE
            alpha = math.sin(w) / (2 * q)
            cw = math.cos(w)
            a0 = 1 + alpha
            if kind == "band":
                b0, b1, b2 = alpha, 0.0, -alpha
            elif kind == "low":
                b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
            else:
                b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
            b0, b1, b2 = b0 / a0, b1 / a0, b2 / a0
            a1, a2 = -2 * cw / a0, (1 - alpha) / a0
        y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, y
        out[i] = y
    return out


def envelope(sec, attack, decay, hold=0.0, curve=1.0):
    """Linear attack, optional hold, exponential-ish decay to silence by the end."""
    n = seconds(sec)
    a, h, d = seconds(attack), seconds(hold), max(seconds(decay), 1)
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        elif i < a + h:
            out.append(1.0)
        else:
            t = (i - a - h) / d
            out.append(math.exp(-5 * t) ** curve if t < 1.5 else 0.0)
    return out


def mul(x, y):
    return [a * b for a, b in zip(x, y)]


def scale(x, g):
    return [v * g for v in x]


def add_at(dst, src, at=0.0, gain=1.0):
    """Mixes src into dst from `at` seconds on (what runs past the end is dropped)."""
    start = seconds(at)
    for i, v in enumerate(src):
        j = start + i
        if j >= len(dst):
            break
        if j >= 0:
            dst[j] += v * gain
    return dst


def tone(sec, freq, phase=0.0):
    """Sine; freq a number or a function of the time in seconds."""
    out, p = [], phase
    for i in range(seconds(sec)):
        f = freq(i / RATE) if callable(freq) else freq
        out.append(math.sin(p))
        p += TAU * f / RATE
    return out


def fm_bell(sec, freq, ratio=3.5, index=2.0, decay=1.0, attack=0.002):
    """Two-operator FM: a bell, a tine, a chime; brightness falls with the level."""
    out = []
    for i in range(seconds(sec)):
        t = i / RATE
        e = min(t / attack, 1.0) * math.exp(-t / decay)
        out.append(e * math.sin(TAU * freq * t + index * e * math.sin(TAU * freq * ratio * t)))
    return out


def additive(sec, freq, partials, decay=None, vibrato=0.0, vib_rate=5.0):
    """Sum of harmonics [(multiple, level)], optional vibrato (fraction) and decay."""
    out = []
    for i in range(seconds(sec)):
        t = i / RATE
        f = freq * (1 + vibrato * math.sin(TAU * vib_rate * t))
        v = sum(lv * math.sin(TAU * f * m * t) for m, lv in partials)
        if decay:
            v *= math.exp(-t / decay)
        out.append(v)
    return out


def comb_tail(x, delay, feedback, mix=0.5):
    """A small room: feedback comb, dry plus `mix` of the wet."""
    d = max(1, seconds(delay))
    buf = [0.0] * d
    out = []
    for i, v in enumerate(x):
        w = buf[i % d]
        buf[i % d] = v + w * feedback
        out.append(v + mix * w)
    return out


def creak(sec, rng, rate_from, rate_to, resonances=(380, 900, 1700), roughness=0.3):
    """Stick-slip friction (hinges, floorboards, ropes): a jittered impulse train
    whose rate glides from rate_from to rate_to, through wooden resonances."""
    n = seconds(sec)
    pulses = [0.0] * n
    pos = 0.0
    while pos < n:
        t = pos / n
        rate = rate_from + (rate_to - rate_from) * t
        i = int(pos)
        pulses[i] = 0.6 + 0.4 * rng.uniform()
        pos += RATE / max(rate, 5.0) * (1 + roughness * rng.bi())
    out = [0.0] * n
    for k, f in enumerate(resonances):
        band = biquad(pulses, "band", f * (1 + 0.02 * k), q=12)
        out = [a + b / (1 + k * 0.6) for a, b in zip(out, band)]
    # Wood saturates: round off the sharpest pulses so the creak is heard, not its peaks.
    peak = max((abs(v) for v in out), default=0.0) or 1.0
    return [math.tanh(3 * v / peak) / 3 for v in out]


def fade(x, fade_in=0.005, fade_out=0.02):
    """Short fades so no clip starts or ends with a click."""
    n = len(x)
    a, b = max(seconds(fade_in), 1), max(seconds(fade_out), 1)
    for i in range(min(a, n)):
        x[i] *= i / a
    for i in range(min(b, n)):
        x[n - 1 - i] *= i / b
    return x


def loop(x, overlap):
    """Seamless loop: the last `overlap` seconds are crossfaded over the start
    and cut off, so the end runs straight into the beginning."""
    k = seconds(overlap)
    body = x[: len(x) - k]
    tail = x[len(x) - k:]
    for i in range(k):
        g = i / k
        body[i] = body[i] * math.sqrt(g) + tail[i] * math.sqrt(1 - g)
    return body


def fit(x, sec):
    """Exactly `sec` long: cut or padded with silence."""
    n = seconds(sec)
    return (x + [0.0] * n)[:n]


def rms_active(x, window=0.05):
    """Loudness of the part that sounds: RMS over the windows within 30 dB of the
    loudest, so a short hit and a long bed compare by what the ear notices."""
    w = seconds(window)
    levels = []
    for s in range(0, max(len(x) - w, 1), w):
        seg = x[s:s + w]
        levels.append(sum(v * v for v in seg) / max(len(seg), 1))
    top = max(levels) if levels else 0.0
    if top <= 0:
        return 0.0
    loud = [lv for lv in levels if lv >= top * 1e-3]
    return math.sqrt(sum(loud) / len(loud))


def master(x, loudness_db, peak_db=-1.0):
    """Scales to the loudness target, then lowers it if the peak would pass peak_db."""
    level = rms_active(x)
    if level <= 0:
        return x
    g = 10 ** (loudness_db / 20) / level
    peak = max(abs(v) for v in x)
    g = min(g, 10 ** (peak_db / 20) / peak)
    return [v * g for v in x]


def wav_bytes(x):
    """16-bit mono RIFF/WAVE at RATE."""
    data = b"".join(
        struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in x)
    header = struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", 36 + len(data), b"WAVE", b"fmt ", 16,
                         1, 1, RATE, RATE * 2, 2, 16, b"data", len(data))
    return header + data
