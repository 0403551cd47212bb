#!/usr/bin/env bash
# The real velmora.exe under Wine on an X server (Xvfb), driven by the keyboard
# alone through xdotool, as a keyboard user would: type a log's path, Tab to
# Start, Enter; the summary box is read and Enter closes it; Shift+Tab back to
# the path, another log, Enter (starts nothing), Tab, Enter: "No valid band!",
# Escape closes it, the question that offers ADIF 3 follows and Escape says No;
# Enter again, and Enter says Yes: the log converts as ADIF 3. Tab to the
# contest id, type it, convert the example as ADIF 3; a contest id with a
# space is refused and the focus stays in its field; Tab four times from
# Start to Exit, Enter ends the program. Started again, the window shows the
# format and the contest id it was left with; with garbage stored, it starts
# as on its first start. Each key must reach the control that has the focus,
# also right after a box closed. Outputs are compared with the Linux
# velmora-cli's for the same log and options.
# Usage: end_to_end.sh LOADER VELMORA_EXE WINDOW_TEXT_EXE LINUX_CLI LOG NOBAND_LOG EXPECTED
#        ARTEFACTS NAME
# with WINEPREFIX set to a prefix of its own. With VELMORA_E2E_WM set, that
# window manager runs on the display first (the prefix then lets it manage
# Wine's windows). Screenshots go to ARTEFACTS, named after NAME.
set -euo pipefail
loader=$1 exe=$2 window_text=$3 cli=$4 log=$5 noband=$6 expected=$7 artefacts=$8 name=$9

work=$(mktemp -d /tmp/velmora-e2e-XXXXXX)
wm_pid= pid=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true
      [ -z "$wm_pid" ] || kill "$wm_pid" 2>/dev/null || true
      rm -rf "$work"' EXIT
mkdir "$work/windows" "$work/linux"
cp "$log" "$work/windows/cup.edi"
cp "$log" "$work/linux/cup.edi"
cp "$noband" "$work/windows/noband.edi"
cp "$noband" "$work/linux/noband.edi"
printf 'an earlier output\r\n' >"$work/windows/noband_new.adi"
# A long log: a million QSO lines, for keys pressed while it converts.
source "$(dirname "$0")/../xdotool_keys.sh"
long_log "$work/windows/big.edi"
cp "$work/windows/big.edi" "$work/linux/big.edi"
(cd "$work/linux" && "$cli" cup.edi >/dev/null)
# The same time in both programs' ADIF 3 headers.
export SOURCE_DATE_EPOCH=1781222400

fail() {
  import -window root "$artefacts/$name-failed.png" 2>/dev/null || true
  echo "FAILED ($name): $*"
  exit 1
}
shot() { import -window root "$artefacts/$name-$1.png"; }

start_window_manager

"$loader" "$exe" &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^VELMORA \(ADIF\)$' | head -n 1) ||
  true
[ -n "$window" ] || fail "no window titled 'VELMORA (ADIF)'"
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "$name: window at $X,$Y, ${WIDTH}x$HEIGHT; $("$loader" "$window_text" --font 'VELMORA (ADIF)' | tr -d '\r')"
sleep 1
shot window

# Focus starts in Edit1: type the path the Windows way, then Tab to Start.
path="Z:${work//\//\\}\\windows\\cup.edi"
xdotool type --delay 10 "$path"
keys Tab Return
box Information || fail "no Information box after Start"
said=$("$loader" "$window_text" Information | tr -d '\r')
wanted=$(printf 'Number of records: 36\nOutput file: %s\n\n35 records written\nline 61: no record (marked ERROR)' \
  "${path%.edi}_new.adi")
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
question=$(printf 'PBand=146 MHz is read as 2m in standard ADIF 3.\nConvert this log as ADIF 3 now?')
# Waits for the box called VELMORA to say that.
says() {
  for _ in $(seq 1 150); do
    [ "$("$loader" "$window_text" VELMORA 2>/dev/null | tr -d '\r')" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
control() { "$loader" "$window_text" --control 'VELMORA (ADIF)' "$1" | tr -d '\r'; }
keys Escape
says "$question" || fail "no question after 'No valid band!'"
shot question
keys Escape
box VELMORA gone || fail "Escape left the question open"
[ "$(cat "$work/windows/noband_new.adi")" = $'an earlier output\r' ] ||
  fail "No did not leave the earlier output as it was"
[ "$(ls "$work/windows" | wc -l)" = 5 ] || fail "No left a file behind: $(ls "$work/windows")"
[ "$(control 118)" = "DX4WIN" ] || fail "No changed the format: $(control 118)"

# Start has the focus again: the same log, and Yes this time.
keys Return
box VELMORA || fail "no 'No valid band!' box after Enter on Start"
keys Return
says "$question" || fail "no question the second time"
keys Return
box Information || fail "no summary after Yes"
said=$("$loader" "$window_text" Information | tr -d '\r')
# Its notes are those velmora-cli gives for the same run.
notes=$(cd "$work/linux" && "$cli" --format adif3 noband.edi 2>&1 >/dev/null |
  sed 's/^velmora-cli: noband.edi: //')
[ "$said" = "$(printf 'Number of records: 3\nOutput file: %s\n\n%s' "${path%cup.edi}noband_new.adi" "$notes")" ] ||
  fail "the box says: $said"
keys Return
box Information gone || fail "Enter left the summary open"
[ "$(control 118)" = "ADIF 3 for other logbooks" ] || fail "Yes did not show ADIF 3: $(control 118)"
(cd "$work/linux" && "$cli" --format adif3 noband.edi >/dev/null 2>&1)
cmp "$work/windows/noband_new.adi" "$work/linux/noband_new.adi" ||
  fail "Yes wrote other bytes than velmora-cli --format adif3"

# Thirteen Tabs from Start reach the contest id; the example in ADIF 3 with
# it, its QTH in Windows-1251: the summary then shows notes of every kind.
for side in windows linux; do
  sed -i 's/^PAdr1=.*/PAdr1=\xe3.\xca\xc0\xc2\xc0\xd0\xcd\xc0\r/' "$work/$side/cup.edi"
done
keys Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab
xdotool type --delay 10 "IARU-R1-VHF"
keys Tab Tab Tab ctrl+a # past "ADIF -> EDI..." and "Check an EDI log..." to Edit1
xdotool type --delay 10 "$path"
keys Tab Return
box Information || fail "no summary for ADIF 3 with a contest id"
said=$("$loader" "$window_text" Information | tr -d '\r')
wanted=$(printf 'Number of records: 36\nOutput file: %s\n\n%s\n%s\n%s\n%s' "${path%.edi}_new.adi" \
  "35 records written" "line 61: no record (marked ERROR)" \
  "35 records with text made printable ASCII" "text that is not UTF-8 read as windows-1251")
[ "$said" = "$wanted" ] || fail "the ADIF 3 summary says: $said"
shot adif3 # the summary with its notes
keys Return
box Information gone || fail "Enter left the summary open"
(cd "$work/linux" && "$cli" --format adif3 --contest-id IARU-R1-VHF cup.edi >/dev/null 2>&1)
cmp "$work/windows/cup_new.adi" "$work/linux/cup_new.adi" ||
  fail "ADIF 3 with a contest id: other bytes than velmora-cli's"

# The long log: Enter on Start twice, the second while it converts, starts
# nothing more: one summary, the bytes of velmora-cli.
keys shift+Tab ctrl+a
xdotool type --delay 10 "${path%cup.edi}big.edi"
keys Tab
# (the contest id is still set: the first Enter converts as ADIF 3 with it)
enter_during_run || fail "Enter during a long run"
(cd "$work/linux" && "$cli" --format adif3 --contest-id IARU-R1-VHF big.edi >/dev/null 2>&1)
cmp "$work/windows/big_new.adi" "$work/linux/big_new.adi" || fail "the long run wrote other bytes"
echo "$name: Enter during a long run started nothing more"
keys shift+Tab ctrl+a
xdotool type --delay 10 "$path"
keys Tab

# A contest id with a space: refused with the rule, the focus stays in the field.
keys shift+Tab shift+Tab shift+Tab shift+Tab ctrl+a # Edit1, the check, "ADIF -> EDI...", the contest id
xdotool type --delay 10 "MY CONTEST"
keys Tab Tab Tab Tab Return
box Error || fail "no error box for a contest id with a space"
said=$("$loader" "$window_text" Error | tr -d '\r')
rule="The contest ID must be printable ASCII without spaces, at most 40 characters, for example IARU-R1-VHF."
[ "$said" = "$rule" ] || fail "the error box says: $said"
keys Return
box Error gone || fail "Enter left the error box open"
keys ctrl+a
xdotool type --delay 10 "IARU-R1-VHF"
sleep 0.3
[ "$(control 120)" = "IARU-R1-VHF" ] || fail "the focus was not in the contest id: $(control 120)"

# From the contest id: "ADIF -> EDI...", the check, Edit1, Start, Browse, Edit2, Info, Exit; Enter ends it.
quit() {
  keys "$@"
  shot exit-focused
  keys Return
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    fail "the program did not end after $*, Enter"
  fi
  wait "$pid" || true
}
quit Tab Tab Tab Tab Tab Tab Tab Tab
echo "$name: keyboard-only run ended by Exit"

# Started again: the format and the contest id as they were left.
start_again() {
  "$loader" "$exe" &
  pid=$!
  timeout 60 xdotool search --sync --onlyvisible --name '^VELMORA \(ADIF\)$' >/dev/null ||
    fail "no window after a restart"
  sleep 1
}
start_again
[ "$(control 118)" = "ADIF 3 for other logbooks" ] || fail "the format was forgotten: $(control 118)"
[ "$(control 120)" = "IARU-R1-VHF" ] || fail "the contest id was forgotten: $(control 120)"
shot restarted
quit Tab Tab Tab Tab Tab
# Garbage stored: the first start's choices.
"$loader" reg add 'HKCU\Software\VELMORA' /v Format /d adif9 /f >/dev/null 2>&1
"$loader" reg add 'HKCU\Software\VELMORA' /v ContestId /d 'MY CONTEST' /f >/dev/null 2>&1
start_again
[ "$(control 118)" = "DX4WIN" ] || fail "a garbage format was taken: $(control 118)"
[ "$(control 120)" = "" ] || fail "a garbage contest id was taken: $(control 120)"
quit Tab Tab Tab Tab Tab
echo "$name: keyboard-only runs ended by Exit; screenshots in $artefacts/$name-*.png"
