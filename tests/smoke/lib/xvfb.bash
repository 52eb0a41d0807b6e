# Sourced by the smoke tests. start_xvfb SCREEN LOG starts Xvfb with that screen ("1280x800x24") and sets `display`
# and `xvfb` (its pid) once it answers; false when it does not come up. The server takes a free display itself
# (-displayfd): two tests that looked for a free display at the same moment would otherwise both start on it, and
# the one whose server lost would drive the other's screen. VELLORA_DISPLAYS="91 92" names the displays to try.
# -noreset: by default the server resets when its last client leaves (the xdpyinfo below, then each xprop of a wait)
# and drops a client that connected meanwhile before its set-up was answered, so the window manager or the program
# started right after would fail to open the display now and then.
start_xvfb() {
  local screen=$1 log=$2 n number
  display=""
  xvfb=""
  if [ -n "${VELLORA_DISPLAYS:-}" ]; then
    for n in $VELLORA_DISPLAYS; do
      if [ ! -e /tmp/.X11-unix/X$n ] && [ ! -e /tmp/.X$n-lock ]; then display=:$n; break; fi
    done
    [ -n "$display" ] || { echo "no free X display"; return 1; }
    Xvfb "$display" -screen 0 "$screen" -nolisten tcp -noreset >"$log" 2>&1 &
    xvfb=$!
  else
    number=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$number" >"$log" 2>&1 &
    xvfb=$!
    # A loaded machine may take several seconds to bring the server up.
    for _ in $(seq 300); do
      [ -s "$number" ] && break
      kill -0 "$xvfb" 2>/dev/null || break
      sleep 0.1
    done
    [ -s "$number" ] && display=:$(head -n 1 "$number")
    rm -f "$number"
    [ -n "$display" ] || { echo "Xvfb did not start"; cat "$log"; return 1; }
  fi
  for _ in $(seq 300); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "Xvfb did not start"
  cat "$log"
  return 1
}
