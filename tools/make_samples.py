#!/usr/bin/env python3
"""Writes the two start-up sample files: raw signed 16-bit little-endian mono.

An oscillator reads a sample slot as a wave of 10 samples per period, so each file holds a
10-sample cycle repeated, which plays at the oscillator's own pitch. The harmonic mix drifts
slowly across the file (a whole number of drift cycles, so the end joins the start seamlessly),
giving long sounds a gentle movement. Ten samples per period carry harmonics 1 to 4.

Usage: make_samples.py [output folder]   (default: the data folder beside this one)
"""

import math
import os
import struct
import sys

PERIOD = 10          # samples per cycle, as the oscillator reads a slot
CYCLES = 819         # 8190 samples, about 16 KB per file
DRIFT_CYCLES = 3     # slow timbre movements over the whole file
PEAK = 26000         # headroom below full scale for mixing


def render(harmonics, drift_depth):
    """harmonics: (number, amplitude, phase) triples; drift_depth: share of the mix that moves."""
    count = PERIOD * CYCLES
    samples = []
    for n in range(count):
        drift = math.sin(2 * math.pi * DRIFT_CYCLES * n / count)
        value = 0.0
        for number, amplitude, phase in harmonics:
            # Upper harmonics swell and fade with the drift; the fundamental stays.
            weight = amplitude * (1 + drift_depth * drift * (number - 1) / 3)
            value += weight * math.sin(2 * math.pi * number * n / PERIOD + phase)
        samples.append(value)
    scale = PEAK / max(abs(v) for v in samples)
    return [round(v * scale) for v in samples]


def write(path, samples):
    with open(path, "wb") as out:
        out.write(struct.pack("<%dh" % len(samples), *samples))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data")
    os.makedirs(folder, exist_ok=True)
    # Bright and full: all four harmonics falling off gently, like a soft sawtooth.
    write(os.path.join(folder, "16tone3.smp"),
          render([(1, 1.0, 0.0), (2, 0.5, 0.3), (3, 0.33, 0.6), (4, 0.2, 0.9)], 0.6))
    # Hollow and woody: odd harmonics only, like a rounded square wave.
    write(os.path.join(folder, "16tone2.smp"),
          render([(1, 1.0, 0.0), (3, 0.35, 0.0)], 0.5))


if __name__ == "__main__":
    main()
