#!/usr/bin/env bash
# A picture of the real velmora.exe at a screen resolution, under Wine on an X
# server (Xvfb): the prefix's LogPixels is set first, so the window scales as
# on a Windows machine at that DPI. With an ADIF log, the picture is of the
# way back's window with that log (velmora.exe FILE.adi); with an EDI log, of
# the check's window on it (velmora.exe --check FILE.edi).
# Usage: screenshot.sh LOADER VELMORA_EXE DPI PNG [LOG], with WINEPREFIX set to
# a prefix of its own.
set -euo pipefail
loader=$1 exe=$2 dpi=$3 png=$4 log=${5:-}
"$loader" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
wineserver -w
if [ -n "$log" ]; then
  # A copy in a folder of its own: whatever the program does, the log stays as it was.
  work=$(mktemp -d /tmp/velmora-shot-XXXXXX)
  cp "$log" "$work/"
  log=$work/$(basename "$log")
  if [ "${log##*.}" = edi ]; then # an EDI log: the check's window on it
    "$loader" "$exe" --check "Z:${log//\//\\}" &
    title='^VELMORA: Check an EDI log$'
  else
    "$loader" "$exe" "Z:${log//\//\\}" &
    title='^VELMORA: ADIF (->|.+) EDI$'
  fi
else
  "$loader" "$exe" &
  title='^VELMORA \(ADIF\)$'
fi
pid=$!
trap 'kill "$pid" 2>/dev/null || true; [ -z "${work:-}" ] || rm -rf "$work"' EXIT
timeout 60 xdotool search --sync --onlyvisible --name "$title" >/dev/null || {
  echo "no window at $dpi DPI"
  exit 1
}
xdotool mousemove 0 0 # no tooltip in the picture
sleep 1
import -window root "$png"
echo "window at $dpi DPI: $png"
