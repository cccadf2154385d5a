#!/usr/bin/env bash
# Checks the packages make deb left in BUILD_DIR as a distribution would:
# lintian -I --pedantic on the package and its -dbgsym package (any error
# or warning fails; the information tags left are overridden in
# packaging/deb/lintian-overrides), and hardening-check on both executables.
# Usage: check_deb.sh BUILD_DIR
set -euo pipefail

build=$1
shopt -s nullglob
debs=("$build"/zarvo32_*.deb)
dbgsyms=("$build"/zarvo32-dbgsym_*.ddeb)
shopt -u nullglob
[ ${#debs[@]} -eq 1 ] && [ ${#dbgsyms[@]} -eq 1 ] || { echo "check_deb: run make deb first" >&2; exit 1; }

status=0
# Both at once: lintian then sees the -dbgsym package's documentation link
# lead to the package of the same source.
echo "== lintian -I --pedantic $(basename "${debs[0]}") $(basename "${dbgsyms[0]}")"
out=$(lintian -I --pedantic "${debs[0]}" "${dbgsyms[0]}" 2>&1 | grep -v 'running with root privileges' || true)
[ -z "$out" ] || echo "$out"
if grep -qE '^[EW]: ' <<<"$out"; then
  status=1
fi

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "${debs[0]}" "$root"
# The linker marks an executable for control flow protection only when
# every object in it is marked; the C library's start files of Debian 12
# are not, so no executable built there can be (ls and cmake are not).
options=()
start=$(gcc -print-file-name=Scrt1.o)
if ! readelf -n "$start" | grep -q 'x86 feature: IBT, SHSTK'; then
  echo "(control flow protection not required: $start is not marked for it)"
  options+=(--nocfprotection)
fi
echo "== hardening-check ${options[*]}"
hardening-check "${options[@]}" "$root/usr/lib/zarvo32/zarvo32" "$root/usr/lib/zarvo32/ace" || status=1
exit $status
