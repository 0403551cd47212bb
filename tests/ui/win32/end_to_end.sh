#!/usr/bin/env bash
# The real velmora.exe under Wine on an X server (Xvfb), driven by the keyboard
# alone through xdotool, as a keyboard user would: type a log's path, Tab to
# Start, Enter; the summary box is read and Enter closes it; Shift+Tab back to
# the path, another log, Enter (starts nothing), Tab, Enter: "No valid band!",
# Escape closes it; Tab four times to Exit, Enter ends the program. Each key
# must reach the control that has the focus, also right after a box closed.
# Usage: end_to_end.sh LOADER VELMORA_EXE WINDOW_TEXT_EXE LINUX_CLI LOG NOBAND_LOG EXPECTED
#        ARTEFACTS NAME
# with WINEPREFIX set to a prefix of its own. With VELMORA_E2E_WM set, that
# window manager runs on the display first (the prefix then lets it manage
# Wine's windows). Screenshots go to ARTEFACTS, named after NAME.
set -euo pipefail
loader=$1 exe=$2 window_text=$3 cli=$4 log=$5 noband=$6 expected=$7 artefacts=$8 name=$9

work=$(mktemp -d /tmp/velmora-e2e-XXXXXX)
wm_pid=
trap '[ -z "$wm_pid" ] || kill "$wm_pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir "$work/windows" "$work/linux"
cp "$log" "$work/windows/cup.edi"
cp "$log" "$work/linux/cup.edi"
cp "$noband" "$work/windows/noband.edi"
(cd "$work/linux" && "$cli" cup.edi >/dev/null)

fail() {
  import -window root "$artefacts/$name-failed.png" 2>/dev/null || true
  echo "FAILED ($name): $*"
  exit 1
}
shot() { import -window root "$artefacts/$name-$1.png"; }

if [ -n "${VELMORA_E2E_WM:-}" ]; then
  "$VELMORA_E2E_WM" >/dev/null 2>&1 &
  wm_pid=$!
  sleep 1
fi

"$loader" "$exe" &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^VELMORA \(ADIF\)$' | head -n 1) ||
  true
[ -n "$window" ] || fail "no window titled 'VELMORA (ADIF)'"
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "$name: window at $X,$Y, ${WIDTH}x$HEIGHT; $("$loader" "$window_text" --font 'VELMORA (ADIF)' | tr -d '\r')"
sleep 1
shot window

# Waits until the box with that caption is open (or, with "gone", closed).
box() {
  for _ in $(seq 1 150); do
    if xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; then
      [ "${2:-}" != gone ] && return 0
    else
      [ "${2:-}" = gone ] && return 0
    fi
    sleep 0.1
  done
  return 1
}
keys() { xdotool key --delay 80 "$@"; sleep 0.3; }

# Focus starts in Edit1: type the path the Windows way, then Tab to Start.
path="Z:${work//\//\\}\\windows\\cup.edi"
xdotool type --delay 10 "$path"
keys Tab Return
box Information || fail "no Information box after Start"
said=$("$loader" "$window_text" Information | tr -d '\r')
wanted=$(printf 'Number of records: 36\nOutput file: %s' "${path%.edi}_new.adi")
[ "$said" = "$wanted" ] || fail "the box says: $said"
echo "$name: the Information box says: ${said//$'\n'/ | }"
shot summary
keys Return
box Information gone || fail "Enter left the box open"
cmp "$work/windows/cup_new.adi" "$work/linux/cup_new.adi" || fail "the window wrote other bytes"
cmp "$work/windows/cup_new.adi" "$expected" || fail "the output is not the example's"

# Back to the path from Start, another log; Enter in the field starts nothing.
keys shift+Tab ctrl+a
xdotool type --delay 10 "${path%cup.edi}noband.edi"
keys Return
sleep 1
! xdotool search --onlyvisible --name '^(Information|VELMORA)$' >/dev/null 2>&1 ||
  fail "Enter in the path field started a run"
keys Tab Return
box VELMORA || fail "no 'No valid band!' box after Tab, Enter"
said=$("$loader" "$window_text" VELMORA | tr -d '\r')
[ "$said" = "No valid band!" ] || fail "the box says: $said"
shot noband
keys Escape
box VELMORA gone || fail "Escape left the box open"
[ -f "$work/windows/noband_new.adi" ] || fail "no output for the second log"

# From Start: Browse, Edit2, Info, Exit; Enter on Exit ends the program.
keys Tab Tab Tab Tab
shot exit-focused
keys Return
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  kill "$pid"
  fail "the program did not end after Tab x4, Enter"
fi
wait "$pid" || true
echo "$name: keyboard-only run ended by Exit; screenshots in $artefacts/$name-*.png"
