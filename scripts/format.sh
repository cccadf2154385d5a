#!/usr/bin/env bash
# Formats the tracked C++ files of src/, tools/, tests/ and bench/ with the
# tree's .clang-format.
#   scripts/format.sh          rewrites the files in place
#   scripts/format.sh --check  changes nothing; lists the files that differ
#                              and exits 1 when there is one
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
case "${1:-}" in
  "") ;;
  --check) check=true ;;
  *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac

CLANG_FORMAT=${CLANG_FORMAT:-$(command -v clang-format-14 || command -v clang-format || true)}
if [ -z "$CLANG_FORMAT" ]; then
  echo "format.sh: clang-format is not installed (scripts/setup.sh installs it)" >&2
  exit 2
fi

mapfile -d '' files < <(git ls-files -z -- 'src/*.cpp' 'src/*.h' 'tools/*.cpp' 'tools/*.h' \
                                          'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h')
[ ${#files[@]} -eq 0 ] && exit 0

if ! $check; then
  printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 16 "$CLANG_FORMAT" -i --style=file
  exit 0
fi

# One clang-format a file, in parallel; the names of the files that differ.
differ=$(printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -I{} \
  sh -c '"$1" --style=file "$2" | cmp -s - "$2" || echo "$2"' sh "$CLANG_FORMAT" {} | sort)
if [ -n "$differ" ]; then
  echo "$differ"
  echo "format.sh: $(echo "$differ" | wc -l) files differ from .clang-format; run scripts/format.sh" >&2
  exit 1
fi
