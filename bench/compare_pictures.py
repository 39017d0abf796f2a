#!/usr/bin/env python3
"""Compares two folders of screen pictures pixel by pixel.

    compare_pictures.py REFERENCE NEW

Every PNG in REFERENCE must exist in NEW (and no other PNG in NEW) with the
same size and, pixel for pixel, the same colour (the palette entry each
index stands for) and the same palette index. The files' bytes may differ:
each PNG is decoded here with zlib alone (any bit depth of an indexed PNG,
any filter), independently of the writer under test. A clock.txt in
REFERENCE (showplot_record's emulated times) must match NEW's line for
line. Prints one line per difference and ends with status 1 when there is
any.
"""
import struct
import sys
import zlib
from pathlib import Path


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def decode(path):
    """(width, height, palette as RGB triples, list of index rows)."""
    data = path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, palette = 8, b"", []
    width = height = depth = colour = interlace = None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        crc = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0]
        if zlib.crc32(kind + body) != crc:
            raise ValueError(f"bad CRC in {kind!r}")
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        pos += 12 + length
    if colour != 3 or interlace != 0:
        raise ValueError(f"colour type {colour}, interlace {interlace}: not a plain indexed PNG")
    raw = zlib.decompress(idat)
    stride = (width * depth + 7) // 8
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - 1] if i else 0
            b, c = prev[i], (prev[i - 1] if i else 0)
            line[i] = (line[i] + (0, a, b, (a + b) // 2, paeth(a, b, c))[kind]) & 0xFF
        per = 8 // depth
        mask = (1 << depth) - 1
        rows.append([(line[x // per] >> (8 - depth * (x % per + 1))) & mask for x in range(width)])
        prev = line
    if at != len(raw):
        raise ValueError("image data longer than the picture")
    return width, height, palette, rows


def compare(ref, new):
    faults = []
    rw, rh, rp, rr = decode(ref)
    nw, nh, np_, nr = decode(new)
    if (rw, rh) != (nw, nh):
        return [f"{new}: {nw}x{nh}, reference {rw}x{rh}"]
    for y in range(rh):
        if rr[y] == nr[y] and all(rp[i] == np_[i] for i in set(rr[y])):
            continue
        for x in range(rw):
            a, b = rr[y][x], nr[y][x]
            if a != b or rp[a] != np_[b]:
                faults.append(f"{new}: first difference at ({x}, {y}): index {b} {np_[b]}, reference {a} {rp[a]}")
                return faults
    return faults


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    ref, new = Path(sys.argv[1]), Path(sys.argv[2])
    faults = []
    names = sorted(p.name for p in ref.glob("*.png"))
    if not names:
        faults.append(f"{ref}: no pictures")
    extra = sorted(set(p.name for p in new.glob("*.png")) - set(names))
    faults += [f"{new / n}: not in the reference" for n in extra]
    for n in names:
        if not (new / n).exists():
            faults.append(f"{new / n}: missing")
            continue
        try:
            faults += compare(ref / n, new / n)
        except ValueError as e:
            faults.append(f"{new / n}: {e}")
    if (ref / "clock.txt").exists():
        a = (ref / "clock.txt").read_text().splitlines()
        b = (new / "clock.txt").read_text().splitlines() if (new / "clock.txt").exists() else []
        if a != b:
            first = next((i for i in range(max(len(a), len(b))) if i >= len(a) or i >= len(b) or a[i] != b[i]))
            faults.append(f"{new / 'clock.txt'}: line {first + 1}: {b[first] if first < len(b) else 'missing'}, "
                          f"reference {a[first] if first < len(a) else 'missing'}")
    for f in faults:
        print(f)
    print(f"{len(names)} pictures compared, {len(faults)} differences")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
