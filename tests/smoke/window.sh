#!/usr/bin/env bash
# Starts the real window under Xvfb, checks its size and white background from a screenshot, then closes it.
# Exit 77 (skipped) when Xvfb is missing.
set -euo pipefail
exe=${1:?usage: window.sh path/to/vellora}
command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null || exit 77

work=$(mktemp -d)
display=""
for n in $(seq 90 140); do
  if [ ! -e /tmp/.X11-unix/X$n ] && [ ! -e /tmp/.X$n-lock ]; then display=:$n; break; fi
done
[ -n "$display" ] || { echo "no free X display"; exit 1; }
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# SDL loads and unloads the X11 extension libraries itself, so leaks inside them have no symbols to suppress:
# leak checking belongs to the unit tests, this test checks the window.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" SDL_VIDEODRIVER=x11 "$exe" >"$work/app.log" 2>&1 &
app=$!
win=""
for _ in $(seq 100); do
  win=$(xdotool search --name '^Vellora$' 2>/dev/null | head -1 || true)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "window did not appear"; cat "$work/app.log"; exit 1; }
sleep 1

geometry=$(xwininfo -id "$win" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$geometry" = "1080x670" ] || { echo "unexpected window size $geometry"; exit 1; }

import -window "$win" "$work/shot.png"
size=$(convert "$work/shot.png" -format '%wx%h' info:)
[ "$size" = "1080x670" ] || { echo "unexpected screenshot size $size"; exit 1; }
colours=$(convert "$work/shot.png" -unique-colors -format '%k' info:)
mean=$(convert "$work/shot.png" -colorspace gray -format '%[fx:mean]' info:)
[ "$colours" = "1" ] && [ "$mean" = "1" ] || { echo "not a white window: $colours colours, mean $mean"; exit 1; }

# SDL turns SIGTERM into a quit request: the program must close cleanly.
kill -TERM "$app"
status=0
wait "$app" || status=$?
app=""
[ "$status" -eq 0 ] || { echo "vellora exited with $status"; cat "$work/app.log"; exit 1; }
echo "window ok: $geometry, white"
