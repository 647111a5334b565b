#!/usr/bin/env python3
"""Checks a screenshot of the game: decodes the PNG with the standard library only and compares regions.

  png_check.py FILE not-uniform
      the image has more than a handful of distinct colours (something was drawn)
  png_check.py FILE differs X0 Y0 X1 Y1 BX0 BY0 BX1 BY1 [MIN]
      the mean colour of the first box (fractions of the width and height, origin top-left) differs from
      the mean of the second box by at least MIN (default 40) in the sum of the channel differences
  png_check.py FILE colour X0 Y0 X1 Y1 R G B [TOL]
      the mean colour of the box is within TOL (default 40) of R G B in every channel
  png_check.py FILE not-colour X0 Y0 X1 Y1 R G B [TOL]
      the mean colour of the box is farther than TOL (default 40) from R G B in some channel
  png_check.py FILE sharp X0 Y0 X1 Y1 MIN
      the mean squared luminance step between neighbouring pixels in the box is at least MIN: a soft edge
      spreads one step over several pixels, which squares make small (crisp text has hard edges; a small
      atlas scaled up, or a blurred view, has soft ones)
  png_check.py FILE count X0 Y0 X1 Y1 R G B TOL MIN
      at least MIN pixels of the box are within TOL of R G B in every channel

Exit status 0 when the check holds, 1 when it does not (with the measured values), 2 for bad usage.
"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, width, height, depth, ctype, idat = 8, 0, 0, 0, 0, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or ctype not in (2, 6) or interlace != 0:
                raise ValueError("only 8-bit RGB or RGBA, non-interlaced PNGs are read")
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    channels = 4 if ctype == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        filt = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if filt == 1:
                line[x] = (line[x] + a) & 255
            elif filt == 2:
                line[x] = (line[x] + b) & 255
            elif filt == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif filt == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[x] = (line[x] + pred) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def mean(img, box):
    width, height, channels, rows = img
    x0, y0, x1, y1 = box
    xa, xb = int(x0 * width), max(int(x0 * width) + 1, int(x1 * width))
    ya, yb = int(y0 * height), max(int(y0 * height) + 1, int(y1 * height))
    total, n = [0, 0, 0], 0
    for y in range(ya, min(yb, height)):
        row = rows[y]
        for x in range(xa, min(xb, width)):
            for k in range(3):
                total[k] += row[x * channels + k]
            n += 1
    return [t / max(n, 1) for t in total]


def box_pixels(img, box):
    width, height, channels, rows = img
    x0, y0, x1, y1 = box
    xa, xb = int(x0 * width), max(int(x0 * width) + 1, int(x1 * width))
    ya, yb = int(y0 * height), max(int(y0 * height) + 1, int(y1 * height))
    return xa, min(xb, width), ya, min(yb, height)


def sharpness(img, box):
    width, height, channels, rows = img
    xa, xb, ya, yb = box_pixels(img, box)
    lum = lambda row, x: 0.299 * row[x * channels] + 0.587 * row[x * channels + 1] + 0.114 * row[x * channels + 2]
    total, n = 0.0, 0
    for y in range(ya, yb - 1):
        row, below = rows[y], rows[y + 1]
        for x in range(xa, xb - 1):
            here = lum(row, x)
            total += (lum(row, x + 1) - here) ** 2 + (lum(below, x) - here) ** 2
            n += 2
    return total / max(n, 1)


def count_near(img, box, rgb, tol):
    width, height, channels, rows = img
    xa, xb, ya, yb = box_pixels(img, box)
    n = 0
    for y in range(ya, yb):
        row = rows[y]
        for x in range(xa, xb):
            if all(abs(row[x * channels + k] - rgb[k]) <= tol for k in range(3)):
                n += 1
    return n


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    img = read_png(argv[1])
    check, args = argv[2], [float(a) for a in argv[3:]]
    if check == "not-uniform":
        width, height, channels, rows = img
        colours = set()
        for y in range(0, height, 4):
            row = rows[y]
            for x in range(0, width, 4):
                colours.add(bytes(row[x * channels:x * channels + 3]))
        print(f"{len(colours)} distinct colours")
        return 0 if len(colours) > 8 else 1
    if check == "differs" and len(args) in (8, 9):
        a, b = mean(img, args[0:4]), mean(img, args[4:8])
        diff = sum(abs(p - q) for p, q in zip(a, b))
        print(f"box {[round(v) for v in a]} vs {[round(v) for v in b]}: difference {diff:.0f}")
        return 0 if diff >= (args[8] if len(args) == 9 else 40) else 1
    if check in ("colour", "not-colour") and len(args) in (7, 8):
        m = mean(img, args[0:4])
        tol = args[7] if len(args) == 8 else 40
        print(f"box {[round(v) for v in m]} against {args[4:7]}")
        near = all(abs(p - q) <= tol for p, q in zip(m, args[4:7]))
        return 0 if near == (check == "colour") else 1
    if check == "sharp" and len(args) == 5:
        s = sharpness(img, args[0:4])
        print(f"sharpness {s:.2f} (at least {args[4]})")
        return 0 if s >= args[4] else 1
    if check == "count" and len(args) == 9:
        n = count_near(img, args[0:4], args[4:7], args[7])
        print(f"{n} pixels near {args[4:7]} (at least {args[8]:.0f})")
        return 0 if n >= args[8] else 1
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
