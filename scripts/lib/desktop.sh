# Sourced by the scripts that run the program on a virtual X display:
#   start_desktop WIDTHxHEIGHT
# needs $work (a scratch folder) and adds the process ids it starts to the
# array pids. Afterwards DISPLAY names the new display, $port the data
# server's port, and XDG_RUNTIME_DIR / XDG_CONFIG_HOME point into $work.
start_desktop() {
  local here
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  Xvfb -displayfd 5 -screen 0 "$1x24" 5>"$work/display" >/dev/null 2>&1 &
  pids+=($!)
  local python=/usr/bin/python3
  [ -x "$python" ] || python=python3
  "$python" "$here/tests/server/dataserver.py" --port 0 > "$work/server.out" &
  pids+=($!)
  until [ -s "$work/display" ] && grep -q '^PORT ' "$work/server.out"; do sleep 0.05; done
  export DISPLAY=:$(head -n1 "$work/display")
  export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  port=$(sed -n 's/^PORT //p' "$work/server.out" | head -n1)
}
