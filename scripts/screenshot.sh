#!/usr/bin/env bash
# Builds the program and writes a picture of each page of the main window
# to BUILD/screenshots (BUILD defaults to build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target shell_screenshots -j "$(nproc)" >/dev/null
out="$build/screenshots"
mkdir -p "$out"
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/tests/screenshots/shell_screenshots" "$out"
