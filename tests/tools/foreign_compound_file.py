#!/usr/bin/python3
"""Builds a compound file laid out unlike ours, for the reader's tests.

usage: foreign_compound_file.py OUT VERSION

VERSION 3 gives 512-byte sectors, 4 gives 4096-byte sectors. The file holds
the root streams "Alpha" (100 bytes, mini stream), "Beta" (9000 bytes),
"Gamma" (empty), "Delta" (3000 bytes) and a storage "Sub" with a stream
"Inner". Stream byte i of a stream is (i * 7 + len(name)) % 251. Sectors are
handed out from the end of the file backwards, the FAT sits last, the mini
stream's sectors run in reverse and the directory tree is a right-leaning
chain, so nothing is where our writer would put it.
"""
import struct
import sys

FREE, END, FATSECT = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD
NOSTREAM = 0xFFFFFFFF


def content(name, size):
    return bytes((i * 7 + len(name)) % 251 for i in range(size))


def main():
    out, version = sys.argv[1], int(sys.argv[2])
    ssize = 512 if version == 3 else 4096
    mini_cut = 4096
    streams = [("Alpha", 100), ("Beta", 9000), ("Gamma", 0), ("Delta", 3000)]
    inner = ("Inner", 70)

    # Mini stream: Inner then Alpha then Delta, each chain in reverse mini-sector order.
    mini_entries = {}
    mini_data = bytearray()
    minifat = []
    for name, size in [inner, streams[0], streams[3]]:
        count = (size + 63) // 64
        first = len(minifat)
        ids = list(range(first, first + count))[::-1]  # stored backwards
        minifat.extend([FREE] * count)
        chunk = content(name, size)
        mini_data.extend(b"\0" * count * 64)
        for k, mid in enumerate(ids):
            mini_data[mid * 64:mid * 64 + 64] = chunk[k * 64:(k + 1) * 64].ljust(64, b"\0")
            minifat[mid] = ids[k + 1] if k + 1 < len(ids) else END
        mini_entries[name] = (ids[0], size)

    # Regular sectors handed out from a high number downwards.
    total = 64
    fat = [FREE] * (ssize // 4)
    sectors = {}
    next_free = [total - 1]

    def alloc(count):
        ids = []
        for _ in range(count):
            ids.append(next_free[0])
            next_free[0] -= 1
        for k, sid in enumerate(ids):
            fat[sid] = ids[k + 1] if k + 1 < len(ids) else END
        return ids

    def put(ids, data):
        for k, sid in enumerate(ids):
            sectors[sid] = data[k * ssize:(k + 1) * ssize].ljust(ssize, b"\0")

    beta_ids = alloc((9000 + ssize - 1) // ssize)
    put(beta_ids, content("Beta", 9000))
    mini_ids = alloc((len(mini_data) + ssize - 1) // ssize)
    put(mini_ids, bytes(mini_data))
    minifat_bytes = b"".join(struct.pack("<I", v) for v in minifat)
    minifat_ids = alloc((len(minifat_bytes) + ssize - 1) // ssize)
    put(minifat_ids, minifat_bytes.ljust(len(minifat_ids) * ssize, b"\xff"))

    # Directory: 0 root, 1 Alpha, 2 Beta, 3 Gamma, 4 Delta, 5 Sub, 6 Inner.
    def entry(name, typ, left, right, child, start, size, color=1):
        raw = name.encode("utf-16-le") + b"\0\0" if name else b""
        return (raw.ljust(64, b"\0") + struct.pack("<HBB", len(raw), typ, color) +
                struct.pack("<III", left, right, child) + b"\0" * 36 +
                struct.pack("<IQ", start, size))
    # Sibling order (shorter first, then upper-cased): Sub < Beta < Alpha < Delta < Gamma,
    # linked as a chain of right siblings; all black.
    a_start, a_size = mini_entries["Alpha"]
    d_start, d_size = mini_entries["Delta"]
    i_start, i_size = mini_entries["Inner"]
    entries = [
        entry("Root Entry", 5, NOSTREAM, NOSTREAM, 5, mini_ids[0], len(mini_data)),
        entry("Alpha", 2, NOSTREAM, 4, NOSTREAM, a_start, a_size),
        entry("Beta", 2, NOSTREAM, 1, NOSTREAM, beta_ids[0], 9000),
        entry("Gamma", 2, NOSTREAM, NOSTREAM, NOSTREAM, END, 0),
        entry("Delta", 2, NOSTREAM, 3, NOSTREAM, d_start, d_size),
        entry("Sub", 1, NOSTREAM, 2, 6, 0, 0),
        entry("Inner", 2, NOSTREAM, NOSTREAM, NOSTREAM, i_start, i_size),
    ]
    per = ssize // 128
    while len(entries) % per:
        entries.append(entry("", 0, NOSTREAM, NOSTREAM, NOSTREAM, 0, 0, 0))
    dir_bytes = b"".join(entries)
    dir_ids = alloc(len(dir_bytes) // ssize)
    put(dir_ids, dir_bytes)

    fat_id = total  # the FAT is the file's last sector
    fat[fat_id] = FATSECT
    for sid in range(total):
        sectors.setdefault(sid, b"\0" * ssize)
    sectors[fat_id] = b"".join(struct.pack("<I", v) for v in fat)

    header = bytearray(512)
    header[0:8] = bytes.fromhex("D0CF11E0A1B11AE1")
    struct.pack_into("<HHHHH", header, 24, 0x3E, version, 0xFFFE, 9 if version == 3 else 12, 6)
    struct.pack_into("<I", header, 40, len(dir_ids) if version == 4 else 0)
    struct.pack_into("<I", header, 44, 1)
    struct.pack_into("<I", header, 48, dir_ids[0])
    struct.pack_into("<I", header, 56, mini_cut)
    struct.pack_into("<II", header, 60, minifat_ids[0], len(minifat_ids))
    struct.pack_into("<II", header, 68, END, 0)
    difat = [fat_id] + [FREE] * 108
    struct.pack_into("<109I", header, 76, *difat)
    with open(out, "wb") as f:
        f.write(bytes(header).ljust(ssize, b"\0"))
        for sid in range(total + 1):
            f.write(sectors[sid])


if __name__ == "__main__":
    main()
