#!/usr/bin/env python3
"""Builds the alarm database file from its schema: make_db.py SCHEMA.sql OUT.mdb

The file is written beside OUT under a temporary name and renamed into place,
so a half-written database is never left behind."""

import os
import sqlite3
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_db.py SCHEMA.sql OUT")
    schema, out = sys.argv[1], sys.argv[2]
    with open(schema, encoding="utf-8") as f:
        script = f.read()
    tmp = out + ".tmp"
    if os.path.exists(tmp):
        os.remove(tmp)
    db = sqlite3.connect(tmp)
    try:
        db.executescript(script)
        db.commit()
        # The write-ahead log is a property of the file; the program relies on it
        # for quick status writes.
        db.execute("PRAGMA journal_mode=WAL")
    finally:
        db.close()
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
