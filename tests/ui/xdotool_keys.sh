# Keys and boxes for the tests that drive a real window on an X server through
# xdotool; sourced by them. KEY_DELAY (milliseconds between keys) and
# BOX_TRIES (tenths of a second to wait for a box) may be set first.

keys() { xdotool key --delay "${KEY_DELAY:-80}" "$@"; sleep 0.3; }

# Waits until the window titled exactly CAPTION is open (or, with "gone", closed).
box() {
  for _ in $(seq 1 "${BOX_TRIES:-150}"); do
    if xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; then
      [ "${2:-}" != gone ] && return 0
    else
      [ "${2:-}" = gone ] && return 0
    fi
    sleep 0.1
  done
  return 1
}

# Writes a log of a million QSO lines to FILE: a run long enough for keys
# pressed while it converts.
long_log() {
  awk 'BEGIN { printf "[REG1TEST;1]\r\nPCall=QY2XYZ\r\nPWWLo=JO91AB\r\nPBand=144 MHz\r\n[QSORecords;1000000]\r\n"
    for (i = 0; i < 1000000; i++)
      printf "030524;%04d;QX%dABC;1;59;%03d;59;001;;JO11AB;12;;;;\r\n", 1000 + i % 1000, i % 10, i % 1000 }' >"$1"
}
