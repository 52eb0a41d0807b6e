#!/usr/bin/env bash
# Shows the Open and Save dialogs in a real window under Xvfb (grid, tree list, a search, the export drop-down, the
# overwrite question), takes a screenshot of each and checks the dialog's frame and that each scene changed the
# picture. VELLORA_KEEP_IMAGES=1 keeps the screenshots in /tmp. Exit 77 (skipped) when Xvfb is missing.
set -euo pipefail
source "$(dirname "$0")/lib/xvfb.bash"
exe=${1:?usage: filedialog.sh path/to/vellora}
demo="$(dirname "$exe")/tests/filedialog_smoke"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null || exit 77
[ -x "$demo" ] || { echo "no $demo"; exit 1; }

work=$(mktemp -d)
xvfb=""
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
start_xvfb "1280x800x24" "$work/xvfb.log" || exit 1
export DISPLAY=$display

mkdir -p "$work/home" "$work/hand"
HOME="$work/home" ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" SDL_VIDEODRIVER=x11 "$demo" "$work/hand" >"$work/app.log" 2>&1 &
app=$!
win=""
# The title is "Vellora" until the application names its version in it.
for _ in $(seq 200); do
  win=$(xdotool search --name '^Vellora( [0-9.]*)?$' 2>/dev/null | head -1 || true)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "window did not appear"; cat "$work/app.log"; exit 1; }

# The 900 x 640 dialog is centred in the 1080 x 670 scene: its grey header at y 15 to 44, its dark footer above 655.
grey() { convert "$work/s$1.png" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }
names=(open_grid open_list search export save overwrite)
for i in 0 1 2 3 4 5; do
  for _ in $(seq 300); do [ -e "$work/hand/shown-$i" ] && break; sleep 0.1; done
  [ -e "$work/hand/shown-$i" ] || { echo "scene $i not shown"; cat "$work/app.log"; exit 1; }
  sleep 0.3
  import -window "$win" "$work/s$i.png"
  [ -n "${VELLORA_KEEP_IMAGES:-}" ] && cp "$work/s$i.png" "/tmp/smoke-filedialog-${names[$i]}.png"
  if [ "$i" -lt 5 ]; then
    [ "$(grey $i 300 30)" = "717171" ] || { echo "scene $i: no dialog header ($(grey $i 300 30))"; exit 1; }
  else
    # The 500 x 300 question in the middle: its header at y 185 to 214, over the dimmed dialog.
    [ "$(grey $i 400 195)" = "717171" ] || { echo "no overwrite question ($(grey $i 400 195))"; exit 1; }
  fi
  if [ "$i" -gt 0 ]; then
    diff=$(compare -metric AE "$work/s$((i-1)).png" "$work/s$i.png" null: 2>&1 || true)
    [ "${diff%% *}" != "0" ] || { echo "scene $i did not change the window"; exit 1; }
  fi
  touch "$work/hand/next"
done
status=0
wait "$app" || status=$?
app=""
[ "$status" -eq 0 ] || { echo "the program exited with $status"; cat "$work/app.log"; exit 1; }
echo "file dialogs ok: grid, list, search, export drop-down, save, overwrite question"
