# A virtual desktop as a user has one: an Xvfb screen of 1280x1024 with the openbox window
# manager on it, so focus, activation, placement and painting are what a user sees.
# Sourced by scripts/test, scripts/demo and scripts/desktop.
#   desktop_start DIR   starts both (their logs go into DIR), exports DISPLAY; fails when
#                       either does not come up
#   desktop_stop        ends both
desktop_xvfb_pid=""
desktop_wm_pid=""

# desktop_wait TEST FILE PID: up to 10 s until [ TEST FILE ] holds, or PID has ended.
desktop_wait() {
  local n
  for n in $(seq 100); do
    [ "$1" "$2" ] && return 0
    kill -0 "$3" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

desktop_start() {
  local dir=$1
  rm -f "$dir/display" "$dir/wm-ready"
  # Xvfb picks a free display number and writes it to descriptor 3.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
  desktop_xvfb_pid=$!
  desktop_wait -s "$dir/display" "$desktop_xvfb_pid"
  if [ ! -s "$dir/display" ]; then
    cat "$dir/xvfb.log" >&2
    echo "desktop: Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$(head -n1 "$dir/display")"
  unset WAYLAND_DISPLAY

  # Debian's openbox with its own default configuration; it runs the start-up command once it
  # manages the screen, so nothing is shown before a window manager is there to place it.
  openbox --sm-disable --startup "touch '$dir/wm-ready'" >"$dir/openbox.log" 2>&1 &
  desktop_wm_pid=$!
  desktop_wait -e "$dir/wm-ready" "$desktop_wm_pid"
  if [ ! -e "$dir/wm-ready" ]; then
    cat "$dir/openbox.log" >&2
    echo "desktop: the window manager (openbox) did not start" >&2
    desktop_stop
    return 1
  fi
}

desktop_stop() {
  local pid
  for pid in "$desktop_wm_pid" "$desktop_xvfb_pid"; do
    [ -n "$pid" ] || continue
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  desktop_wm_pid=""
  desktop_xvfb_pid=""
}
