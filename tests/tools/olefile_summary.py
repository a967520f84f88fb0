#!/usr/bin/python3
"""Prints the summary properties of a compound file as olefile decodes them.

usage: olefile_summary.py FILE
One "name=value" line per property olefile knows, in its own order.
"""
import sys

import olefile

ole = olefile.OleFileIO(sys.argv[1])
meta = ole.get_metadata()
for name in meta.SUMMARY_ATTRIBS + meta.DOCSUM_ATTRIBS:
    value = getattr(meta, name)
    if isinstance(value, bytes):
        value = value.decode("utf-8", "replace")
    print(f"{name}={value}")
