#!/usr/bin/env bash
# Signs an update for the updater, with the openssl command-line tool.
#
#   sign-update.sh keygen KEYFILE
#       Makes a new Ed25519 key pair: the private key goes to KEYFILE (mode
#       0600; keep it away from the repository and the server) and the public
#       key is printed as base64, the form that the build's VARNELO_UPDATE_KEY
#       cache value and UpdateKey in hosts.ini take.
#   sign-update.sh pubkey KEYFILE
#       Prints the public key of KEYFILE again.
#   sign-update.sh sign KEYFILE FOLDER
#       FOLDER is what the FTP account's login folder will hold: update.ini
#       and the listed files. Writes Sha256=<hex> into every file entry of
#       update.ini (from FOLDER/<DirName>/<FileName>) and then the signature of
#       the list's exact bytes to FOLDER/update.ini.sig.
set -euo pipefail

usage() { sed -n '2,16p' "$0" >&2; exit 2; }
[ $# -ge 2 ] || usage

pubkey() {
  # The DER form of an Ed25519 public key ends in its 32 raw bytes.
  openssl pkey -in "$1" -pubout -outform DER | tail -c 32 | base64 -w0
  echo
}

case $1 in
keygen)
  [ ! -e "$2" ] || { echo "sign-update.sh: $2 exists" >&2; exit 1; }
  (umask 077 && openssl genpkey -algorithm ed25519 -out "$2")
  pubkey "$2"
  ;;
pubkey)
  pubkey "$2"
  ;;
sign)
  [ $# -eq 3 ] || usage
  key=$2 folder=$3 list=$3/update.ini
  [ -f "$list" ] || { echo "sign-update.sh: no $list" >&2; exit 1; }
  tmp=$(mktemp "$folder/.update.ini.XXXXXX")
  trap 'rm -f "$tmp"' EXIT
  # Section by section: drop old Sha256 lines, add the file's hash to every
  # entry of Type 1. Lines keep their CR LF ends.
  awk -v root="$folder" '
    function flush(   i, path, cmd, hash) {
      if (n == 0) return
      last = n
      while (last > 1 && lines[last] ~ /^[ \t]*$/) last--
      for (i = 1; i <= last; i++) printf "%s\r\n", lines[i]
      if (type == "1") {
        path = dir; gsub(/\\/, "/", path)
        if (path ~ /^\// || path ~ /:/ || ("/" path "/") ~ /\/\.\.\// || file ~ /[\/\\:]/ || file == ".." || file == "") {
          # The updater lists no such entry: nothing to hash.
          print "sign-update.sh: skipped, leads outside: " dir " " file > "/dev/stderr"
        } else if (system("test -f \"" root "/" path "/" file "\"") != 0) {
          print "sign-update.sh: missing " root "/" path "/" file > "/dev/stderr"; failed = 1
        } else {
          path = root "/" path "/" file
          cmd = "sha256sum \"" path "\""
          cmd | getline hash; close(cmd)
          split(hash, parts, " ")
          printf "Sha256=%s\r\n", parts[1]
        }
      }
      for (i = last + 1; i <= n; i++) printf "%s\r\n", lines[i]
      n = 0; type = ""; dir = ""; file = ""
    }
    { sub(/\r$/, "") }
    /^[ \t]*\[/ { flush() }
    {
      key = tolower($0); sub(/=.*/, "", key); gsub(/[ \t]/, "", key)
      value = $0; sub(/^[^=]*=/, "", value)
      if (key == "sha256") next
      if (key == "type") type = value
      if (key == "dirname") dir = value
      if (key == "filename") file = value
      lines[++n] = $0
    }
    END { flush(); exit failed }
  ' "$list" > "$tmp"
  chmod 0644 "$tmp"
  mv "$tmp" "$list"
  openssl pkeyutl -sign -inkey "$key" -rawin -in "$list" -out "$folder/update.ini.sig"
  ;;
*)
  usage
  ;;
esac
