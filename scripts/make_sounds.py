#!/usr/bin/env python3
"""Writes the program's four short sounds (8-bit mono PCM, 11025 Hz) into
resources/: whoosh.wav, type.wav, rip.wav and thunder.wav. Deterministic:
the same files come out on every run."""

import math
import random
import struct
import sys
from pathlib import Path

RATE = 11025


def write_wav(path, samples):
    data = bytes(max(0, min(255, int(128 + 127 * s))) for s in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    fmt = b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE, 1, 8)
    path.write_bytes(header + fmt + b"data" + struct.pack("<I", len(data)) + data)


def envelope(i, n, attack=0.05):
    t = i / n
    return min(1.0, t / attack) * (1.0 - t)


def whoosh(rng):
    n = int(RATE * 0.45)
    out, low = [], 0.0
    for i in range(n):
        # Filtered noise whose brightness rises and falls.
        k = 0.05 + 0.4 * math.sin(math.pi * i / n)
        low += k * (rng.uniform(-1, 1) - low)
        out.append(0.9 * envelope(i, n, 0.3) * low * 2)
    return out


def type_click(rng):
    n = int(RATE * 0.06)
    return [0.8 * math.exp(-i / (RATE * 0.008)) * (rng.uniform(-1, 1) * 0.6 + math.sin(2 * math.pi * 1800 * i / RATE) * 0.4)
            for i in range(n)]


def rip(rng):
    n = int(RATE * 0.8)
    out = []
    for i in range(n):
        f = 900 - 600 * i / n
        out.append(0.6 * envelope(i, n, 0.02) * (math.sin(2 * math.pi * f * i / RATE) * 0.5 + rng.uniform(-0.5, 0.5)))
    return out


def thunder(rng):
    n = int(RATE * 2.5)
    out, low = [], 0.0
    for i in range(n):
        low += 0.04 * (rng.uniform(-1, 1) - low)
        rumble = 1.0 + 0.5 * math.sin(2 * math.pi * 3 * i / RATE)
        out.append(min(1.0, 5 * low * rumble) * envelope(i, n, 0.02))
    return out


def main():
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "resources"
    folder.mkdir(parents=True, exist_ok=True)
    for name, make in [("whoosh.wav", whoosh), ("type.wav", type_click), ("rip.wav", rip), ("thunder.wav", thunder)]:
        write_wav(folder / name, make(random.Random(name)))
        print(folder / name)


if __name__ == "__main__":
    main()
