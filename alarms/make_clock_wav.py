#!/usr/bin/env python3
"""Makes the default alarm sound clock.wav: make_clock_wav.py OUT.wav

Two short bell strokes (a 1 760 Hz tone over 880 Hz, fading), 16-bit mono at
22 050 Hz, about 1.2 s in all."""

import math
import os
import struct
import sys
import wave

RATE = 22050


def stroke(seconds):
    samples = []
    for i in range(int(RATE * seconds)):
        t = i / RATE
        envelope = math.exp(-6.0 * t)
        value = 0.6 * math.sin(2 * math.pi * 880 * t) + 0.4 * math.sin(2 * math.pi * 1760 * t)
        samples.append(int(26000 * envelope * value))
    return samples


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_clock_wav.py OUT.wav")
    out = sys.argv[1]
    samples = stroke(0.5) + [0] * int(RATE * 0.1) + stroke(0.6)
    tmp = out + ".tmp"
    with wave.open(tmp, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", s) for s in samples))
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
