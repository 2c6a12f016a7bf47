#!/usr/bin/env python3
"""Draws the program's icons (standard library only): the calculator icon as
resources/icons/nubo.png (64 pixels, the window icon), nubo-N.png at every size
of the desktop's icon theme and nubo.svg, all from one list of rectangles; and
bell.png, the alarm bell."""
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


ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


def calculator_shapes():
    """The calculator icon as rectangles on a 64 x 64 grid: (x0, y0, x1, y1, rgba)."""
    shapes = [
        (6, 2, 58, 62, (40, 40, 60, 255)),            # body
        (8, 4, 56, 60, (210, 210, 200, 255)),
        (11, 7, 53, 19, (255, 255, 0, 255)),           # the yellow display band
        (13, 10, 51, 17, (255, 255, 255, 255)),
    ]
    for x in range(38, 50, 3):                         # digits on the display
        shapes.append((x, 11, x + 2, 16, (0, 0, 0, 255)))
    for row in range(4):
        for col in range(4):
            x, y = 11 + col * 11, 23 + row * 9
            colour = (0, 0, 128, 255) if col == 3 else (245, 245, 245, 255)
            shapes.append((x, y, x + 9, y + 7, (90, 90, 90, 255)))
            shapes.append((x + 1, y + 1, x + 8, y + 6, colour))
    return shapes


def calculator(size=64):
    px = canvas(size, size)
    scale = size / 64
    for x0, y0, x1, y1, colour in calculator_shapes():
        # Every shape keeps at least one pixel at the smallest sizes.
        sx0, sy0 = round(x0 * scale), round(y0 * scale)
        rect(px, sx0, sy0, max(sx0 + 1, round(x1 * scale)), max(sy0 + 1, round(y1 * scale)), colour)
    return px


def calculator_svg():
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">']
    for x0, y0, x1, y1, (r, g, b, _a) in calculator_shapes():
        out.append(f'  <rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" fill="#{r:02x}{g:02x}{b:02x}"/>')
    out.append('</svg>')
    return "\n".join(out) + "\n"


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
    for size in ICON_SIZES:
        write_png(os.path.join(OUT, f"nubo-{size}.png"), calculator(size))
    with open(os.path.join(OUT, "nubo.svg"), "w") as f:
        f.write(calculator_svg())
    write_png(os.path.join(OUT, "bell.png"), bell())
