#!/usr/bin/env python3
"""Draws the web app's icons (a ball flying over a lane of enemies) as PNG files, with no imaging
library: the pictures are simple enough to shade pixel by pixel.

usage: make-icons.py OUTPUT_FOLDER   writes icon-192.png and icon-512.png there
"""
import math
import struct
import sys
import zlib


def png(path, size, pixel):
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            rows.extend(pixel(x / size, y / size))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        out.write(chunk(b"IEND", b""))


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def coverage(distance, edge):
    # Anti-aliased edge: 1 inside, 0 outside, a ramp one pixel wide.
    return max(0.0, min(1.0, 0.5 - distance / edge))


def icon(size):
    edge = 1.0 / size
    sky_top, sky_bottom = (16, 26, 46), (44, 74, 128)
    lane = (58, 96, 160)
    ball, ball_shade = (255, 190, 70), (220, 110, 30)
    enemy = (235, 70, 80)
    enemies = [(0.30, 0.80), (0.50, 0.84), (0.70, 0.80), (0.40, 0.70), (0.60, 0.70)]

    def pixel(x, y):
        color = mix(sky_top, sky_bottom, y)
        # The lane narrowing towards the horizon.
        half = 0.12 + 0.33 * max(0.0, (y - 0.45) / 0.55)
        if y > 0.45:
            color = mix(color, lane, coverage(abs(x - 0.5) - half, edge))
        for ex, ey in enemies:
            d = math.hypot(x - ex, (y - ey) * 1.2) - 0.055
            color = mix(color, enemy, coverage(d, edge))
        # The ball, lit from the upper left.
        bx, by, r = 0.5, 0.38, 0.17
        d = math.hypot(x - bx, y - by)
        if d < r + edge:
            light = max(0.0, 1.0 - math.hypot(x - (bx - 0.06), y - (by - 0.06)) / (r * 1.6))
            shaded = mix(ball_shade, ball, light)
            color = mix(color, shaded, coverage(d - r, edge))
        return bytes(int(round(c)) for c in color)

    return pixel


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    for size in (192, 512):
        png("%s/icon-%d.png" % (sys.argv[1], size), size, icon(size))


if __name__ == "__main__":
    main()
