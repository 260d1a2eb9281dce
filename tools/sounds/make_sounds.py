#!/usr/bin/env python3
"""Synthesises every sound of the game into content/ (16-bit mono WAV, 22.05 kHz).

    python3 tools/sounds/make_sounds.py            write every clip
    python3 tools/sounds/make_sounds.py --check    fail if a committed clip differs
    python3 tools/sounds/make_sounds.py NAME...    only clips whose path contains NAME

Each clip draws from its own random stream, seeded by SEED and its file name, so
changing one recipe leaves every other clip as it was.
"""
import os
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from clips import CLIPS  # noqa: E402
from dsp import Rng, fit, master, wav_bytes  # noqa: E402

SEED = 1913
CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")


def render(path, length, loudness, recipe):
    rng = Rng(SEED ^ zlib.crc32(path.encode()))
    return wav_bytes(master(fit(recipe(rng), length), loudness))


def main(argv):
    check = "--check" in argv
    names = [a for a in argv if not a.startswith("--")]
    if "--content" in argv:
        names.remove(argv[argv.index("--content") + 1])
    content = argv[argv.index("--content") + 1] if "--content" in argv else CONTENT
    bad = 0
    for path, length, loudness, recipe in CLIPS:
        if names and not any(n in path for n in names):
            continue
        data = render(path, length, loudness, recipe)
        full = os.path.join(content, path)
        if check:
            try:
                with open(full, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                print(f"{path}: differs from what the tool makes", file=sys.stderr)
                bad += 1
            continue
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)
        print(f"{path}: {length:.2f} s")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
