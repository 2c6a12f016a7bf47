#!/usr/bin/env python3
"""Makes the program's short sounds as WAV files (standard library only) in
resources/sounds: the key click, the digit click, the error, the alarm ring
and the "done" chime. The program copies them into its data folder."""
import math
import os
import struct
import wave

RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "resources", "sounds")


def tone(parts, volume=0.5):
    """parts: (frequency or 0 for silence, seconds) in order."""
    samples = []
    for freq, seconds in parts:
        n = int(RATE * seconds)
        for i in range(n):
            # A short fade at both ends keeps the clicks soft.
            edge = min(i, n - 1 - i, int(RATE * 0.004)) / (RATE * 0.004)
            value = math.sin(2 * math.pi * freq * i / RATE) if freq else 0.0
            samples.append(int(32767 * volume * min(1.0, edge) * value))
    return samples


def write(name, samples):
    with wave.open(os.path.join(OUT, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", s) for s in samples))


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write("tasto.wav", tone([(1800, 0.025)], 0.35))
    write("numero.wav", tone([(2400, 0.02)], 0.3))
    write("ahi.wav", tone([(440, 0.09), (0, 0.03), (330, 0.16)], 0.5))
    write("ringing3.wav", tone([(880, 0.12), (0, 0.05), (1175, 0.12), (0, 0.05)] * 4, 0.5))
    write("yes.wav", tone([(660, 0.08), (880, 0.08), (1320, 0.14)], 0.45))
