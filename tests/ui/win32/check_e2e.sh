#!/usr/bin/env bash
# The real velmora.exe's check of an EDI log under Wine on an X server
# (Xvfb), by the keyboard alone through xdotool: Alt+C in the main window
# opens it, the log's path typed and checked with Enter, Alt+M writes the
# mended copy, which must be the Linux velmora-cli --check --mend's, byte for
# byte; Escape closes the window.
# Usage: check_e2e.sh LOADER VELMORA_EXE LINUX_CLI KM_EXAMPLE ARTEFACTS NAME
# with WINEPREFIX set to a prefix of its own; with VELMORA_E2E_WM set, that
# window manager runs on the display first.
set -euo pipefail
loader=$1 exe=$2 cli=$3 example=$4 artefacts=$5 name=$6

work=$(mktemp -d /tmp/velmora-check-XXXXXX)
pid= wm_pid=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true
      [ -z "$wm_pid" ] || kill "$wm_pid" 2>/dev/null || true
      rm -rf "$work"' EXIT
source "$(dirname "$0")/../xdotool_keys.sh"
mkdir "$work/windows" "$work/linux"
# The km example with an impossible time and a claimed total planted.
sed 's/^260606;1402;/260606;2460;/; s/^CQSOP=3454/CQSOP=3000/' "$example" >"$work/windows/log.edi"
cp "$work/windows/log.edi" "$work/linux/"
"$cli" --check --mend --scoring km "$work/linux/log.edi" >/dev/null 2>&1 || true

fail() {
  import -window root "$artefacts/$name-check-failed.png" 2>/dev/null || true
  echo "FAILED ($name, the check): $*"
  exit 1
}
title='^VELMORA: Check an EDI log$'
start_window_manager

"$loader" "$exe" &
pid=$!
timeout 60 xdotool search --sync --onlyvisible --name '^VELMORA \(ADIF\)$' >/dev/null || fail "no main window"
sleep 1
keys alt+c
timeout 30 xdotool search --sync --onlyvisible --name "$title" >/dev/null || fail "Alt+C opened no check window"
sleep 1
# The focus is in the path: type it, Enter checks the log.
xdotool type --delay 10 "Z:${work//\//\\}\\windows\\log.edi"
keys Return
sleep 1
import -window root "$artefacts/$name-check-found.png"
keys alt+m
for _ in $(seq 1 100); do [ -e "$work/windows/log_mended.edi" ] && break; sleep 0.1; done
sleep 0.5
cmp "$work/windows/log_mended.edi" "$work/linux/log_mended.edi" ||
  fail "the window mended other bytes than velmora-cli --check --mend"
echo "$name: the check's window mended the log as velmora-cli --check --mend, by the keyboard alone"
keys Escape
timeout 10 bash -c "while xdotool search --onlyvisible --name '$title' >/dev/null 2>&1; do sleep 0.1; done" ||
  fail "Escape left the check open"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=
