#!/usr/bin/env python3
"""Writes the release zip from a staged folder so that every build of one
commit gives the same bytes: the folder's files at the zip's top, so that
Windows' "Extract All", which unpacks into a new folder named after the
zip, gives a folder that holds textturn.exe itself; the entries in sorted
order, each with fixed permissions and the same time, whatever the file
system lists first; then its SHA-256 beside it, as sha256sum -c reads it.
With --replace, the zip that ZIP would be had its entry NAME held the bytes
of FILE (how tools/confirm_release.sh puts a published signature into a
rebuilt zip); with --compare, what in the zip PUBLISHED is not as in
EXPECTED besides the entries' bytes, one line each, and nothing where the
two are the same.

    tools/release_zip.py FOLDER ZIP EPOCH
    tools/release_zip.py --replace ZIP NAME FILE OUT
    tools/release_zip.py --compare PUBLISHED EXPECTED
"""

import hashlib
import os
import sys
import time
import zipfile


def add(z, name, stamp, data):
    info = zipfile.ZipInfo(name, date_time=stamp)
    info.create_system = 3  # Unix, so that the permissions below are read
    info.external_attr = 0o100644 << 16
    info.compress_type = zipfile.ZIP_DEFLATED
    z.writestr(info, data, compresslevel=9)


def replace(zip_in, name, file, out):
    with zipfile.ZipFile(zip_in) as src, zipfile.ZipFile(out, "w") as z:
        for info in src.infolist():
            if info.filename == name:
                with open(file, "rb") as f:
                    add(z, name, info.date_time, f.read())
            else:
                add(z, info.filename, info.date_time, src.read(info))


def compare(published, expected):
    with zipfile.ZipFile(published) as p, zipfile.ZipFile(expected) as e:
        ours = {i.filename: i for i in e.infolist()}
        theirs = [i.filename for i in p.infolist() if i.filename in ours]
        if theirs != [n for n in ours if n in theirs]:
            print("the order of its entries: " + ", ".join(theirs))
        if p.comment != e.comment:
            print("the zip's comment: %r, where the rebuild has %r" % (p.comment, e.comment))
        how = {zipfile.ZIP_STORED: "stored", zipfile.ZIP_DEFLATED: "deflated"}
        for i in p.infolist():
            r = ours.get(i.filename)
            if r is None:
                continue
            for what, a, b in (
                    ("compression", how.get(i.compress_type, i.compress_type),
                     how.get(r.compress_type, r.compress_type)),
                    ("date", "%04d-%02d-%02d %02d:%02d:%02d" % i.date_time,
                     "%04d-%02d-%02d %02d:%02d:%02d" % r.date_time),
                    ("mode", "%o" % (i.external_attr >> 16), "%o" % (r.external_attr >> 16)),
                    ("system", i.create_system, r.create_system),
                    ("comment", i.comment, r.comment), ("extra field", i.extra, r.extra),
                    ("flags", i.flag_bits, r.flag_bits)):
                if a != b:
                    print("the %s of %s: %s, where the rebuild has %s" % (what, i.filename, a, b))
    with open(published, "rb") as f:
        a = f.read()
    with open(expected, "rb") as f:
        b = f.read()
    if a != b:
        at = next((i for i in range(min(len(a), len(b))) if a[i] != b[i]), min(len(a), len(b)))
        print("bytes: %d, where the rebuild has %d; the first that differs at offset %d"
              % (len(a), len(b), at))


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
            with open(os.path.join(folder, name), "rb") as f:
                add(z, name, stamp, f.read())
    os.replace(out + ".tmp", out)
    with open(out, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    with open(out + ".sha256", "w", newline="\n") as f:
        f.write("%s  %s\n" % (digest, os.path.basename(out)))


if __name__ == "__main__":
    if sys.argv[1:2] == ["--replace"]:
        replace(*sys.argv[2:])
    elif sys.argv[1:2] == ["--compare"]:
        compare(*sys.argv[2:])
    else:
        main(*sys.argv[1:])
