#!/usr/bin/env bash
# The updater as its user meets it, on a real X server (Xvfb, openbox): a
# program folder with a running Varnelo, the FTP server offering a signed
# newer version (new builds of both programs and nested files), and the
# wizard driven from the keyboard: Alt+S, Alt+N, Alt+F.
# Usage: update_x11.sh BUILD_DIR [SCREENSHOT_DIR]
set -euo pipefail
build=$1
shots=${2:-}
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
pids=()
cleanup() { kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# Waits up to 20 s for a condition.
until_true() {
  for _ in $(seq 400); do eval "$1" && return 0; sleep 0.05; done
  fail "$2"
}
# The first visible window of that name (xdotool gives up on a window that
# goes away while it looks, so it is asked again).
find_window() {
  local id
  for _ in $(seq 400); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  fail "no window '$1'"
}
shot() { [ -z "$shots" ] || import -window root "$shots/$1.png"; }
# Presses a key in the wizard until a condition holds (a key that arrives
# while the wizard is still busy is ignored by it), up to 30 s.
press_until() {
  for _ in $(seq 60); do
    xdotool windowactivate --sync "$wiz" key "$1" 2>/dev/null || true
    for _ in $(seq 10); do eval "$2" && return 0; sleep 0.05; done
  done
  cat "$work/update.out" >&2 || true
  fail "$3"
}

source "$here/scripts/lib/desktop.sh"
start_desktop 1024x768
start_window_manager

# The server's update, signed with a key made for this run.
key=$(bash "$here/scripts/sign-update.sh" keygen "$work/key.pem")
ftp=$work/ftp
mkdir -p "$ftp/data/one/two"
{ cat "$build/Varnelo"; printf '\n#new build\n'; } > "$ftp/Varnelo"
{ cat "$build/Update"; printf '\n#new build\n'; } > "$ftp/Update"
printf 'nested file\n' > "$ftp/data/one/two/notes.txt"
printf 'replaced\n' > "$ftp/data/keep.txt"
printf '[BaseInfo]\r\nupdate.ini=1.7\r\n[0]\r\nType=1\r\nDirName=.\\\r\nFileName=Varnelo\r\nVersion=1.7\r\n[1]\r\nType=1\r\nDirName=.\\\r\nFileName=Update\r\nVersion=1.7\r\n[2]\r\nType=0\r\nDirName=data\\one\r\n[3]\r\nType=1\r\nDirName=data\\one\\two\r\nFileName=notes.txt\r\nVersion=1.7\r\n[4]\r\nType=1\r\nDirName=data\r\nFileName=keep.txt\r\nVersion=1.7\r\n' > "$ftp/update.ini"
bash "$here/scripts/sign-update.sh" sign "$work/key.pem" "$ftp"
/usr/bin/python3 "$here/tests/updater/ftpserver.py" --root "$ftp" --user fetcher --password 'pw-for-test' \
  > "$work/ftp.out" &
pids+=($!)
until_true "grep -q '^PORT ' '$work/ftp.out'" "FTP server did not start"
ftpport=$(sed -n 's/^PORT //p' "$work/ftp.out")

# The installed version: both programs, a data file kept at mode 0600.
prog=$work/prog
mkdir -p "$prog/data"
cp "$build/Varnelo" "$build/Update" "$prog/"
printf 'old\n' > "$prog/data/keep.txt"
chmod 0600 "$prog/data/keep.txt"
printf '[Hosts]\r\nDataHost=127.0.0.1:%s\r\nFtpHost=127.0.0.1:%s\r\nFtpUser=fetcher\r\nFtpPassword=pw-for-test\r\nUpdateKey=%s\r\n' \
  "$port" "$ftpport" "$key" > "$prog/hosts.ini"
printf '[PersonSet]\r\ntrayicon=0\r\n' > "$prog/OptionSet.ini"

# Varnelo runs, current.
"$prog/Varnelo" >/dev/null 2>&1 &
old=$!
pids+=($old)
find_window '^Varnelo$' >/dev/null
until_true "grep -q 'update.ini=1.6' '$prog/update.ini'" "Varnelo wrote no update.ini"

# The updater, as from Varnelo's menu.
"$prog/Update" >"$work/update.out" 2>&1 &
upd=$!
pids+=($upd)
wiz=$(find_window '^Varnelo 在线升级$')
xdotool windowactivate --sync "$wiz" 2>/dev/null || true
shot wizard-ready
press_until alt+s "[ -s '$prog/update/update.ini.sig' ]" "no list fetched"
sleep 0.5
shot wizard-list
press_until alt+n "cmp -s '$prog/update.ini' '$ftp/update.ini'" "the list was not installed"
sleep 0.5
shot wizard-finished
for f in Varnelo Update data/one/two/notes.txt data/keep.txt; do
  cmp -s "$prog/$f" "$ftp/$f" || fail "$f differs from the server's"
done
[ "$(stat -c %a "$prog/Varnelo")" = 755 ] || fail "Varnelo mode $(stat -c %a "$prog/Varnelo")"
[ "$(stat -c %a "$prog/Update")" = 755 ] || fail "Update mode"
[ "$(stat -c %a "$prog/data/keep.txt")" = 600 ] || fail "keep.txt mode not kept"
kill -0 "$old" 2>/dev/null && ! grep -q Z "/proc/$old/stat" 2>/dev/null && fail "the old Varnelo still runs"
grep -q 'FtpPassword=DP1:' "$prog/hosts.ini" || fail "password not stored protected"

# Finish: the updater ends, the new Varnelo is told of a newer version and
# skips it once.
curl -s "http://127.0.0.1:$port/_control?version=7" >/dev/null
press_until alt+f "! kill -0 $upd 2>/dev/null || grep -q Z /proc/$upd/stat" "Update did not end"
find_window '^Varnelo$' >/dev/null
newpid=$(pgrep -f "^$prog/Varnelo" | head -n1)
[ -n "$newpid" ] || fail "no new Varnelo process"
pids+=($newpid)
until_true "grep -q 'qidong=0' '$prog/OptionSet.ini'" "the skip-once flag was not used"
until_true "curl -s 'http://127.0.0.1:$port/_log' | grep -q '/Count/'" "the new Varnelo did not go on"
sleep 0.3
shot varnelo-after
echo "update_x11: 1 passed, 0 failed"
