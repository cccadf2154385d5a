#!/usr/bin/env bash
# Builds the Debian package in a build folder of its own (make deb), with the
# flags Debian builds its packages with: dpkg-buildflags, every hardening
# feature on. The package and its -dbgsym package are left in that folder.
# Usage: build_deb.sh BUILD_DIR JOBS WERROR
set -euo pipefail

build=$1 jobs=$2 werror=${3:-OFF}
cd "$(dirname "$0")/.."

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flag() { dpkg-buildflags --get "$1"; }
# dpkg of Debian 12 knows no stack clash or control flow protection yet
# (later versions turn them on with hardening=+all); hardening-check
# looks for both.
extra=""
case $(dpkg-architecture -qDEB_HOST_ARCH) in
  amd64 | i386) extra="-fstack-clash-protection -fcf-protection" ;;
  arm64) extra="-fstack-clash-protection -mbranch-protection=standard" ;;
esac
# CMake reads no CPPFLAGS: they go with the compiler flags, as debhelper does.
cflags="$(flag CFLAGS) $(flag CPPFLAGS) $extra"
cxxflags="$(flag CXXFLAGS) $(flag CPPFLAGS) $extra"
ldflags=$(flag LDFLAGS)

# Given on each configure: a build folder made earlier keeps no old flags.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DZARVO_WERROR="$werror" \
  -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cxxflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build" -j "$jobs"
# One package in the build folder: an older version's is replaced.
rm -f "$build"/zarvo32_*.deb "$build"/zarvo32-dbgsym_*.ddeb
(cd "$build" && cpack -G DEB)
