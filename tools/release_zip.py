#!/usr/bin/env python3
"""Writes the release zip from a staged folder so that every build of one
commit gives the same bytes: the folder's files at the zip's top, so that
Windows' "Extract All", which unpacks into a new folder named after the
zip, gives a folder that holds textturn.exe itself; the entries in sorted
order, each with fixed permissions and the same time, whatever the file
system lists first; then its SHA-256 beside it, as sha256sum -c reads it.

    tools/release_zip.py FOLDER ZIP EPOCH
"""

import hashlib
import os
import sys
import time
import zipfile


def main(folder, out, epoch):
    # A zip's times are two-second local times from 1980 on; the epoch's own
    # UTC fields stand for them, the same on every machine.
    stamp = time.gmtime(max(int(epoch), 315532800))[:6]
    names = []
    for root, dirs, files in os.walk(folder):
        for f in files:
            names.append(os.path.relpath(os.path.join(root, f), folder).replace(os.sep, "/"))
    with zipfile.ZipFile(out + ".tmp", "w") as z:
        for name in sorted(names):
            info = zipfile.ZipInfo(name, date_time=stamp)
            info.create_system = 3  # Unix, so that the permissions below are read
            info.external_attr = 0o100644 << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(os.path.join(folder, name), "rb") as f:
                z.writestr(info, f.read(), compresslevel=9)
    os.replace(out + ".tmp", out)
    with open(out, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    with open(out + ".sha256", "w", newline="\n") as f:
        f.write("%s  %s\n" % (digest, os.path.basename(out)))


if __name__ == "__main__":
    main(*sys.argv[1:])
