#!/usr/bin/env bash
# Redraws every picture in resources/ with the artwork generator (resources/artgen).
#   scripts/make-artwork.sh                 build artgen in build-art/ and rewrite resources/
#   scripts/make-artwork.sh --preview DIR   also write enlarged contact sheets into DIR
# The output is deterministic: running it again on the same machine writes the same bytes.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-art"
preview=()
if [ "${1:-}" = "--preview" ]; then
  [ -n "${2:-}" ] || { echo "usage: $0 [--preview DIR]" >&2; exit 2; }
  preview=(--preview "$2")
fi

# Prefer the project's own build; fall back to the generator alone when the project does not
# configure (the generator needs nothing but Qt Gui).
mkdir -p "$build"
if cmake -S "$root" -B "$build" -G Ninja >"$build/configure.log" 2>&1; then
  ninja -C "$build" artgen
  artgen="$build/resources/artgen/artgen"
else
  echo "note: the project does not configure (see $build/configure.log); building artgen on its own" >&2
  cmake -S "$root/resources/artgen" -B "$build/artgen-only" -G Ninja >/dev/null
  ninja -C "$build/artgen-only" artgen
  artgen="$build/artgen-only/artgen"
fi

list="$(mktemp)"
trap 'rm -f "$list"' EXIT
QT_QPA_PLATFORM=offscreen "$artgen" "$root/resources" "${preview[@]}" | tee "$list"

# Every picture written must be compiled in: check it against VARNELO_IMAGES.
missing=0
while read -r file; do
  case "$file" in
    custom/*|bitmap/*|app/*|design/*)
      grep -qx "  $file" "$root/resources/CMakeLists.txt" || { echo "not in VARNELO_IMAGES: $file" >&2; missing=1; } ;;
  esac
done <"$list"
exit $missing
