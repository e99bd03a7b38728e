#!/usr/bin/env python3
"""Reads overdraw views (SKYLORN_OVERDRAW=1 screenshots) back into fragments per pixel.

    tools/overdraw_stats.py VIEW.png [VIEW2.png ...]

Prints, for each picture, the mean number of fragments a pixel took and the share of the
picture drawn once, twice, ... up to eight times and more, as the view's heat ramp shows them.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from same_pictures import read_png  # noqa: E402

# As the renderer's ramp writes them in 8 bits (GlPrograms, kOverdrawRampFragment).
RAMP = [(0.0, 0.0, 0.0), (0.2, 0.2, 0.8), (0.2, 0.8, 0.2), (1.0, 1.0, 0.2), (1.0, 0.6, 0.0),
        (1.0, 0.2, 0.2), (0.8, 0.2, 0.8), (0.6, 0.4, 1.0), (1.0, 1.0, 1.0)]
COLOURS = {tuple(round(c * 255) for c in rgb): count for count, rgb in enumerate(RAMP)}


def counts(path):
    width, height, channels, rows = read_png(path)
    histogram = [0] * len(RAMP)
    for row in rows:
        for x in range(0, len(row), channels):
            pixel = tuple(row[x:x + 3])
            if pixel not in COLOURS:
                sys.exit(f"{path}: {pixel} is not a colour of the overdraw view")
            histogram[COLOURS[pixel]] += 1
    return width * height, histogram


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    for path in sys.argv[1:]:
        pixels, histogram = counts(path)
        mean = sum(count * n for count, n in enumerate(histogram)) / pixels
        shares = " ".join(f"{count}{'+' if count == 8 else ''}:{100 * n / pixels:.1f}%"
                          for count, n in enumerate(histogram) if n)
        print(f"{path}: {mean:.2f} fragments a pixel ({shares})")


if __name__ == "__main__":
    main()
