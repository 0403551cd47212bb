#!/usr/bin/env bash
# The real velmora.exe's way back under Wine on an X server (Xvfb), by the
# keyboard alone through xdotool: Alt+E in the main window opens it, the
# path typed and read with Enter, Tab to the section, type it, Enter writes;
# the EDI logs are the Linux velmora-cli --to-edi's with the same options.
# Started again as velmora.exe FILE.adi, the section is still there (the
# registry): Enter on the contest writes the same bytes again. Escape closes the window.
# Usage: way_back_e2e.sh LOADER VELMORA_EXE LINUX_CLI ARTEFACTS NAME
# with WINEPREFIX set to a prefix of its own; with VELMORA_E2E_WM set, that
# window manager runs on the display first.
set -euo pipefail
loader=$1 exe=$2 cli=$3 artefacts=$4 name=$5

work=$(mktemp -d /tmp/velmora-way-back-XXXXXX)
pid= wm_pid=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true
      [ -z "$wm_pid" ] || kill "$wm_pid" 2>/dev/null || true
      rm -rf "$work"' EXIT
source "$(dirname "$0")/../xdotool_keys.sh"
mkdir "$work/windows" "$work/linux" "$work/again"
# A contest on 2 m and 70 cm, 14:10 to 14:21 UTC, of the own station QY2XYZ in JO62QM.
{
  printf 'Made for a test\n<ADIF_VER:5>3.1.4 <EOH>\n'
  for i in $(seq 0 11); do
    band=2m
    [ $((i % 3)) = 0 ] && band=70cm
    printf '<CALL:6>QX%dABC <QSO_DATE:8>20260606 <TIME_ON:4>14%d <BAND:%d>%s <MODE:3>SSB ' \
      "$i" $((10 + i)) ${#band} "$band"
    printf '<RST_SENT:2>59 <RST_RCVD:2>59 <STX:1>1 <SRX:1>5 <GRIDSQUARE:6>JO73AA '
    printf '<STATION_CALLSIGN:6>QY2XYZ <MY_GRIDSQUARE:6>JO62QM <CONTEST_ID:11>IARU-R1-VHF <EOR>\n'
  done
} >"$work/windows/contest.adi"
cp "$work/windows/contest.adi" "$work/linux/"
cp "$work/windows/contest.adi" "$work/again/"
(cd "$work/linux" && "$cli" --to-edi --from 2026-06-06T14:10 --to 2026-06-06T14:22 --set PSect=MULTI \
  contest.adi >/dev/null 2>&1)

fail() {
  import -window root "$artefacts/$name-way-back-failed.png" 2>/dev/null || true
  echo "FAILED ($name, the way back): $*"
  exit 1
}
shot() { import -window root "$artefacts/$name-way-back-$1.png"; }
# Waits for both EDI logs in FOLDER, then compares them with the Linux CLI's.
same_logs() {
  for _ in $(seq 1 100); do
    [ "$(ls "$1"/*.edi 2>/dev/null | wc -l)" = 2 ] && break
    sleep 0.1
  done
  sleep 0.5
  local linux
  for linux in "$work"/linux/*.edi; do
    cmp "$linux" "$1/$(basename "$linux")" || return 1
  done
  [ "$(ls "$1"/*.edi | wc -l)" = 2 ]
}
way_back='^VELMORA: ADIF (->|.+) EDI$'
start_window_manager

"$loader" "$exe" &
pid=$!
timeout 60 xdotool search --sync --onlyvisible --name '^VELMORA \(ADIF\)$' >/dev/null || fail "no main window"
sleep 1
keys alt+e
window=$(timeout 30 xdotool search --sync --onlyvisible --name "$way_back" | head -n 1) || true
[ -n "$window" ] || fail "Alt+E opened no way back window"
sleep 1
# The focus is in the path: type it, Enter reads the log.
xdotool type --delay 10 "Z:${work//\//\\}\\windows\\contest.adi"
keys Return
shot loaded
# Browse, the bands, the contest, From, To, Fill, Forget, then the header's
# fields: TName, the two days, PCall, PWWLo, PSect.
keys Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab
xdotool type --delay 10 MULTI
keys Return
same_logs "$work/windows" || fail "the window wrote other bytes than velmora-cli --to-edi"
shot written
echo "$name: the way back wrote the EDI logs of velmora-cli --to-edi by the keyboard alone"
keys Escape
timeout 10 bash -c "while xdotool search --onlyvisible --name '$way_back' >/dev/null 2>&1; do sleep 0.1; done" ||
  fail "Escape left the way back open"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true

# Started again with the log: the section was kept.
"$loader" "$exe" "Z:${work//\//\\}\\again\\contest.adi" &
pid=$!
timeout 60 xdotool search --sync --onlyvisible --name "$way_back" >/dev/null || fail "velmora.exe FILE.adi opened no way back"
sleep 1
# From the path: Browse, the bands, the contest; Enter there writes.
keys Tab Tab Tab Return
same_logs "$work/again" || fail "after a restart, other bytes: the header was not kept"
echo "$name: velmora.exe FILE.adi, the header kept in the registry: the same EDI logs again"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
