# Sourced by the scripts that run the program on a virtual X display:
#   start_desktop WIDTHxHEIGHT
# needs $work (a scratch folder) and adds the process ids it starts to the
# array pids. Afterwards DISPLAY names the new display, $port the data
# server's port, and XDG_RUNTIME_DIR / XDG_CONFIG_HOME point into $work.
# A virtual X server of the given WIDTHxHEIGHT; sets DISPLAY. Xvfb picks a
# free display itself; one that dies at start (two servers racing for one
# display under load) is started again.
start_xvfb() {
  local attempt waited xpid
  for attempt in 1 2 3 4 5; do
    : >"$work/display"
    Xvfb -displayfd 5 -screen 0 "$1x24" 5>"$work/display" >/dev/null 2>&1 &
    xpid=$!
    for waited in $(seq 600); do
      if [ -s "$work/display" ]; then
        pids+=($xpid)
        export DISPLAY=:$(head -n1 "$work/display")
        return 0
      fi
      kill -0 "$xpid" 2>/dev/null || break
      sleep 0.05
    done
    kill "$xpid" 2>/dev/null || true
  done
  echo "Xvfb did not start" >&2
  return 1
}

start_desktop() {
  local here
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  start_xvfb "$1" || return 1
  local python=/usr/bin/python3
  [ -x "$python" ] || python=python3
  "$python" "$here/tests/server/dataserver.py" --port 0 > "$work/server.out" &
  local server=$! waited
  pids+=($server)
  for waited in $(seq 600); do
    grep -q '^PORT ' "$work/server.out" && break
    if ! kill -0 "$server" 2>/dev/null || [ "$waited" = 600 ]; then
      echo "the data server did not start" >&2
      return 1
    fi
    sleep 0.05
  done
  export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  port=$(sed -n 's/^PORT //p' "$work/server.out" | head -n1)
}

# A window manager (openbox) on the display, and a tray host (trayer) at the
# bottom right; start_tray sets trayer_pid. An openbox that ends before it has
# taken the display (a busy machine) is started again.
start_window_manager() {
  local attempt waited wm
  for attempt in 1 2 3; do
    openbox --sm-disable >/dev/null 2>&1 &
    wm=$!
    pids+=($wm)
    for waited in $(seq 600); do
      [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *'window id'* ]] && return 0
      kill -0 "$wm" 2>/dev/null || break
      sleep 0.05
    done
    kill "$wm" 2>/dev/null || true
  done
  echo "the window manager did not start" >&2
  return 1
}
start_tray() {
  trayer --edge bottom --align right --widthtype pixel --width 120 --heighttype pixel --height 28 \
    --SetDockType true --expand true >/dev/null 2>&1 &
  trayer_pid=$!
  pids+=($trayer_pid)
}
