#!/usr/bin/env python3
"""Makes the PNG files that bench/png_bench is run on (see bench/README.md).

    bench/make-png-images.py [OUT_DIR] [--noise-only]

OUT_DIR defaults to build-bench/png-images. Every file is made the same way on every run (fixed seeds),
so figures taken on different days compare.

Two sets:
- Pictures (4000x3000, ImageMagick `convert`): one fractal plasma, written in nine colour types, depths
  and interlace modes, plus a smooth gradient. Skipped with --noise-only or when convert is missing.
- High-entropy images (Python and zlib only): random pixels that zlib stores as stored deflate blocks,
  random pixels of a skewed distribution written as Huffman-only blocks, and two damaged files whose
  declared width grew through one flipped bit.
"""

import os
import random
import shutil
import struct
import subprocess
import sys
import zlib


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, bit_depth, color_type, idat, interlace=0, plte=b""):
    out = b"\x89PNG\r\n\x1a\n"
    out += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, bit_depth, color_type, 0, 0, interlace))
    if plte:
        out += chunk(b"PLTE", plte)
    # Image data split into chunks of 64 KiB, as common writers do.
    for i in range(0, len(idat), 65536):
        out += chunk(b"IDAT", idat[i : i + 65536])
    return out + chunk(b"IEND", b"")


ADAM7 = [(0, 8, 0, 8), (0, 8, 4, 8), (4, 8, 0, 4), (0, 4, 2, 4), (2, 4, 0, 2), (0, 2, 1, 2), (1, 2, 0, 1)]


def row_shapes(width, height, bytes_per_pixel, interlace):
    """(row count, row bytes without the filter byte) of the image or of each Adam7 pass."""
    if not interlace:
        return [(height, width * bytes_per_pixel)]
    shapes = []
    for r0, rs, c0, cs in ADAM7:
        pw = (width - c0 + cs - 1) // cs if width > c0 else 0
        ph = (height - r0 + rs - 1) // rs if height > r0 else 0
        if pw and ph:
            shapes.append((ph, pw * bytes_per_pixel))
    return shapes


def filtered_rows(rng, shapes, filters, draw):
    """Filtered image data: each row a filter byte (cycling through `filters`) and `draw(n)` bytes. The
    filtered bytes are random, so the pixels that the filters rebuild are random too."""
    parts = []
    y = 0
    for rows, length in shapes:
        for _ in range(rows):
            parts.append(bytes([filters[y % len(filters)]]))
            parts.append(draw(length))
            y += 1
    return b"".join(parts)


def skewed_bytes(rng, n):
    """Random bytes with a two-sided geometric distribution around 0 (as filter residues of a noisy
    photograph look): about 5.4 bits of entropy a byte, so a Huffman code wins over storing."""
    weights = [0.8 ** min(v, 256 - v) for v in range(256)]
    return bytes(rng.choices(range(256), weights=weights, k=n))


def compress(data, strategy):
    c = zlib.compressobj(6, zlib.DEFLATED, 15, 9, strategy)
    return c.compress(data) + c.flush()


def first_block_type(stream):
    """Type of the first deflate block of a zlib stream: 0 stored, 1 fixed codes, 2 dynamic codes."""
    return (stream[2] >> 1) & 3


def noise_images(out):
    made = []

    def write(name, data):
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
        made.append(name)
        return data

    all_filters = [0, 1, 2, 3, 4]
    # (name, width, height, depth, colour type, bytes per pixel, interlace, strategy, filters, seed)
    table = [
        ("noise-rgb8-stored.png", 1024, 768, 8, 2, 3, 0, zlib.Z_DEFAULT_STRATEGY, all_filters, 1),
        ("noise-rgba8-stored.png", 1024, 768, 8, 6, 4, 0, zlib.Z_DEFAULT_STRATEGY, all_filters, 2),
        ("noise-rgba8-interlaced-stored.png", 1024, 768, 8, 6, 4, 1, zlib.Z_DEFAULT_STRATEGY, all_filters, 3),
        ("noise-grey8-stored.png", 2048, 1536, 8, 0, 1, 0, zlib.Z_DEFAULT_STRATEGY, all_filters, 4),
        ("noise-palette8-stored.png", 2048, 1536, 8, 3, 1, 0, zlib.Z_DEFAULT_STRATEGY, [0], 5),
        ("noise-rgb16-stored.png", 1024, 768, 16, 2, 6, 0, zlib.Z_DEFAULT_STRATEGY, all_filters, 6),
        ("noise-rgb8-huffman.png", 1024, 768, 8, 2, 3, 0, zlib.Z_HUFFMAN_ONLY, all_filters, 7),
        ("noise-rgba8-huffman.png", 1024, 768, 8, 6, 4, 0, zlib.Z_HUFFMAN_ONLY, all_filters, 8),
        # RGBA with one filter type on every row, a larger one, 16-bit RGBA and grey with alpha.
        ("noise-rgba8-none-stored.png", 1024, 768, 8, 6, 4, 0, zlib.Z_DEFAULT_STRATEGY, [0], 9),
        ("noise-rgba8-sub-stored.png", 1024, 768, 8, 6, 4, 0, zlib.Z_DEFAULT_STRATEGY, [1], 10),
        ("noise-rgba8-up-stored.png", 1024, 768, 8, 6, 4, 0, zlib.Z_DEFAULT_STRATEGY, [2], 11),
        ("noise-rgba8-average-stored.png", 1024, 768, 8, 6, 4, 0, zlib.Z_DEFAULT_STRATEGY, [3], 12),
        ("noise-rgba8-paeth-stored.png", 1024, 768, 8, 6, 4, 0, zlib.Z_DEFAULT_STRATEGY, [4], 13),
        ("noise-rgba8-large-stored.png", 2048, 1536, 8, 6, 4, 0, zlib.Z_DEFAULT_STRATEGY, all_filters, 14),
        ("noise-rgba16-stored.png", 1024, 768, 16, 6, 8, 0, zlib.Z_DEFAULT_STRATEGY, all_filters, 15),
        ("noise-greyalpha8-stored.png", 2048, 768, 8, 4, 2, 0, zlib.Z_DEFAULT_STRATEGY, all_filters, 16),
    ]
    for name, w, h, depth, ct, bpp, interlace, strategy, filters, seed in table:
        rng = random.Random(seed)
        if strategy == zlib.Z_HUFFMAN_ONLY:
            draw = lambda n, rng=rng: skewed_bytes(rng, n)
        else:
            draw = rng.randbytes
        raw = filtered_rows(rng, row_shapes(w, h, bpp, interlace), filters, draw)
        stream = compress(raw, strategy)
        want = 0 if strategy == zlib.Z_DEFAULT_STRATEGY else 2
        if first_block_type(stream) != want:
            sys.exit(f"{name}: zlib wrote block type {first_block_type(stream)}, expected {want}")
        plte = bytes(rng.randbytes(768)) if ct == 3 else b""
        write(name, png(w, h, depth, ct, stream, interlace, plte))

    # Damaged copies of the first image: one flipped bit in the declared width (1024). Bit 22 gives
    # 4,195,328 pixels a row (3.2 Gpixel, 12 GiB as RGBA: an allocation that may succeed and take long to
    # fill), bit 24 gives 16,778,240 and bit 26 67,109,888 (over the 64 Mpixel cap on its own).
    base = bytearray(open(os.path.join(out, "noise-rgb8-stored.png"), "rb").read())
    for bit in (22, 24, 26):
        damaged = bytearray(base)
        width = struct.unpack(">I", damaged[16:20])[0] ^ (1 << bit)
        damaged[16:20] = struct.pack(">I", width)
        write(f"damaged-width-bit{bit}.png", bytes(damaged))
    return made


def picture_images(out):
    """The picture set, through ImageMagick: a seeded fractal plasma (photograph-like detail) and a smooth
    gradient, 4000x3000, written in the formats below."""
    if not shutil.which("convert"):
        print("convert not found: picture set skipped (apt-get install imagemagick)", file=sys.stderr)
        return []
    base = os.path.join(out, "plasma.miff")
    subprocess.run(["convert", "-seed", "7", "-size", "4000x3000", "plasma:fractal", "-blur", "0x1", base], check=True)
    alpha = os.path.join(out, "alpha.miff")
    subprocess.run(["convert", "-size", "3000x4000", "gradient:white-black", "-rotate", "90", alpha], check=True)
    with_alpha = [base, alpha, "-alpha", "off", "-compose", "CopyOpacity", "-composite"]
    table = [
        ("pic-rgb8.png", [base, "PNG24:"]),
        ("pic-rgb8-interlaced.png", [base, "-interlace", "PNG", "PNG24:"]),
        ("pic-rgb16.png", [base, "-depth", "16", "PNG48:"]),
        ("pic-rgba8.png", with_alpha + ["PNG32:"]),
        ("pic-rgba8-interlaced.png", with_alpha + ["-interlace", "PNG", "PNG32:"]),
        ("pic-grey8.png", [base, "-colorspace", "Gray", "-depth", "8", "-define", "png:color-type=0", "PNG:"]),
        (
            "pic-greyalpha16-interlaced.png",
            with_alpha + ["-colorspace", "Gray", "-depth", "16", "-define", "png:color-type=4", "-interlace", "PNG", "PNG:"],
        ),
        ("pic-palette8.png", [base, "-dither", "None", "-colors", "256", "PNG8:"]),
        ("pic-smooth-rgb8.png", ["-size", "4000x3000", "radial-gradient:gold-navy", "PNG24:"]),
    ]
    made = []
    for name, args in table:
        args = list(args)
        args[-1] = args[-1] + os.path.join(out, name)
        subprocess.run(["convert"] + args, check=True)
        made.append(name)
    os.remove(base)
    os.remove(alpha)
    return made


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    out = args[0] if args else "build-bench/png-images"
    os.makedirs(out, exist_ok=True)
    made = noise_images(out)
    if "--noise-only" not in sys.argv:
        made += picture_images(out)
    for name in made:
        print(f"{os.path.getsize(os.path.join(out, name)):>10}  {os.path.join(out, name)}")


if __name__ == "__main__":
    main()
