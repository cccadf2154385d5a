#!/usr/bin/env bash
# Throughput of the ace archiver against rar's store method on the same data, in one run.
#   bench/bench_ace.sh [BUILD_DIR] [MEGABYTES]
# Both write floppy volumes (1.44 MB) into a temporary folder; the data is read once
# beforehand so that both find it in the page cache.
set -euo pipefail

build_dir=${1:-build}
megabytes=${2:-200}
ace_program="$build_dir/program/ace"
[ -x "$ace_program" ] || { echo "no ace program in $build_dir/program (build first)" >&2; exit 1; }
command -v rar >/dev/null || { echo "rar is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src/sub" "$work/ace" "$work/rar"

# Mostly large files, some small ones, as a game or CD release would be.
files=$((megabytes / 10))
for i in $(seq 1 "$files"); do head -c 10000000 /dev/urandom > "$work/src/big$i.bin"; done
for i in $(seq 1 200); do head -c 5000 /dev/urandom > "$work/src/sub/small$i.dat"; done
total=$(du -sb "$work/src" | cut -f1)
cat "$work/src"/big*.bin "$work/src/sub"/* > /dev/null

seconds() { local start end; start=$(date +%s.%N); "$@" > /dev/null; end=$(date +%s.%N); echo "$end - $start" | bc -l; }

ace_time=$(seconds "$ace_program" a -r -y -v1440 -m0 "$work/ace/demo.ace" "$work/src")
rar_time=$(seconds rar a -r -v1440000b -m0 -y "$work/rar/demo.rar" "$work/src")

mb() { echo "scale=1; $total / 1000000 / $1" | bc -l; }
printf 'data: %d bytes in %d files\n' "$total" "$((files + 200))"
printf 'ace -m0: %6.2f s  %7s MB/s  (%d volumes)\n' "$ace_time" "$(mb "$ace_time")" "$(ls "$work/ace" | wc -l)"
printf 'rar -m0: %6.2f s  %7s MB/s  (%d volumes)\n' "$rar_time" "$(mb "$rar_time")" "$(ls "$work/rar" | wc -l)"
