#!/usr/bin/env bash
# The real velmora.exe under Wine on an X server (Xvfb), driven by xdotool as a
# user would: type a log's path, Tab to Start, Enter; the summary box is found
# with its text, Enter closes it; the output equals the Linux converter's.
# Usage: end_to_end.sh LOADER VELMORA_EXE WINDOW_TEXT_EXE LINUX_CLI LOG EXPECTED ARTEFACTS
# with WINEPREFIX set to a prefix of its own (fonts installed, Managed=N).
set -euo pipefail
loader=$1 exe=$2 window_text=$3 cli=$4 log=$5 expected=$6 artefacts=$7

work=$(mktemp -d /tmp/velmora-e2e-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/windows" "$work/linux"
cp "$log" "$work/windows/cup.edi"
cp "$log" "$work/linux/cup.edi"
(cd "$work/linux" && "$cli" cup.edi >/dev/null)

fail() { echo "FAILED: $*"; exit 1; }

"$loader" "$exe" &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^VELMORA \(ADIF\)$' | head -n 1) ||
  true
[ -n "$window" ] || fail "no window titled 'VELMORA (ADIF)'"
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "window $window at $X,$Y, ${WIDTH}x$HEIGHT; $("$loader" "$window_text" --font 'VELMORA (ADIF)' | tr -d '\r')"
xdotool windowfocus --sync "$window"
sleep 1
import -window root -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage "$artefacts/velmora-window.png"

# Focus starts in Edit1: type the path the Windows way, then Tab to Start.
path="Z:${work//\//\\}\\windows\\cup.edi"
xdotool type --delay 10 "$path"
xdotool key Tab Return
box=$(timeout 60 xdotool search --sync --onlyvisible --name '^Information$' | head -n 1) || true
[ -n "$box" ] || fail "no Information box after Start"
said=$("$loader" "$window_text" Information | tr -d '\r')
wanted=$(printf 'Number of records: 36\nOutput file: %s' "${path%.edi}_new.adi")
[ "$said" = "$wanted" ] || fail "the box says: $said"
echo "the Information box says: ${said//$'\n'/ | }"
xdotool windowfocus --sync "$box"
xdotool key Return
for _ in $(seq 1 100); do
  xdotool search --onlyvisible --name '^Information$' >/dev/null 2>&1 || break
  sleep 0.1
done
! xdotool search --onlyvisible --name '^Information$' >/dev/null 2>&1 || fail "Enter left the box open"
cmp "$work/windows/cup_new.adi" "$work/linux/cup_new.adi" || fail "the window wrote other bytes"
cmp "$work/windows/cup_new.adi" "$expected" || fail "the output is not the example's"
echo "output identical to the Linux converter's"

# A click on Exit ends the program. Exit sits at (384, 136), 73 x 49, in the
# client area, which lies inside Wine's own frame (no window manager here).
border=$(( (WIDTH - 479) / 2 ))
xdotool mousemove --window "$window" $((border + 384 + 36)) $((HEIGHT - border - 208 + 136 + 24)) click 1
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  kill "$pid"
  fail "the program did not end after Exit"
fi
wait "$pid" || true
echo "ended by Exit; screenshot in $artefacts/velmora-window.png"
