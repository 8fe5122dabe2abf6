#!/bin/sh
# Builds the filter and runs it on the sample selection in a folder of its
# own, showing the exchange file before and after (Shift-JIS shown as UTF-8),
# and draws the run as a picture beside them. The folder is build/show, made
# anew at every run, or a new folder named as the first argument.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$top" -B "$top/build" -G Ninja >/dev/null
cmake --build "$top/build" --target textturn -j >/dev/null
if [ -n "$1" ]; then
  work=$1
  mkdir "$work"
else
  work=$top/build/show
  rm -rf "$work"
  mkdir "$work"
fi
work=$(cd "$work" && pwd)
cp "$top/samples/jwc_temp.txt" "$work/"
cd "$work"
echo "--- jwc_temp.txt as the host writes it ($work):"
iconv -f CP932 -t UTF-8 jwc_temp.txt | tr -d '\r'
status=0
"$top/build/textturn" || status=$?
echo "--- exit status $status; JWC_TEMP.TXT as the host reads it back:"
iconv -f CP932 -t UTF-8 JWC_TEMP.TXT | tr -d '\r'
cp "$top/samples/jwc_temp.txt" sample.txt
python3 "$top/tools/picture.py" -o picture.svg sample.txt JWC_TEMP.TXT
echo "--- the run drawn: $work/picture.svg (any browser shows it)"
