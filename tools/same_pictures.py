#!/usr/bin/env python3
"""Compares PNG screenshots pixel for pixel: exits 0 when every pair is identical.

    tools/same_pictures.py BEFORE.png AFTER.png [BEFORE2.png AFTER2.png ...]

Reads 8-bit RGB and RGBA PNGs without filters beyond the standard five, as the game writes
them; prints how many pixels differ, and by how much at most, for each pair.
"""

import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    at, chunks, header = 8, [], None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        at += 12 + length
    width, height, depth, colour = header[:4]
    if depth != 8 or colour not in (2, 6):
        sys.exit(f"{path}: only 8-bit RGB or RGBA")
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[x] = (line[x] + pred) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


def main():
    files = sys.argv[1:]
    if not files or len(files) % 2:
        sys.exit(__doc__)
    same = True
    for before, after in zip(files[0::2], files[1::2]):
        a, b = read_png(before), read_png(after)
        if a[:3] != b[:3]:
            print(f"{before} vs {after}: sizes differ {a[:3]} {b[:3]}")
            same = False
            continue
        differ, worst = 0, 0
        channels = a[2]
        for row_a, row_b in zip(a[3], b[3]):
            if row_a == row_b:
                continue
            for x in range(0, len(row_a), channels):
                delta = max(abs(row_a[x + c] - row_b[x + c]) for c in range(channels))
                if delta:
                    differ += 1
                    worst = max(worst, delta)
        print(f"{before} vs {after}: {differ} pixels differ" + (f", by {worst} at most" if differ else ""))
        same = same and differ == 0
    sys.exit(0 if same else 1)


if __name__ == "__main__":
    main()
