#!/usr/bin/env bash
# Starts the real program without a display, then under Xvfb: by the keyboard
# alone it converts the example as ADIF 3 with a contest id (the same bytes as
# velmora-cli's), answers the question that follows "No valid band!" with
# Escape (No) and then Enter (Yes), and ends by Exit; started again it shows
# the format and the contest id it was left with, and with garbage stored it
# starts as on its first start; started with an ADIF log it opens the way
# back's window with it, and Alt+W writes the EDI log velmora-cli --to-edi
# writes; Alt+C opens the check's window, and velmora --check FILE.edi opens it
# on the log, where Alt+M writes the mended copy velmora-cli --check --mend
# writes. Screenshots of the window at 96 and 192 DPI go to ARTEFACTS.
# Usage: smoke_test.sh VELMORA VELMORA_CLI EXAMPLE_LOG ARTEFACTS
set -euo pipefail
program=$1 cli=$2 example=$3 artefacts=$4
mkdir -p "$artefacts"

# No display named, or one that cannot be reached: one line that says so, and a failure.
expected="velmora: this program needs a graphical desktop and found none; velmora-cli converts logs without one (velmora-cli --help)"
for display in "" ":99999"; do
  status=0
  said=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "$program" 2>&1) || status=$?
  if [ "$status" = 0 ] || [ "$said" != "$expected" ]; then
    echo "without a desktop (DISPLAY='$display'): status $status, said: $said"
    exit 1
  fi
done
echo "without a desktop: one line and status $status"

export QT_QPA_PLATFORM=xcb
work=$(mktemp -d /tmp/velmora-smoke-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/window" "$work/cli" "$work/config"
# The example with its QTH in Windows-1251: the ADIF 3 summary then has notes
# of each kind (transliterated text, the guessed code page, the ERROR line).
sed 's/^PAdr1=.*/PAdr1=\xe3.\xca\xc0\xc2\xc0\xd0\xcd\xc0\r/' "$example" >"$work/window/cup.edi"
cp "$work/window/cup.edi" "$work/cli/cup.edi"
printf '[REG1TEST;1]\r\nPCall=QY2XYZ\r\nPWWLo=JO91AB\r\nPBand=144\r\n[QSORecords;1]\r\n030524;1405;QX1ABC;1;59;001;59;002;;KO01AB;123;;;;\r\n' \
  >"$work/window/band144.edi"
cp "$work/window/band144.edi" "$work/cli/band144.edi"
printf 'an earlier output\r\n' >"$work/window/band144_new.adi"
# A long log: a million QSO lines, for keys pressed while it converts.
source "$(dirname "$0")/../xdotool_keys.sh"
long_log "$work/window/big.edi"
cp "$work/window/big.edi" "$work/cli/big.edi"
export SOURCE_DATE_EPOCH=1781222400 XDG_CONFIG_HOME=$work/config
(cd "$work/cli" && "$cli" --format adif3 --contest-id IARU-R1-VHF big.edi >/dev/null 2>&1)
(cd "$work/cli" && "$cli" --format adif3 --contest-id IARU-R1-VHF cup.edi >/dev/null &&
  "$cli" --format adif3 --contest-id IARU-R1-VHF band144.edi >/dev/null)
# The way back's example: the window chooses its most recent period.
mkdir "$work/back" "$work/back-cli"
cp "$(dirname "$example")/contest.adi" "$work/back/"
cp "$(dirname "$example")/contest.adi" "$work/back-cli/"
(cd "$work/back-cli" && "$cli" --to-edi --from 2026-06-07T09:40 --to 2026-06-07T09:56 contest.adi \
  >/dev/null 2>&1)
# The check's example: the km example with an impossible time planted.
mkdir "$work/check" "$work/check-cli"
sed 's/^260606;1402;/260606;2460;/' "$(dirname "$example")/contest-expected-km.edi" >"$work/check/log.edi"
cp "$work/check/log.edi" "$work/check-cli/"
"$cli" --check --mend --scoring km "$work/check-cli/log.edi" >/dev/null 2>&1 || true

xvfb-run -a -s "-screen 0 1920x1200x24" bash -s "$program" "$work" "$artefacts" \
  "$(dirname "$0")/../xdotool_keys.sh" <<'SCRIPT'
set -euo pipefail
program=$1 work=$2 artefacts=$3
fail() {
  import -window root "$artefacts/qt-failed.png" 2>/dev/null || true
  echo "FAILED: $*"
  [ -z "${pid:-}" ] || kill "$pid" 2>/dev/null || true
  exit 1
}
# A box is a window of its own with that title.
KEY_DELAY=60 BOX_TRIES=100
source "$4"
start() {
  "$program" &
  pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^VELMORA \(ADIF\)$' | head -n 1) ||
    true
  [ -n "$window" ] || fail "no window titled 'VELMORA (ADIF)'"
  xdotool windowfocus --sync "$window"
  sleep 0.5
}
stop() { # Tabs from the focus to Exit, then Enter
  keys "$@" Return
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    fail "the program did not end after Exit"
  fi
  wait "$pid" || true
  pid=
}
conf=$XDG_CONFIG_HOME/VELMORA/VELMORA.conf

# The window as it starts, at 96 and 192 DPI.
for dpi in 96 192; do
  QT_FONT_DPI=$dpi start
  import -window "$window" "$artefacts/qt-window-$dpi-dpi.png"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  echo "at $dpi DPI: window ${WIDTH}x$HEIGHT"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
done
pid=

start
# From Edit1: the path, thirteen Tabs to the format, ADIF 3, the contest id.
xdotool type --delay 5 "$work/window/cup.edi"
keys Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Down Tab
xdotool type --delay 5 "IARU-R1-VHF"
keys Tab Tab Tab Tab Return # past ADIF -> EDI, the check and the path to Start
box Information || fail "no summary for ADIF 3 with a contest id"
import -window root "$artefacts/qt-adif3.png" # the summary with the run's notes
keys Return
box Information gone || fail "Enter left the summary open"
cmp "$work/window/cup_new.adi" "$work/cli/cup_new.adi" || fail "ADIF 3: other bytes than velmora-cli's"
echo "ADIF 3 with a contest id: the bytes of velmora-cli"

# Back to DX4WIN (the format is the twelfth Tab from Start), then a log
# whose band only ADIF 3 reads.
keys Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Up
keys Tab Tab Tab ctrl+a # the contest id takes no input now: Tab goes on past the row below to the path
xdotool type --delay 5 "$work/window/band144.edi"
keys Tab Return
box VELMORA || fail "no 'No valid band!' box"
keys Return
sleep 0.5
box VELMORA || fail "no question after 'No valid band!'"
import -window root "$artefacts/qt-question.png"
keys Escape
box VELMORA gone || fail "Escape left the question open"
[ "$(cat "$work/window/band144_new.adi")" = $'an earlier output\r' ] ||
  fail "No did not leave the earlier output as it was"
[ "$(ls "$work/window" | wc -l)" = 5 ] || fail "No left a file behind: $(ls "$work/window")"
keys Return
box VELMORA || fail "no 'No valid band!' box the second time"
keys Return
sleep 0.5
box VELMORA || fail "no question the second time"
keys Return
box Information || fail "no summary after Yes"
keys Return
box Information gone || fail "Enter left the summary open"
cmp "$work/window/band144_new.adi" "$work/cli/band144_new.adi" ||
  fail "Yes: other bytes than velmora-cli --format adif3 (the contest id still set)"
echo "after 'No valid band!': Escape left it, Enter on Yes converted as ADIF 3"

# The long log (still ADIF 3 with the contest id): Enter on Start twice, the
# second while it converts, starts nothing more: one summary, the bytes of
# velmora-cli.
keys shift+Tab ctrl+a
xdotool type --delay 5 "$work/window/big.edi"
keys Tab
enter_during_run || fail "Enter during a long run"
cmp "$work/window/big_new.adi" "$work/cli/big_new.adi" || fail "the long run wrote other bytes"
echo "Enter during a long run: nothing more started"
stop Tab Tab Tab Tab

# Started again: the choices as they were left; garbage: the first start's.
grep -q '^Format=adif3$' "$conf" && grep -q '^ContestId=IARU-R1-VHF$' "$conf" ||
  fail "the choices were not kept: $(cat "$conf")"
start
import -window root "$artefacts/qt-restarted.png"
stop Tab Tab Tab Tab Tab
printf '[General]\nFormat=adif9\nContestId=MY CONTEST\n' >"$conf"
start
stop Tab Tab Tab Tab Tab
grep -q '^Format=adif9$' "$conf" || fail "garbage was overwritten without a change"
echo "closed by Exit"

# velmora FILE.adi: the way back's window with the log; Alt+W writes.
"$program" "$work/back/contest.adi" &
pid=$!
back=$(timeout 20 xdotool search --sync --onlyvisible --name '^VELMORA: ADIF' | head -n 1) || true
[ -n "$back" ] || fail "velmora FILE.adi opened no way back window"
xdotool windowfocus --sync "$back"
sleep 0.5
keys alt+w
written=$work/back/QY2XYZ-P_144MHz_20260607.edi
for _ in $(seq 1 50); do [ -e "$written" ] && break; sleep 0.1; done
import -window "$back" "$artefacts/qt-way-back-xvfb.png"
cmp "$written" "$work/back-cli/QY2XYZ-P_144MHz_20260607.edi" ||
  fail "the way back wrote other bytes than velmora-cli --to-edi"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
echo "velmora FILE.adi: the way back's window wrote the bytes of velmora-cli --to-edi"

# Alt+C in the main window opens the check's window.
start
keys alt+c
timeout 20 xdotool search --sync --onlyvisible --name '^VELMORA: Check an EDI log$' >/dev/null ||
  fail "Alt+C opened no check window"
kill "$pid"
wait "$pid" 2>/dev/null || true
# velmora --check FILE.edi: the check's window on it; Alt+M writes the mended copy.
"$program" --check "$work/check/log.edi" &
pid=$!
check=$(timeout 20 xdotool search --sync --onlyvisible --name '^VELMORA: Check an EDI log$' | head -n 1) || true
[ -n "$check" ] || fail "velmora --check FILE.edi opened no check window"
xdotool windowfocus --sync "$check"
sleep 0.5
keys alt+m
for _ in $(seq 1 50); do [ -e "$work/check/log_mended.edi" ] && break; sleep 0.1; done
import -window "$check" "$artefacts/qt-check-xvfb.png"
cmp "$work/check/log_mended.edi" "$work/check-cli/log_mended.edi" ||
  fail "the check's window mended other bytes than velmora-cli --check --mend"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
echo "velmora --check FILE.edi: the mended copy has the bytes of velmora-cli --check --mend"
echo "screenshots in $artefacts/qt-*.png"
SCRIPT

# On a 1280x800 screen with a window manager, at scale 1 and 2: the whole
# window, frame included, lies on the screen.
# So does the check's window on the worked example.
xvfb-run -a -s "-screen 0 1280x800x24" bash -s "$program" "$artefacts" \
  "$(dirname "$example")/contest-expected-mgm.edi" <<'SCRIPT'
set -euo pipefail
program=$1 artefacts=$2 log=$3
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
for run in main:1 main:2 check:1 check:2; do
  kind=${run%:*} scale=${run#*:}
  if [ "$kind" = check ]; then
    QT_SCALE_FACTOR=$scale "$program" --check "$log" &
    title='^VELMORA: Check an EDI log$'
  else
    QT_SCALE_FACTOR=$scale "$program" &
    title='^VELMORA \(ADIF\)$'
  fi
  pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name "$title" | head -n 1)
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$window")"
  # left, right, top, bottom
  read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS |
    sed 's/.*= //; s/,//g')
  import -window root "$artefacts/qt-$kind-1280x800-scale-$scale.png"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  if [ $((X - left)) -lt 0 ] || [ $((Y - top)) -lt 0 ] ||
    [ $((X + WIDTH + right)) -gt 1280 ] || [ $((Y + HEIGHT + bottom)) -gt 800 ]; then
    echo "FAILED: at scale $scale the $kind window ($X,$Y ${WIDTH}x$HEIGHT, frame $left $right $top $bottom) is off the screen"
    kill "$wm"
    exit 1
  fi
  echo "at scale $scale on 1280x800: the $kind window at $X,$Y, ${WIDTH}x$HEIGHT, wholly on the screen"
done
kill "$wm"
SCRIPT
