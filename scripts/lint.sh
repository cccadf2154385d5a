#!/usr/bin/env bash
# Runs clang-tidy with the tree's .clang-tidy on the project's own sources
# (src/, tools/, tests/, bench/) of a build folder's compile database, one
# file a core. Exits 1 when a check finds something.
#   scripts/lint.sh [BUILD]                 every source file
#   scripts/lint.sh --changed REV [BUILD]   only the sources changed since the
#                                           merge base with REV, and those that
#                                           include a changed header
# BUILD defaults to build; make lint builds it first.
set -euo pipefail
cd "$(dirname "$0")/.."

changedSince=""
if [ "${1:-}" = "--changed" ]; then
  [ $# -ge 2 ] || { echo "usage: scripts/lint.sh [--changed REV] [BUILD]" >&2; exit 2; }
  changedSince=$2
  shift 2
fi
build=${1:-build}

if [ ! -f "$build/compile_commands.json" ]; then
  echo "lint.sh: $build/compile_commands.json is missing: run make build first" >&2
  exit 2
fi
RUN_CLANG_TIDY=${RUN_CLANG_TIDY:-$(command -v run-clang-tidy-14 || command -v run-clang-tidy || true)}
if [ -z "$RUN_CLANG_TIDY" ]; then
  echo "lint.sh: run-clang-tidy is not installed (scripts/setup.sh installs clang-tidy)" >&2
  exit 2
fi

# The compile database names files by absolute path; moc's and rcc's
# generated sources in the build folder are left out.
root=$(pwd -P)
pattern="^$root/(src|tools|tests|bench)/"

if [ -n "$changedSince" ]; then
  base=$(git merge-base "$changedSince" HEAD)
  mapfile -t changed < <(git diff --name-only --diff-filter=d "$base" -- 'src' 'tools' 'tests' 'bench' |
                         grep -E '\.(cpp|h)$' || true)
  sources=()
  for f in "${changed[@]}"; do
    case "$f" in
      *.cpp) sources+=("$f") ;;
      # Headers are included as "layer/Name.h" from src/ or by their own
      # name beside the file.
      *.h) mapfile -t -O "${#sources[@]}" sources < <(git grep -lE "#include \"(${f#src/}|$(basename "$f"))\"" -- '*.cpp' || true) ;;
    esac
  done
  if [ ${#sources[@]} -eq 0 ]; then
    echo "lint.sh: no C++ source changed since $changedSince"
    exit 0
  fi
  pattern="^$root/($(printf '%s\n' "${sources[@]}" | sort -u | sed 's/[.+]/\\&/g' | paste -sd '|'))\$"
fi

# A build made with WERROR passes -Werror on: clang's own warnings, which
# are not the checks, stay warnings. run-clang-tidy colours its output and
# counts the warnings of system headers: both are dropped.
"$RUN_CLANG_TIDY" -quiet -p "$build" -j "${JOBS:-$(nproc)}" -extra-arg=-Wno-error "$pattern" 2>&1 |
  sed -u -e 's/\x1b\[[0-9;]*m//g' -e '/^[0-9]\+ warnings\? \(and [0-9]\+ errors\? \)\?generated\.$/d'
