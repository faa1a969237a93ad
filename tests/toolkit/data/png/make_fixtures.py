#!/usr/bin/env python3
"""Writes the small PNG fixtures of the toolkit tests with a plain standard-library encoder.

Every colour type and bit depth PNG allows, plain and Adam7-interlaced, with and without tRNS; the
rows cycle through all five filter types so that every filter is reversed somewhere. The pixels are
pseudo-random but fixed (seeded), so the files do not change between runs.

Usage: python3 make_fixtures.py [output folder]   (default: the folder of this script)
"""
import os
import random
import struct
import sys
import zlib

ADAM7 = [(0, 8, 0, 8), (0, 8, 4, 8), (4, 8, 0, 4), (0, 4, 2, 4), (2, 4, 0, 2), (0, 2, 1, 2), (1, 2, 0, 1)]
SAMPLES = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filter_row(ftype, row, prev, bpp):
    out = bytearray(len(row))
    for i, x in enumerate(row):
        a = row[i - bpp] if i >= bpp else 0
        b = prev[i]
        c = prev[i - bpp] if i >= bpp else 0
        pred = [0, a, b, (a + b) // 2, paeth(a, b, c)][ftype]
        out[i] = (x - pred) & 0xFF
    return bytes([ftype]) + bytes(out)


def pack_row(samples, depth):
    if depth == 8:
        return bytes(samples)
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    out = bytearray()
    acc, nbits = 0, 0
    for s in samples:
        acc = (acc << depth) | s
        nbits += depth
        if nbits == 8:
            out.append(acc)
            acc, nbits = 0, 0
    if nbits:
        out.append(acc << (8 - nbits))
    return bytes(out)


def encode_rows(pixels, width, height, depth, spp, counter):
    """pixels: rows of per-pixel sample tuples. Returns the filtered bytes."""
    bpp = max(1, depth * spp // 8)
    out = bytearray()
    prev = None
    for y in range(height):
        row = pack_row([s for px in pixels[y] for s in px], depth)
        if prev is None:
            prev = bytes(len(row))
        out += filter_row(counter[0] % 5, row, prev, bpp)
        counter[0] += 1
        prev = row
    return bytes(out)


def make_png(width, height, ctype, depth, interlace, pixels, plte=None, trns=None, extra=b""):
    spp = SAMPLES[ctype]
    counter = [0]
    if interlace:
        raw = bytearray()
        for (ry, sy, rx, sx) in ADAM7:
            sub = [[pixels[y][x] for x in range(rx, width, sx)] for y in range(ry, height, sy)]
            if not sub or not sub[0]:
                continue
            raw += encode_rows(sub, len(sub[0]), len(sub), depth, spp, counter)
    else:
        raw = encode_rows(pixels, width, height, depth, spp, counter)
    ihdr = struct.pack(">IIBBBBB", width, height, depth, ctype, 0, 0, 1 if interlace else 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + extra
    if plte is not None:
        png += chunk(b"PLTE", plte)
    if trns is not None:
        png += chunk(b"tRNS", trns)
    z = zlib.compress(bytes(raw), 9)
    # Split the image data over two IDAT chunks to exercise joining them.
    half = len(z) // 2
    png += chunk(b"IDAT", z[:half]) + chunk(b"IDAT", z[half:]) + chunk(b"IEND", b"")
    return png


def random_pixels(rng, width, height, ctype, depth, maxindex=None):
    top = (1 << depth) - 1
    spp = SAMPLES[ctype]
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            if ctype == 3:
                row.append((rng.randint(0, maxindex),))
            elif rng.random() < 0.3 and x > 0:
                row.append(row[-1])  # runs, so that keys and matches occur
            else:
                row.append(tuple(rng.randint(0, top) for _ in range(spp)))
        rows.append(row)
    return rows


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    rng = random.Random(20091221)
    combos = [(0, 1), (0, 2), (0, 4), (0, 8), (0, 16), (2, 8), (2, 16), (3, 1), (3, 2), (3, 4), (3, 8),
              (4, 8), (4, 16), (6, 8), (6, 16)]
    width, height = 13, 11
    for ctype, depth in combos:
        for interlace in (0, 1):
            for with_trns in (False, True):
                if with_trns and ctype in (4, 6):
                    continue
                plte = trns = None
                maxindex = None
                if ctype == 3:
                    entries = min(1 << depth, 200)
                    # 1-bit palettes carry exactly two entries.
                    if depth > 1:
                        entries = max(2, entries - 1)
                    plte = bytes(rng.randint(0, 255) for _ in range(3 * entries))
                    maxindex = entries - 1
                pixels = random_pixels(rng, width, height, ctype, depth, maxindex)
                if with_trns:
                    if ctype == 3:
                        trns = bytes(rng.randint(0, 255) for _ in range(max(1, maxindex)))  # shorter than PLTE
                    elif ctype == 0:
                        key = pixels[1][2][0]
                        trns = struct.pack(">H", key)
                        if depth == 16:
                            # A pixel sharing the key's high byte only must stay opaque.
                            pixels[2][3] = ((key & 0xFF00) | ((key + 1) & 0xFF),)
                    else:
                        key = pixels[1][2]
                        trns = struct.pack(">HHH", *key)
                        if depth == 16:
                            pixels[2][3] = (key[0], key[1], (key[2] & 0xFF00) | ((key[2] + 1) & 0xFF))
                name = "ct%d_d%d%s%s.png" % (ctype, depth, "_i" if interlace else "", "_t" if with_trns else "")
                with open(os.path.join(folder, name), "wb") as f:
                    f.write(make_png(width, height, ctype, depth, interlace, pixels, plte, trns))

    # The shape of the main bar's frame and logo images: 21 x 41, RGBA, 8 bits, with the ancillary
    # chunks such images carry (skipped by the reader).
    w, h = 21, 41
    pixels = []
    for y in range(h):
        row = []
        for x in range(w):
            edge = x in (0, w - 1) or y in (0, h - 1)
            a = 255 if edge else (0 if (x + y) % 7 == 0 else (x * 12 + y * 3) % 256)
            row.append(((x * 11) % 256, (y * 6) % 256, 200, a))
        pixels.append(row)
    extra = (chunk(b"pHYs", struct.pack(">IIB", 3779, 3779, 1)) +
             chunk(b"cHRM", struct.pack(">8I", 31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000)) +
             chunk(b"iCCP", b"icc\x00\x00" + zlib.compress(b"not a real profile")))
    with open(os.path.join(folder, "frame21x41.png"), "wb") as f:
        f.write(make_png(w, h, 6, 8, 0, pixels, extra=extra))
    # The resources of the image object test: a frame (101) and a logo (107) in the shape of the main
    # bar's images, and a resource that is not a PNG (120).
    res = os.path.join(folder, "..", "res")
    os.makedirs(res, exist_ok=True)
    frame = [[(40, 60, 200, 255 if (x in (0, 20) or y in (0, 40)) else 0) for x in range(21)] for y in range(41)]
    logo = [[(250, 10, 10, 128 if 5 <= x <= 15 and 5 <= y <= 35 else 0) for x in range(21)] for y in range(41)]
    with open(os.path.join(res, "101.png"), "wb") as f:
        f.write(make_png(21, 41, 6, 8, 0, frame, extra=extra))
    with open(os.path.join(res, "107.png"), "wb") as f:
        f.write(make_png(21, 41, 6, 8, 0, logo, extra=extra))
    with open(os.path.join(res, "120.png"), "wb") as f:
        f.write(b"GIF89a not a PNG image")
    # One pixel wide and one pixel high interlaced images (passes without columns or rows).
    for (w, h) in ((1, 9), (9, 1)):
        pixels = random_pixels(rng, w, h, 2, 8)
        with open(os.path.join(folder, "ct2_d8_i_%dx%d.png" % (w, h)), "wb") as f:
            f.write(make_png(w, h, 2, 8, 1, pixels))


if __name__ == "__main__":
    main()
