#!/usr/bin/env bash
# The pitch under real pointer input, in the window maximised by a window manager on a 1920 x 1080 screen: a curved
# arrow drawn as a straight stroke is bent by dragging its control dot, which lies on the line, and stays where it
# was drawn; the flat goal is dragged by its net, between the threads; the ring's tile adds a ring when its hole is
# clicked; players in the columns of a question over the pitch stay drawn. VELLORA_KEEP_IMAGES=1 keeps the
# screenshots in /tmp; VELLORA_DISPLAYS="91 92" picks the X displays to try; VELLORA_SCREEN=1280x800 another screen
# size. Exit 77 (skipped) when Xvfb, xdotool, ImageMagick or openbox is missing.
set -euo pipefail
source "$(dirname "$0")/lib/xvfb.bash"
exe=${1:?usage: pitch.sh path/to/vellora}
for tool in Xvfb xdotool import openbox; do command -v $tool >/dev/null || exit 77; done

work=$(mktemp -d)
screen=${VELLORA_SCREEN:-1920x1080}
xvfb=""
wm=""
app=""
cleanup() {
  [ -n "$app" ] && kill -KILL "$app" 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
start_xvfb "${screen}x24" "$work/xvfb.log" || exit 1
export DISPLAY=$display
HOME="$work" openbox >"$work/openbox.log" 2>&1 &
wm=$!
# A window mapped before the manager has taken the screen is never shown: wait for the manager's mark.
for _ in $(seq 300); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || { echo "openbox did not start"; cat "$work/openbox.log"; exit 1; }

# A library whose onboarding was accepted: the editor comes up bare.
mkdir -p "$work/home/Documents/Vellora"
echo '{"onboarding": true}' >"$work/home/Documents/Vellora/store.json"
HOME="$work/home" ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" SDL_VIDEODRIVER=x11 "$exe" >"$work/app.log" 2>&1 &
app=$!
win=""
for _ in $(seq 200); do
  win=$(xdotool search --name '^Vellora [0-9.]*$' 2>/dev/null | head -1 || true)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "window did not appear"; cat "$work/app.log"; exit 1; }

shot() { import -window "$win" "$work/shot.png"; }
keep() { [ -z "${VELLORA_KEEP_IMAGES:-}" ] || cp "$work/shot.png" "/tmp/smoke-pitch-$1.png"; }
# The scene is scaled into the window and centred: a scene point's place in the window.
W=0; H=0; S=1; OX=0; OY=0
measure() {
  read -r W H < <(xwininfo -id "$win" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
  S=$(awk -v w="$W" -v h="$H" 'BEGIN { s = w / 1080; if (h / 670 < s) s = h / 670; print s }')
  OX=$(awk -v w="$W" -v s="$S" 'BEGIN { print (w - 1080 * s) / 2 }')
  OY=$(awk -v h="$H" -v s="$S" 'BEGIN { print (h - 670 * s) / 2 }')
}
wx() { awk -v x="$1" -v s="$S" -v o="$OX" 'BEGIN { printf "%d", o + x * s + 0.5 }'; }
wy() { awk -v y="$1" -v s="$S" -v o="$OY" 'BEGIN { printf "%d", o + y * s + 0.5 }'; }
click() { xdotool mousemove --window "$win" "$(wx "$1")" "$(wy "$2")" click 1; sleep "${3:-0.7}"; }
drag() { # from x, y to x, y in six moves
  xdotool mousemove --window "$win" "$(wx "$1")" "$(wy "$2")" mousedown 1; sleep 0.2
  for i in 1 2 3 4 5 6; do
    xdotool mousemove --window "$win" "$(wx $(($1 + ($3 - $1) * i / 6)))" "$(wy $(($2 + ($4 - $2) * i / 6)))"
    sleep 0.08
  done
  sleep 0.2; xdotool mouseup 1; sleep 0.6
}
# The darkest grey, 0 to 1, of the last shot within a few scene pixels of a scene point.
darkest() {
  local r; r=$(awk -v s="$S" 'BEGIN { printf "%d", 4 * s + 0.5 }')
  convert "$work/shot.png" -crop "$((2 * r))x$((2 * r))+$(($(wx "$1") - r))+$(($(wy "$2") - r))" +repage \
    -colorspace gray -format '%[fx:minima]' info:
}
dark() { awk -v m="$(darkest "$1" "$2")" 'BEGIN { exit !(m < 0.2) }'; }

# The window manager maximises the window once the editor is up: the scene then fills the screen's height.
maximised() { measure; [ "$W" -eq "${screen%x*}" ] && [ "$H" -gt $((${screen#*x} - 40)) ]; }
for _ in $(seq 200); do maximised && break; sleep 0.1; done
maximised || { echo "the window was not maximised (${W}x$H)"; exit 1; }
editor_shown() { shot; awk -v m="$(convert "$work/shot.png" -crop 400x30+700+8 +repage -colorspace gray \
  -format '%[fx:mean]' info:)" 'BEGIN { exit !(m < 0.5) }'; }
for _ in $(seq 200); do editor_shown && break; sleep 0.1; done
editor_shown || { echo "no editor"; cat "$work/app.log"; exit 1; }
sleep 1

# Tools, the curved arrow, a straight stroke, a click that selects it.
click 815 125
click 886 297
drag 200 500 400 500
click 300 500
shot; keep curve-drawn
dark 260 500 || { echo "no straight curve drawn"; exit 1; }
# Its control dot lies halfway on the line; dragging it 40 down bends the curve through 20 down at its middle.
drag 300 500 300 540
shot; keep curve-bent
dark 300 520 || { echo "dragging the control dot did not bend the curve ($(darkest 300 520))"; exit 1; }
dark 203 500 || { echo "the curve left its start"; exit 1; }
! dark 250 540 || { echo "dragging the control dot moved the whole arrow"; exit 1; }

# The grey of the last shot at a scene point, 0 to 1.
grey() { convert "$work/shot.png" -crop "1x1+$(wx "$1")+$(wy "$2")" -format '%[fx:intensity]' info:; }
bright() { awk -v g="$(grey "$1" "$2")" 'BEGIN { exit !(g > 0.95) }'; }

# Equipment, the flat goal: it stands in the middle of the view, its left post the first white column of a row
# through its posts. A press on the grass seen through its net, between the threads, drags it down.
click 815 125
click 815 91
click 1006 540 1.5
shot; keep goal
post=""
for x in $(seq 180 320); do bright "$x" 330 && { post=$x; break; }; done
[ -n "$post" ] || { echo "no goal post found"; exit 1; }
net=""
for x in $(seq $((post + 60)) $((post + 120))); do
  awk -v g="$(grey "$x" 300)" 'BEGIN { exit !(g < 0.75) }' && { net=$x; break; }
done
[ -n "$net" ] || { echo "no grass seen through the net"; exit 1; }
! bright "$post" 400 || { echo "something white below the goal"; exit 1; }
drag "$net" 300 "$net" 360
shot; keep goal-dragged
bright "$post" 400 || { echo "a press on the net did not take the goal ($(grey "$post" 400))"; exit 1; }

# The ring's tile: a click in the middle of the ring it shows, its hole, adds a ring to the pitch.
yellow() { # pixels near the colour $5 in the scene box x, y, w, h of the last shot
  convert "$work/shot.png" -crop "$(awk -v w="$3" -v s="$S" 'BEGIN { printf "%d", w * s }')x$(awk -v h="$4" -v s="$S" \
    'BEGIN { printf "%d", h * s }')+$(wx "$1")+$(wy "$2")" +repage -fuzz 25% -fill black +opaque "$5" -fill white \
    +opaque black -format '%[fx:mean * w * h]' info:
}
box=$(convert "$work/shot.png" -crop "$(awk -v s="$S" 'BEGIN { printf "%d", 90 * s }')x$(awk -v s="$S" \
  'BEGIN { printf "%d", 90 * s }')+$(wx 985)+$(wy 420)" +repage -fuzz 20% -fill black +opaque '#ffd600' -trim \
  -format '%w %h %X %Y' info:)
read -r bw bh bx by <<<"${box//+/}"
cx=$(awk -v x="$bx" -v w="$bw" -v s="$S" 'BEGIN { printf "%d", 985 + (x + w / 2) / s }')
cy=$(awk -v y="$by" -v h="$bh" -v s="$S" 'BEGIN { printf "%d", 420 + (y + h / 2) / s }')
before=$(yellow 60 50 700 550 '#ffff00')
click "$cx" "$cy" 1.5
shot; keep ring
after=$(yellow 60 50 700 550 '#ffff00')
awk -v a="$after" -v b="$before" 'BEGIN { exit !(a > b + 20) }' || { echo "a click in the ring's hole added no ring ($before, $after)"; exit 1; }

# Players in the columns of the question a New with changes asks, above and below it: the question covers
# neither, so both stay drawn while it is open (dimmed), and Cancel leaves them as they were.
shirts() { # pixels of the players' (dimmed) blue shirts in the scene box x, y, w, h of the last shot
  convert "$work/shot.png" -crop "$(awk -v w="$3" -v s="$S" 'BEGIN { printf "%d", w * s }')x$(awk -v h="$4" -v s="$S" \
    'BEGIN { printf "%d", h * s }')+$(wx "$1")+$(wy "$2")" +repage -fx '(b > 0.35 && r < 0.15 && g < 0.15) ? 1 : 0' \
    -format '%[fx:mean * w * h]' info:
}
click 815 51 1.5
for at in "330 120" "450 120" "500 545"; do
  click 929 230 1
  drag 407 390 ${at% *} ${at#* }
done
shot; keep players
boxes=("310 95 40 70" "430 95 40 70" "480 520 40 70")
before=()
for b in "${boxes[@]}"; do
  n=$(shirts $b)
  awk -v n="$n" 'BEGIN { exit !(n > 20) }' || { echo "no player drawn at $b ($n)"; exit 1; }
  before+=("$n")
done
click 342 20 1.5
shot; keep question
awk -v m="$(convert "$work/shot.png" -crop 1x1+$(wx 540)+$(wy 300) -format '%[fx:intensity]' info:)" \
  'BEGIN { exit !(m > 0.9) }' || { echo "no question over the pitch"; exit 1; }
for i in 0 1 2; do
  n=$(shirts ${boxes[$i]})
  awk -v n="$n" -v b="${before[$i]}" 'BEGIN { exit !(n > b / 2) }' ||
    { echo "a player beside the question vanished (${boxes[$i]}: ${before[$i]} before, $n)"; exit 1; }
done
click 629 442 1.5

kill -KILL "$app"; wait "$app" 2>/dev/null || true; app=""
echo "pitch ok: a straight curved arrow bent by its control dot, the goal dragged by its net, a ring added by its hole, players beside a question stay drawn"
