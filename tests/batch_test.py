#!/usr/bin/env python3
"""textturn.bat read as the host reads it: Shift-JIS lines ended by CR LF;
the memo and the instructions, in their order, up to REM #e, with prompts
in Japanese; then the line that starts textturn.exe beside the batch file
with the batch file's arguments. Run on the file a build made (by ctest) and
on the zip's (by tests/windows.sh).

    tests/batch_test.py FILE VERSION
"""

import re
import sys

JAPANESE = re.compile("[\u3040-\u30ff\u4e00-\u9fff]")


def main(path, version):
    data = open(path, "rb").read()
    faults = []
    stray = data.replace(b"\r\n", b"")
    if not data.endswith(b"\r\n") or b"\r" in stray or b"\n" in stray:
        faults.append("a line not ended by CR LF")
    try:
        lines = [line.removesuffix("\r") for line in data.decode("cp932").split("\n")]
    except UnicodeDecodeError as e:
        sys.exit("%s: not Shift-JIS: %s" % (path, e))
    # The header, one pattern a line: the host reads these and nothing else.
    header = [
        (r"@REM textturn %s：(.+)" % re.escape(version), "the memo: program, version, what it does"),
        (r"@echo off", "the line that echoes no command"),
        (r"REM #jww", "an external command, the current format"),
        (r"REM #cd", "the batch file's folder as the working folder"),
        (r"REM #h3", "a range, its texts only"),
        (r"REM #hc (.+)", "the range's prompt"),
        (r"REM #1ch (.+)", "point 1, on a text, with its prompt"),
        # The host splits the line at /_/: the prompt holds no slash.
        (r"REM #c ([^/]+)/_/p", "the angle's prompt, handed over as /p and the value"),
        (r"REM #e", "the end of the instructions"),
    ]
    for i, (pattern, what) in enumerate(header):
        line = lines[i] if i < len(lines) else "(none)"
        m = re.fullmatch(pattern, line)
        if not m:
            faults.append("line %d is not %s (%s): %s" % (i + 1, what, pattern, line))
            continue
        # cmd expands % even in a comment, and %~ there stops the batch file.
        if "%" in line:
            faults.append("line %d holds a %%: %s" % (i + 1, line))
        if m.groups() and not JAPANESE.search(m.group(1)):
            faults.append("line %d: not Japanese: %s" % (i + 1, m.group(1)))
    if '"%~dp0textturn.exe" %*' not in lines[len(header) :]:
        faults.append('no line "%~dp0textturn.exe" %* after REM #e')
    for f in faults:
        print("%s: %s" % (path, f), file=sys.stderr)
    if faults:
        sys.exit(1)
    print("%s: the header as the host reads it, and the command" % path)


if __name__ == "__main__":
    main(*sys.argv[1:])
