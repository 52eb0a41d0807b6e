#!/usr/bin/env bash
# Starts the real window under Xvfb in a fresh home: the first start shows the onboarding over the editor; Next and
# Accept take it away and record the acceptance; a coach places players, a goalkeeper, a substitute, equipment, an
# arrow and a text, changes view, grass and zoom and saves through the save dialog past the notes reminder; the
# scene stays letterboxed after a resize; the window closes cleanly; the second start shows no onboarding, opens the
# drill as it was shown and saves it under a second name with the same bytes. Exit 77 (skipped) when Xvfb is missing.
set -euo pipefail
source "$(dirname "$0")/lib/xvfb.bash"
exe=${1:?usage: window.sh path/to/vellora}
command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null || exit 77

work=$(mktemp -d)
xvfb=""
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
start_xvfb "1600x1000x24" "$work/xvfb.log" || exit 1
export DISPLAY=$display

# SDL loads and unloads the X11 extension libraries itself, so leaks inside them have no symbols to suppress:
# leak checking belongs to the unit tests, this test checks the window.
mkdir -p "$work/home"
launch_app() {
  HOME="$work/home" ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" SDL_VIDEODRIVER=x11 "$exe" >"$work/app.log" 2>&1 &
  app=$!
  win=""
  for _ in $(seq 100); do
    win=$(xdotool search --name '^Vellora [0-9.]*$' 2>/dev/null | head -1 || true)
    [ -n "$win" ] && break
    sleep 0.1
  done
}
# The server on a busy machine can refuse a client (the program then says "x11 not available" and ends before it
# touches anything); one more start tells that apart from a real fault.
start_app() {
  launch_app
  if [ -z "$win" ] && grep -q "x11 not available" "$work/app.log"; then
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    sleep 1
    launch_app
  fi
}
start_app
[ -n "$win" ] || { echo "window did not appear"; cat "$work/app.log"; exit 1; }
sleep 1

geometry=$(xwininfo -id "$win" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$geometry" = "1080x670" ] || { echo "unexpected window size $geometry"; exit 1; }

shot() { import -window "$win" "$work/shot.png"; }
# The mean brightness of a w x h box at x, y of the last shot.
mean() { convert "$work/shot.png" -crop "$3x$4+$1+$2" +repage -colorspace gray -format '%[fx:mean]' info:; }
# The editor's header runs dark along the top (the intro before it is light); the onboarding is a white dialog in
# the middle of the scene, where the editor shows its pitch.
editor_shown() { awk -v m="$(mean 300 5 400 30)" 'BEGIN { exit !(m < 0.5) }'; }
dialog_shown() { shot; editor_shown && awk -v m="$(mean 250 200 30 100)" 'BEGIN { exit !(m >= 0.95) }'; }
wait_for() { # condition, tries of 0.25 s
  for _ in $(seq "$2"); do "$1" && return 0; sleep 0.25; done
  return 1
}
not_shown() { ! dialog_shown && editor_shown; }

wait_for dialog_shown 160 || { echo "no onboarding on the first start"; cat "$work/app.log"; exit 1; }
size=$(convert "$work/shot.png" -format '%wx%h' info:)
[ "$size" = "1080x670" ] || { echo "unexpected screenshot size $size"; exit 1; }
[ -n "${VELLORA_KEEP_IMAGES:-}" ] && cp "$work/shot.png" /tmp/smoke-onboarding.png

# Next and Accept are centred at the foot of the dialog's two pages.
xdotool mousemove --window "$win" 540 577 click 1
sleep 1
shot
[ -n "${VELLORA_KEEP_IMAGES:-}" ] && cp "$work/shot.png" /tmp/smoke-terms.png
dialog_shown || { echo "the onboarding closed before Accept"; exit 1; }
xdotool mousemove --window "$win" 540 540 click 1
wait_for not_shown 80 || { echo "Accept did not close the onboarding"; [ -n "${VELLORA_KEEP_IMAGES:-}" ] && cp "$work/shot.png" /tmp/smoke-fail.png; exit 1; }
[ -n "${VELLORA_KEEP_IMAGES:-}" ] && cp "$work/shot.png" /tmp/smoke-editor.png
grep -q '"onboarding": *true' "$work/home/Documents/Vellora/store.json" || { echo "the acceptance was not stored"; exit 1; }

# The access choices follow the onboarding: go on as a guest.
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; sleep "${3:-1}"; }
drag() {
  xdotool mousemove --window "$win" "$1" "$2" mousedown 1; sleep 0.3
  xdotool mousemove --window "$win" $((($1 + $3) / 2)) $((($2 + $4) / 2)); sleep 0.3
  xdotool mousemove --window "$win" "$3" "$4"; sleep 0.3
  xdotool mouseup 1; sleep 0.7
}
# A file dialog covers the pitch with its white list; the reminder is a smaller white box with the pitch beside it;
# the open dialog's only drill shows its green thumbnail at the top left of the list. On a loaded machine each can
# take seconds to appear, so every click on them waits for it first.
file_dialog_shown() { shot; awk -v m="$(mean 500 350 200 100)" 'BEGIN { exit !(m >= 0.95) }'; }
reminder_shown() {
  shot; awk -v m="$(mean 300 260 100 30)" -v s="$(mean 100 500 30 30)" 'BEGIN { exit !(m >= 0.95 && s < 0.9) }'
}
drill_listed() { file_dialog_shown && awk -v m="$(mean 130 160 60 50)" 'BEGIN { exit !(m < 0.8) }'; }
save_as() { # name
  click 533 22 0.5
  wait_for file_dialog_shown 80 || { echo "no save dialog"; exit 1; }
  click 587 572 0.5; xdotool key --window "$win" ctrl+a; xdotool type --delay 50 "$1"
  click 933 636 0.5
}
answer_reminder() {
  wait_for reminder_shown 80 || { echo "no notes reminder"; [ -n "${VELLORA_KEEP_IMAGES:-}" ] && cp "$work/shot.png" /tmp/smoke-fail.png; exit 1; }
  click 783 441
}
click 540 419
drills="$work/home/Documents/Vellora/Drills"
# New objects land where the pitch's view is centred: each is dragged to a place of its own.
click 821 57                              # Players
click 929 230; drag 404 385 250 250       # player
click 929 230; drag 404 385 550 250       # another player
click 926 445; drag 404 385 250 160       # goalkeeper
click 821 57; click 832 193               # Formations
click 929 560                             # substitute, on the bench
click 832 193; click 829 91               # Equipment
click 884 162; drag 402 361 300 450       # ball
click 886 260; drag 402 360 480 470       # cone
click 829 91; click 815 125               # Tools
click 883 248; drag 200 560 350 520       # arrow, drawn with the pen
click 887 500                             # text box
click 462 423 0.7; click 462 423 0.7
xdotool key --window "$win" ctrl+a; xdotool type --delay 50 "Press high"
click 650 580; click 815 125              # done typing; Tools closed
click 748 652 2                           # the next view
click 659 652; click 653 362; click 300 300  # horizontal grass
click 582 652; drag 532 607 547 607; click 682 607 2  # zoom, accepted
# Save As: a name in the save dialog, then "No - Continue" on the notes reminder.
save_as "Rondo"
wait_for reminder_shown 80 || { echo "no notes reminder"; exit 1; }
[ ! -e "$drills/Rondo.drl" ] || { echo "saved before the reminder was answered"; exit 1; }
answer_reminder
saved() { [ -s "$drills/Rondo.drl" ]; }
wait_for saved 40 || { echo "Save As wrote no drill"; ls -R "$work/home"; exit 1; }
sleep 1
xdotool mousemove --window "$win" 1000 400; sleep 1
shot; convert "$work/shot.png" -crop 788x592+0+40 +repage "$work/before.png"
[ -n "${VELLORA_KEEP_IMAGES:-}" ] && cp "$work/shot.png" /tmp/smoke-drawn.png

# Wider window: the scene keeps its scale and is centred on the white stage, so the header moves right by half the
# extra width.
xdotool windowsize "$win" 1600 670
left=""; moved=""
letterboxed() {
  shot
  left=$(mean 0 5 200 30); moved=$(mean 262 5 200 30)
  awk -v l="$left" -v m="$moved" 'BEGIN { exit !(l > 0.95 && m < 0.5) }'
}
wait_for letterboxed 80 || {
  [ -n "${VELLORA_KEEP_IMAGES:-}" ] && cp "$work/shot.png" /tmp/smoke-wide.png
  echo "the scene is not letterboxed after a resize ($left, $moved)"; exit 1; }

# SDL turns SIGTERM into a quit request: without changes the program closes at once and cleanly.
stop_app() {
  kill -TERM "$app"
  status=0
  wait "$app" || status=$?
  app=""
  [ "$status" -eq 0 ] || { echo "vellora exited with $status"; cat "$work/app.log"; exit 1; }
}
stop_app

# Second start: the editor without the onboarding.
start_app
[ -n "$win" ] || { echo "window did not appear on the second start"; cat "$work/app.log"; exit 1; }
shown_editor() { shot; editor_shown; }
wait_for shown_editor 160 || { echo "no editor on the second start"; exit 1; }
sleep 2
if dialog_shown; then echo "the onboarding came back after it was accepted"; exit 1; fi

# Open finds the drill (the only one, chosen) and shows the pitch as it was left.
click 412 22 0.5
wait_for drill_listed 80 || { echo "the open dialog does not list the drill"; exit 1; }
click 166 190 0.5; click 933 636 3
xdotool mousemove --window "$win" 1000 400
# A difference of a pixel's width in the lines is allowed; an empty pitch differs by about 0.28. compare answers 1
# when the images differ at all.
difference=""
reopened() {
  shot; convert "$work/shot.png" -crop 788x592+0+40 +repage "$work/after.png"
  difference=$(compare -metric RMSE "$work/before.png" "$work/after.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/' || true)
  awk -v d="$difference" 'BEGIN { exit !(d < 0.08) }'
}
wait_for reopened 40 || { echo "the reopened drill looks different ($difference)"; exit 1; }
[ -n "${VELLORA_KEEP_IMAGES:-}" ] && cp "$work/shot.png" /tmp/smoke-reopened.png

# Save As under a second name writes the same bytes.
save_as "Rondo copy"
answer_reminder
copied() { [ -s "$drills/Rondo copy.drl" ]; }
wait_for copied 40 || { echo "the second Save As wrote nothing"; exit 1; }
sleep 1
cmp "$drills/Rondo.drl" "$drills/Rondo copy.drl" || { echo "the second name holds other bytes"; exit 1; }
stop_app
echo "window ok: onboarding, Next, Accept, stored, a drill drawn and saved past the reminder, letterboxed, no onboarding on the second start, reopened as shown, saved again byte for byte, clean exits"
