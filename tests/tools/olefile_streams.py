#!/usr/bin/python3
"""Prints every stream of a compound file as olefile reads it.

usage: olefile_streams.py FILE
One line per stream: the path with '/' between storages and the character 5
written as \\x05, a tab, the size, a tab and the bytes in hex.
"""
import sys

import olefile

ole = olefile.OleFileIO(sys.argv[1])
for path in ole.listdir(streams=True, storages=False):
    data = ole.openstream(path).read()
    name = "/".join(path).replace("\x05", "\\x05")
    print(f"{name}\t{len(data)}\t{data.hex()}")
