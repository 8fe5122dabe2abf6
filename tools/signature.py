#!/usr/bin/env python3
"""What tools/confirm_release.sh reads in a signed textturn.exe.

    tools/signature.py signer SIGNATURE
        The certificate whose key made the Authenticode SIGNATURE (DER): the
        one among those it carries whose public key verifies its signed
        attributes, whatever the serial number or issuer it claims. Prints
        subject=, sha256= (as openssl prints a fingerprint), signed_at=,
        not_before=, not_after= (seconds since 1970, empty where unknown)
        and nested= (the signatures nested in it); fails where no
        certificate it carries made it.
    tools/signature.py differ PUBLISHED EXPECTED
        What differs between two signed .exe files outside their signature,
        one line each: the PE header's checksum, the certificate table's
        entry, their lengths, the program's bytes.
"""

import calendar
import hashlib
import os
import struct
import subprocess
import sys
import tempfile
import time


def tlv(b, i):
    """The tag at i, where its content starts and where it ends."""
    tag, n = b[i], b[i + 1]
    i += 2
    if n & 0x80:
        size = n & 0x7F
        n = int.from_bytes(b[i:i + size], "big")
        i += size
    if i + n > len(b):
        raise ValueError("a length past the end")
    return tag, i, i + n


def children(b, start, end):
    """(tag, where it starts, where its content starts, where it ends)."""
    i = start
    while i < end:
        tag, s, e = tlv(b, i)
        yield tag, i, s, e
        i = e


def oid(b):
    first = b[0]
    parts, n = [first // 40, first % 40], 0
    for c in b[1:]:
        n = n << 7 | c & 0x7F
        if not c & 0x80:
            parts.append(n)
            n = 0
    return ".".join(map(str, parts))


DIGESTS = {"1.3.14.3.2.26": "sha1", "2.16.840.1.101.3.4.2.1": "sha256",
           "2.16.840.1.101.3.4.2.2": "sha384", "2.16.840.1.101.3.4.2.3": "sha512"}
SIGNING_TIME = "1.2.840.113549.1.9.5"
NESTED = "1.3.6.1.4.1.311.2.4.1"


def attributes(b, start, end):
    """(OID, the first value's tag and bytes) of each attribute."""
    for _, _, s, e in children(b, start, end):
        parts = list(children(b, s, e))
        values = list(children(b, parts[1][2], parts[1][3]))
        yield oid(b[parts[0][2]:parts[0][3]]), [(t, b[vs:ve]) for t, _, vs, ve in values]


def asn1_time(tag, v):
    text = v.decode()
    form = "%y%m%d%H%M%SZ" if tag == 0x17 else "%Y%m%d%H%M%SZ"
    return calendar.timegm(time.strptime(text, form))


def openssl(*args, data=None):
    return subprocess.run(["openssl", *args], input=data, capture_output=True)


def signer(path):
    b = open(path, "rb").read()
    _, s, e = tlv(b, 0)
    content = list(children(b, s, e))[1]
    _, s, e = tlv(b, content[2])
    parts = list(children(b, s, e))
    certificates = [b[i:e] for tag, _, s, e in parts if tag == 0xA0
                    for _, i, _, e in children(b, s, e)]
    infos = [p for p in parts if p[0] == 0x31][-1]
    infos = list(children(b, infos[2], infos[3]))
    if len(infos) != 1:
        sys.exit("%d signer infos, where one signs" % len(infos))
    fields = list(children(b, infos[0][2], infos[0][3]))
    digest = DIGESTS.get(oid(b[list(children(b, fields[2][2], fields[2][3]))[0][2]:
                              list(children(b, fields[2][2], fields[2][3]))[0][3]]))
    signed = next(f for f in fields if f[0] == 0xA0)
    value = next(f for f in fields if f[0] == 0x04)
    unsigned = [f for f in fields if f[0] == 0xA1]
    # The signed attributes are signed as a SET, not in their [0] tag.
    signed_bytes = b"\x31" + b[signed[1] + 1:signed[3]]
    signed_at = ""
    for name, values in attributes(b, signed[2], signed[3]):
        if name == SIGNING_TIME:
            signed_at = str(asn1_time(*values[0]))
    nested = 0
    for f in unsigned:
        nested += sum(len(v) for name, v in attributes(b, f[2], f[3]) if name == NESTED)
    with tempfile.TemporaryDirectory() as work:
        for name, data in (("attributes", signed_bytes), ("value", b[value[2]:value[3]])):
            with open(os.path.join(work, name), "wb") as f:
                f.write(data)
        for der in certificates:
            pem = openssl("x509", "-inform", "DER", data=der).stdout
            key = openssl("x509", "-pubkey", "-noout", data=pem).stdout
            with open(os.path.join(work, "key.pem"), "wb") as f:
                f.write(key)
            if not digest or openssl("dgst", "-" + digest, "-verify", os.path.join(work, "key.pem"),
                                     "-signature", os.path.join(work, "value"),
                                     os.path.join(work, "attributes")).returncode != 0:
                continue
            subject = openssl("x509", "-noout", "-subject", data=pem).stdout.decode().strip()
            dates = dict(line.split("=", 1) for line in openssl(
                "x509", "-noout", "-startdate", "-enddate", data=pem).stdout.decode().split("\n")
                if "=" in line)
            at = {k: calendar.timegm(time.strptime(v.replace("  ", " "), "%b %d %H:%M:%S %Y GMT"))
                  for k, v in dates.items()}
            fingerprint = hashlib.sha256(der).hexdigest().upper()
            print("subject=" + subject.removeprefix("subject="))
            print("sha256=" + ":".join(fingerprint[i:i + 2] for i in range(0, 64, 2)))
            print("signed_at=" + signed_at)
            print("not_before=%d" % at["notBefore"])
            print("not_after=%d" % at["notAfter"])
            print("nested=%d" % nested)
            return
    sys.exit("no certificate it carries made the signature")


def differ(published, expected):
    a, b = open(published, "rb").read(), open(expected, "rb").read()
    pe = struct.unpack_from("<I", a, 0x3C)[0]
    checksum = pe + 24 + 64
    # The certificate table, entry 4 of a PE32+ header's data directories.
    entry = pe + 24 + 112 + 4 * 8
    table, size = struct.unpack_from("<II", a, entry)
    if len(a) != len(b):
        print("its length: %d bytes, where the rebuild with this signature has %d" % (len(a), len(b)))
    if a[checksum:checksum + 4] != b[checksum:checksum + 4]:
        print("the PE header's checksum: 0x%08X, where the rebuild with this signature has 0x%08X"
              % (struct.unpack_from("<I", a, checksum)[0], struct.unpack_from("<I", b, checksum)[0]))
    if a[entry:entry + 8] != b[entry:entry + 8]:
        print("the header's entry for the signature: where it is and how long")
    program = [i for i in range(min(len(a), len(b), table)) if a[i] != b[i]
               and not checksum <= i < checksum + 4 and not entry <= i < entry + 8]
    if program:
        print("the program: %d bytes, the first at offset 0x%X" % (len(program), program[0]))


if __name__ == "__main__":
    try:
        {"signer": signer, "differ": differ}[sys.argv[1]](*sys.argv[2:])
    except (ValueError, IndexError, StopIteration, struct.error) as e:
        sys.exit("not a signature it can read: %s" % e)
