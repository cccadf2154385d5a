#!/usr/bin/env bash
# Builds the Debian package from the build folder (into a temporary folder),
# checks what it holds and says, unpacks it into temporary roots and runs an
# unattended job from there as an ordinary user with a home of its own:
#   1. the package: /opt/zarvo32 with its marker, /usr/bin/zarvo32, the
#      desktop entry, icon and script type, the manual page, the copyright
#      file, the changelog and lintian's overrides; Depends from the build
#      plus the Qt packages loaded at run time, the desktop's openers
#      (xdg-utils, libglib2.0-bin) and the preview's font
#      (fonts-dejavu-core), each once; Recommends unace, Suggests rar
#      (non-free); no maintainer scripts;
#   2. the program folder read-only, run by an unprivileged user (uid 65534
#      when the test runs as root): the release is made, the settings file
#      is in the user's data folder and a second start reads it back there,
#      and the program folder is byte for byte unchanged;
#   3. the packaged folder left writable and run by this user (root in CI, as
#      with `sudo zarvo32`): nothing is written into it either;
#   4. a read-only folder without the marker: the writes go to the user's
#      data folder too.
# Usage: deb_package_test.sh BUILD_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
for tool in cpack dpkg-deb dpkg-shlibdeps file rar unzip; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
cleanup() {
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# The unprivileged user walks through it to its own folders.
chmod 755 "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }

# --- 1. the package ----------------------------------------------------------
(cd "$work" && cpack -G DEB -B "$work/pkg" --config "$build/CPackConfig.cmake") >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
shopt -s nullglob
debs=("$work"/pkg/zarvo32_*.deb)
shopt -u nullglob
[ ${#debs[@]} -eq 1 ] || fail "expected one package, found: ${debs[*]:-none}"
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
depends=$(field Depends)
# (grep -q ends early; with pipefail the writer's broken pipe would count.)
has_relation() { # field text, package
  local names
  names=$(tr ',' '\n' <<<"$1" | sed -E 's/^ +//; s/ .*//')
  grep -qxF "$2" <<<"$names"
}
for p in libc6 libqt6core6 libqt6widgets6 libqt6gui6 libqt6multimedia6 zlib1g xdg-utils libglib2.0-bin fonts-dejavu-core; do
  has_relation "$depends" "$p" || fail "Depends lacks $p: $depends"
done
twice=$(tr ',' '\n' <<<"$depends" | sed -E 's/^ +//; s/ .*//' | LC_ALL=C sort | uniq -d)
[ -z "$twice" ] || fail "Depends names more than once: $twice"
# Taken from the build: versioned as dpkg-shlibdeps versions them.
grep -qE 'libqt6widgets6 \(>= [0-9]' <<<"$depends" || fail "Depends is not from the build: $depends"
[ "$(field Recommends)" = "unace" ] || fail "Recommends: $(field Recommends)"
[ "$(field Suggests)" = "rar" ] || fail "Suggests: $(field Suggests)"
[ "$(field Package)" = zarvo32 ] || fail "Package: $(field Package)"
grep -q 'disk-sized' <<<"$(field Description)" || fail "the description does not say what Zarvo32 does"

dpkg-deb -c "$deb" | awk '{ print $6 ($7 == "->" ? " -> " $8 : "") }' | sed 's|^\./|/|' | LC_ALL=C sort > "$work/contents.txt"
for f in /opt/zarvo32/zarvo32 /opt/zarvo32/ace /opt/zarvo32/packaged /opt/zarvo32/zarvo32.html \
         /opt/zarvo32/thunder.wav "/usr/bin/zarvo32 -> ../../opt/zarvo32/zarvo32" \
         /usr/share/applications/zarvo32.desktop /usr/share/icons/hicolor/scalable/apps/zarvo32.svg \
         /usr/share/mime/packages/zarvo32-script.xml /usr/share/man/man1/zarvo32.1.gz \
         /usr/share/doc/zarvo32/copyright /usr/share/doc/zarvo32/changelog.Debian.gz \
         /usr/share/lintian/overrides/zarvo32 /usr/share/metainfo/io.github.zarvo32.zarvo32.metainfo.xml \
         /opt/zarvo32/zarvo32.png; do
  grep -qxF "$f" "$work/contents.txt" || fail "the package lacks $f"
done
for size in 16 24 32 48 64 128 256; do
  grep -qxF "/usr/share/icons/hicolor/${size}x$size/apps/zarvo32.png" "$work/contents.txt" \
    || fail "the package lacks the ${size}x$size icon"
done
# Nothing of a user's own install (launcher script, folder record, databases).
unexpected=$(grep -vE '^/(opt|opt/zarvo32|usr|usr/bin|usr/share|usr/share/applications|usr/share/icons(/hicolor(/(scalable|[0-9]+x[0-9]+)(/apps)?)?)?|usr/share/metainfo|usr/share/mime|usr/share/mime/packages|usr/share/man(/man1)?|usr/share/doc(/zarvo32)?|usr/share/lintian(/overrides)?)/$' "$work/contents.txt" \
  | grep -vE '^/opt/zarvo32/[^/]+$|^/usr/bin/zarvo32 -> |^/usr/share/(applications/zarvo32\.desktop|icons/hicolor/(scalable/apps/zarvo32\.svg|[0-9]+x[0-9]+/apps/zarvo32\.png)|metainfo/io\.github\.zarvo32\.zarvo32\.metainfo\.xml|mime/packages/zarvo32-script\.xml|man/man1/zarvo32\.1\.gz|doc/zarvo32/(copyright|changelog\.Debian\.gz)|lintian/overrides/zarvo32)$' || true)
[ -z "$unexpected" ] || fail "the package also holds: $unexpected"

# The desktop databases follow through dpkg's triggers; a maintainer script
# would only add to that (a postrm keeps a removed package listed).
dpkg-deb -e "$deb" "$work/control"
scripts=$(cd "$work/control" && ls | grep -vxE 'control|md5sums' || true)
[ -z "$scripts" ] || fail "the package runs scripts: $scripts"

# The licence in the machine-readable copyright format, the changelog of
# this very version, and the manual page, compressed without a name or time
# stamp as Debian's tools lay them.
docs=$work/docs
dpkg-deb -x "$deb" "$docs"
copyright=$docs/usr/share/doc/zarvo32/copyright
grep -qxF 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" \
  || fail "the copyright file is not in the machine-readable format"
grep -qxF 'Files: *' "$copyright" || fail "the copyright file does not cover every file"
[ "$(grep -c '^License: GPL-3.0-or-later$' "$copyright")" -eq 2 ] || fail "the copyright file does not name and give GPL-3.0-or-later"
grep -qF '/usr/share/common-licenses/GPL-3' "$copyright" || fail "the copyright file does not point to the licence text"
plain_gzip() { # file: compressed with no name or time stamp in its header
  gzip -t "$1" || return 1
  [ "$(od -An -tx1 -j3 -N5 "$1" | tr -d ' ')" = 0000000000 ]
}
for f in "$docs/usr/share/doc/zarvo32/changelog.Debian.gz" "$docs/usr/share/man/man1/zarvo32.1.gz"; do
  plain_gzip "$f" || fail "${f#"$docs"} is not compressed as gzip -9n does"
done
changelog_version=$(zcat "$docs/usr/share/doc/zarvo32/changelog.Debian.gz" | dpkg-parsechangelog -l - -S Version)
[ "$changelog_version" = "$(field Version)" ] || fail "the changelog is of $changelog_version, the package of $(field Version)"
if command -v man >/dev/null; then
  page=$(MANPATH=$docs/usr/share/man MANWIDTH=80 man zarvo32 2>&1) || fail "man zarvo32 finds no page: $page"
  grep -qE 'zarvo32 +- pack a folder' <<<"$page" || fail "man zarvo32 shows: $page"
fi

# --- the user, the job ---------------------------------------------------------
if [ "$(id -u)" -eq 0 ]; then
  ordinary=(setpriv --reuid=65534 --regid=65534 --clear-groups)
else
  ordinary=()
fi
# Folders of the user a run is made as ("ordinary" or "this").
user_folder() { # as, folders...
  local as=$1
  shift
  mkdir -p "$@"
  [ "$as" = this ] || [ ${#ordinary[@]} -eq 0 ] || chown -R 65534:65534 "$@"
}

# A clean environment: no display (unattended runs draw off screen), no
# runtime folder (the one-copy socket then lives in the writable folder).
run_program() { # as: "ordinary" or "this"; home; root; argument
  local as=$1 home=$2 root=$3 argument=$4
  local -a prefix=()
  [ "$as" = ordinary ] && prefix=("${ordinary[@]}")
  set +e
  "${prefix[@]}" env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 TMPDIR="$home/tmp" \
    timeout 120 "$root/usr/bin/zarvo32" "$argument" >"$work/run.out" 2>"$work/run.err"
  local status=$?
  set -e
  [ $status -eq 0 ] || { cat "$work/run.err" >&2; fail "the run from $root ended with status $status"; }
}

# 8-bit text with CR LF lines.
write_script() { # file, source, zip folder
  printf '%s\r\n' "Zarvo32 script - 09-05-1998  07:08:09" "Source: $2" "Skip: " "" \
    "Diz: $work/job/file_id.diz" "AutoN: False" "Col: " "Lin: " "Nfo: $work/job/rel.nfo" " 1st: 0" \
    " File:False" " Extra:" "Zip: $3" " name:demo" " Size: 1" " Solid: 3" " Extra: 0" > "$1"
}

mkdir -p "$work/job/src/docs"
head -c 1300000 /dev/urandom > "$work/job/src/data.bin"
printf 'read me\r\n' > "$work/job/src/docs/readme.txt"
printf '  Demo release\r\n  by nobody\r\n' > "$work/job/file_id.diz"
printf 'The release\r\n' > "$work/job/rel.nfo"
chmod -R a+rX "$work/job"

# Every entry of a folder with its mode, size, time and content.
fingerprint() {
  (cd "$1" && find . -printf '%p %y %m %s %T@ %l\n' | LC_ALL=C sort \
    && find . -type f -exec sha256sum {} + | LC_ALL=C sort)
}

unpack() { # root
  mkdir -p "$1"
  dpkg-deb -x "$deb" "$1"
  chmod 755 "$1"
}

# A job run from a root; checks the release and the user's data folder.
release_from() { # as, name, root
  local as=$1 name=$2 root=$3
  local home=$work/$name/home zips=$work/$name/zips
  user_folder "$as" "$home" "$home/tmp" "$zips"
  write_script "$work/$name/job.rip" "$work/job/src" "$zips"
  run_program "$as" "$home" "$root" "!$work/$name/job.rip"
  local made
  made=$(cd "$zips" && ls | tr '\n' ' ')
  [ "$made" = "demo01.zip demo02.zip demo03.zip " ] || fail "$name: the release is $made"
  for z in "$zips"/*.zip; do
    unzip -tq "$z" >/dev/null || fail "$name: $z is broken"
    grep -qxF file_id.diz <<<"$(unzip -Z1 "$z")" || fail "$name: $z holds no file_id.diz"
  done
  local data=$home/.local/share/zarvo32
  [ -f "$data/Zarvo32.ini" ] || fail "$name: no settings file in $data"
  [ "$(head -n 1 "$data/Zarvo32.ini")" = $'Vers=v3.15\r' ] || fail "$name: settings file: $(cat -A "$data/Zarvo32.ini")"
  [ "$(stat -c %a "$data")" = 700 ] || fail "$name: the data folder is open to others"
  # The clean-up at the end of the run took the work files (skip.txt,
  # size.txt, file_id.diz, the nfo copy, the archiver's output) and the
  # one-copy socket.
  local left
  left=$(ls -A "$data" | tr '\n' ' ')
  [ "$left" = "Zarvo32.ini " ] || fail "$name: the data folder holds $left"
  [ ! -e "$root/opt/zarvo32/Zarvo32.ini" ] || fail "$name: a settings file in the program folder"
}

# --- 2. read-only, an ordinary user ---------------------------------------------
root=$work/root
unpack "$root"
chmod -R a-w "$root/opt/zarvo32"
entry=$root/usr/share/applications/zarvo32.desktop
grep -qxF 'Exec=zarvo32 %f' "$entry" || fail "the desktop entry runs $(grep ^Exec= "$entry")"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "desktop-file-validate rejects the package's entry"
fi
grep -qxF 'StartupNotify=true' "$entry" || fail "the desktop entry does not ask for startup notification"
metainfo=$root/usr/share/metainfo/io.github.zarvo32.zarvo32.metainfo.xml
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --pedantic --no-net "$metainfo" || fail "appstreamcli rejects the package's metainfo"
fi
grep -qF '<launchable type="desktop-id">zarvo32.desktop</launchable>' "$metainfo" \
  || fail "the metainfo does not launch the package's desktop entry"
fingerprint "$root/opt/zarvo32" > "$work/before.txt"
release_from ordinary user "$root"

# A second start reads its settings from the data folder: the zip comment
# that the File menu item recorded there goes into every zip.
data=$work/user/home/.local/share/zarvo32
mkdir -p "$data/temp"
printf 'Greetings from the release\r\n' > "$data/temp/header.txt"
printf '%s\r\n' "Vers=v3.15" "" "" "$data/temp/header.txt" > "$data/Zarvo32.ini"
user_folder ordinary "$data"
cp "$data/Zarvo32.ini" "$work/settings.before"
zips2=$work/user/zips2
user_folder ordinary "$zips2"
write_script "$work/user/job2.rip" "$work/job/src" "$zips2"
run_program ordinary "$work/user/home" "$root" "!$work/user/job2.rip"
for z in "$zips2"/demo0{1,2,3}.zip; do
  [ -f "$z" ] || fail "the second start made no $z"
  grep -qF 'Greetings from the release' <<<"$(unzip -z "$z")" || fail "$z lacks the comment kept in the data folder"
done
cmp -s "$work/settings.before" "$data/Zarvo32.ini" || fail "the second start changed its settings file"

fingerprint "$root/opt/zarvo32" > "$work/after.txt"
diff -u "$work/before.txt" "$work/after.txt" || fail "the read-only program folder changed"

# --- 3. packaged but writable, this user -------------------------------------------
root=$work/root-writable
unpack "$root"
fingerprint "$root/opt/zarvo32" > "$work/before.txt"
release_from this self "$root"
fingerprint "$root/opt/zarvo32" > "$work/after.txt"
diff -u "$work/before.txt" "$work/after.txt" || fail "the packaged program folder was written to"

# --- 4. read-only without the marker, an ordinary user -------------------------------
root=$work/root-plain
unpack "$root"
rm "$root/opt/zarvo32/packaged"
chmod -R a-w "$root/opt/zarvo32"
fingerprint "$root/opt/zarvo32" > "$work/before.txt"
release_from ordinary plain "$root"
fingerprint "$root/opt/zarvo32" > "$work/after.txt"
diff -u "$work/before.txt" "$work/after.txt" || fail "the read-only program folder changed"

echo "package checks passed"
