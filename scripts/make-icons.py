#!/usr/bin/env python3
"""Draws the program's icons as PNG files (standard library only):
resources/icons/nubo.png, the calculator icon, and bell.png, the alarm bell."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "resources", "icons")


def write_png(path, pixels):
    h, w = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def canvas(w, h, colour=(0, 0, 0, 0)):
    return [[colour for _ in range(w)] for _ in range(h)]


def rect(px, x0, y0, x1, y1, colour):
    for y in range(max(0, y0), min(len(px), y1)):
        for x in range(max(0, x0), min(len(px[0]), x1)):
            px[y][x] = colour


def calculator():
    px = canvas(64, 64)
    rect(px, 6, 2, 58, 62, (40, 40, 60, 255))          # body
    rect(px, 8, 4, 56, 60, (210, 210, 200, 255))
    rect(px, 11, 7, 53, 19, (255, 255, 0, 255))       # the yellow display band
    rect(px, 13, 10, 51, 17, (255, 255, 255, 255))
    for i, x in enumerate(range(38, 50, 3)):           # digits on the display
        rect(px, x, 11, x + 2, 16, (0, 0, 0, 255))
    for row in range(4):
        for col in range(4):
            x, y = 11 + col * 11, 23 + row * 9
            colour = (0, 0, 128, 255) if col == 3 else (245, 245, 245, 255)
            rect(px, x, y, x + 9, y + 7, (90, 90, 90, 255))
            rect(px, x + 1, y + 1, x + 8, y + 6, colour)
    return px


def bell():
    px = canvas(16, 16)
    gold = (200, 150, 0, 255)
    for y in range(2, 12):
        half = 2 + (y - 2) * 5 // 9
        rect(px, 8 - half, y, 8 + half, y + 1, gold)
    rect(px, 2, 12, 14, 13, gold)
    rect(px, 7, 13, 9, 15, (120, 80, 0, 255))
    rect(px, 7, 1, 9, 2, gold)
    return px


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "nubo.png"), calculator())
    write_png(os.path.join(OUT, "bell.png"), bell())
