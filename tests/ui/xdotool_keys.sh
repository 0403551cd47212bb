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

# With VELMORA_E2E_WM set, starts that window manager on the display; its
# process goes to wm_pid, for the caller to end.
start_window_manager() {
  if [ -n "${VELMORA_E2E_WM:-}" ]; then
    "$VELMORA_E2E_WM" >/dev/null 2>&1 &
    wm_pid=$!
    sleep 1
  fi
}

# Writes a log of a million QSO lines to FILE: a run long enough for keys
# pressed while it converts.
long_log() {
  awk 'BEGIN { printf "[REG1TEST;1]\r\nPCall=QY2XYZ\r\nPWWLo=JO91AB\r\nPBand=144 MHz\r\n[QSORecords;1000000]\r\n"
    for (i = 0; i < 1000000; i++)
      printf "030524;%04d;QX%dABC;1;59;%03d;59;001;;JO11AB;12;;;;\r\n", 1000 + i % 1000, i % 10, i % 1000 }' >"$1"
}

# Enter on Start twice, the second while the run is on: one summary, closed by
# Enter, and no box after it. Says what went wrong on standard error.
enter_during_run() {
  xdotool key --delay 50 Return Return
  box Information || { echo "no summary" >&2; return 1; }
  keys Return
  box Information gone || { echo "Enter left the summary open" >&2; return 1; }
  sleep 1
  if xdotool search --onlyvisible --name '^(Information|VELMORA|Error)$' >/dev/null 2>&1; then
    echo "Enter during the run started another" >&2
    return 1
  fi
}
