#!/usr/bin/env bash
# Installs what is needed, builds, starts the local data server and runs
# Varnelo from a program folder of its own (build/run/), so the bar shows live
# prices without any outside server.
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's python3 first: the test servers use its packages.
export PATH=/usr/bin:$PATH
bash scripts/install-deps.sh
bash scripts/build.sh
port=${VARNELO_PORT:-8790}
folder=build/run
mkdir -p "$folder"
cp build/Varnelo build/varnelo-browser build/libvarnelo_sound.so build/libvarnelo_chart.so "$folder/"
[ -f build/Update ] && cp build/Update "$folder/"
# The delivered alarm database; an existing one keeps the user's alerts.
[ -f "$folder/Dazuvodi.mdb" ] || cp build/Dazuvodi.mdb "$folder/"
cp build/clock.wav "$folder/"
if [ ! -f "$folder/hosts.ini" ]; then
  printf '[Hosts]\r\nDataHost=127.0.0.1:%s\r\nWebHost=127.0.0.1:%s\r\nInfoHost=127.0.0.1:%s\r\nHomePage=http://127.0.0.1:%s/\r\n' \
    "$port" "$port" "$port" "$port" > "$folder/hosts.ini"
fi
python3 tests/server/dataserver.py --port "$port" --demo --log build/run/dataserver.log >/dev/null &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
sleep 0.5
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No desktop display found: running on a virtual one (Xvfb :99)." >&2
  Xvfb :99 -screen 0 1280x800x24 >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $server $xvfb 2>/dev/null || true' EXIT
  export DISPLAY=:99
  sleep 1
fi
# The browser windows refuse to start as root with their sandbox on.
[ "$(id -u)" = 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
"$folder/Varnelo"
