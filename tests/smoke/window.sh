#!/usr/bin/env bash
# Starts the real window under Xvfb, checks its size, white background, the intro's pitch along the bottom edge and
# its running squares from screenshots, that the scene stays letterboxed after a resize, then closes it.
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
# A loaded machine may take several seconds to bring the server up.
for _ in $(seq 300); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }

# SDL loads and unloads the X11 extension libraries itself, so leaks inside them have no symbols to suppress:
# leak checking belongs to the unit tests, this test checks the window.
mkdir -p "$work/home"
start_app() {
  HOME="$work/home" ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" SDL_VIDEODRIVER=x11 "$exe" >"$work/app.log" 2>&1 &
  app=$!
  win=""
  for _ in $(seq 100); do
    win=$(xdotool search --name '^Vellora$' 2>/dev/null | head -1 || true)
    [ -n "$win" ] && break
    sleep 0.1
  done
}
start_app
# A fresh server on a busy machine can refuse the first client; one more start tells that apart from a real fault.
if [ -z "$win" ] && grep -q "x11 not available" "$work/app.log"; then
  kill "$app" 2>/dev/null || true
  sleep 1
  start_app
fi
[ -n "$win" ] || { echo "window did not appear"; cat "$work/app.log"; exit 1; }
sleep 1

geometry=$(xwininfo -id "$win" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$geometry" = "1080x670" ] || { echo "unexpected window size $geometry"; exit 1; }

# Under load the first frame may take a while to reach the screen. The window is white and the intro's backdrop
# over it nearly so: the corner is light once drawn.
light() { awk -v m="$1" 'BEGIN { exit !(m >= 0.9) }'; }
for _ in $(seq 40); do
  import -window "$win" "$work/shot.png"
  corner=$(convert "$work/shot.png" -crop 40x40+0+0 -colorspace gray -format '%[fx:mean]' info:)
  light "$corner" && break
  sleep 0.25
done
size=$(convert "$work/shot.png" -format '%wx%h' info:)
[ "$size" = "1080x670" ] || { echo "unexpected screenshot size $size"; exit 1; }
light "$corner" || { echo "not a white window: corner mean $corner"; exit 1; }

# The intro's pitch picture lies along the whole bottom edge: grass under its left end, middle and right end.
grass() { # x y
  convert "$work/shot.png" -format "%[fx:int(255*p{$1,$2}.g) - int(255*max(p{$1,$2}.r,p{$1,$2}.b))]" info:
}
for x in 4 540 1075; do
  lead=$(grass "$x" 667)
  [ "$lead" -gt 40 ] || { echo "no pitch picture at the bottom edge at x $x (green lead $lead)"; exit 1; }
done
[ -n "${VELLORA_KEEP_IMAGES:-}" ] && cp "$work/shot.png" /tmp/smoke-intro.png

# The intro's squares (a 200 px row at x 440 in the 1080 x 670 scene, below the logo) light up in waves.
row_changes() { # x y: two screenshots of the band holding the row at (x, y) differ
  import -window "$win" "$work/a.png"; sleep 0.3; import -window "$win" "$work/b.png"
  convert "$work/a.png" -crop "200x150+$1+$2" +repage "$work/a-row.png"
  convert "$work/b.png" -crop "200x150+$1+$2" +repage "$work/b-row.png"
  diff=$(compare -metric AE "$work/a-row.png" "$work/b-row.png" null: 2>&1 || true)
  [ "${diff%% *}" != "0" ]
}
row_changes 440 150 || { echo "the intro's squares do not move"; exit 1; }

# Wider window: the scene keeps its scale and is centred, so the row moves right by half the extra width.
xdotool windowsize "$win" 1600 670
sleep 1
row_changes 700 150 || { echo "the scene is not letterboxed after a resize"; exit 1; }

# SDL turns SIGTERM into a quit request: the program must close cleanly.
kill -TERM "$app"
status=0
wait "$app" || status=$?
app=""
[ "$status" -eq 0 ] || { echo "vellora exited with $status"; cat "$work/app.log"; exit 1; }
echo "window ok: $geometry, white, pitch along the bottom, intro running, letterboxed"
