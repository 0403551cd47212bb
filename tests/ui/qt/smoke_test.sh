#!/usr/bin/env bash
# Starts the real program without a display, then under Xvfb, finds its window
# by title and presses Exit.
set -euo pipefail
program=$1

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

xvfb-run -a -s "-screen 0 1024x768x24" bash -s "$program" <<'SCRIPT'
set -euo pipefail
"$1" &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^VELMORA \(ADIF\)$' | head -n 1) || true
if [ -z "$window" ]; then
  echo "no window titled 'VELMORA (ADIF)'"
  kill "$pid" 2>/dev/null
  exit 1
fi
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "window $window at $X,$Y size ${WIDTH}x$HEIGHT"
# Exit sits at (384, 136) size 73 x 49 in a 479-pixel-wide layout.
scale=$(awk -v w="$WIDTH" 'BEGIN { print w / 479 }')
x=$(awk -v s="$scale" 'BEGIN { printf "%d", (384 + 36) * s }')
y=$(awk -v s="$scale" 'BEGIN { printf "%d", (136 + 24) * s }')
xdotool mousemove --window "$window" "$x" "$y" click 1
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "the program did not end after Exit"
  kill "$pid"
  exit 1
fi
wait "$pid"
echo "closed by Exit"
SCRIPT
