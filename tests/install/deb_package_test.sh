#!/usr/bin/env bash
# Builds the Debian package from the build folder (into a temporary folder),
# checks what it holds and says, unpacks it into temporary roots and runs an
# unattended job from there as an ordinary user with a home of its own:
#   1. the package: /usr/lib/zarvo32 with its marker and stripped
#      executables, /usr/bin/zarvo32, the desktop entry, icon and script
#      type, the manual page, the bash completion, the copyright file, the
#      changelog and lintian's overrides; the -dbgsym package with the
#      executables' debug files under their build IDs; Depends from the build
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
#      data folder too;
#   5. (as root) installed with dpkg into an empty root: man shows the page,
#      --version answers, a job runs as an ordinary user, and the package
#      installed over one of the earlier /opt/zarvo32 layout leaves nothing
#      of it; a purge leaves nothing at all.
# Usage: deb_package_test.sh BUILD_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
for tool in cpack dpkg dpkg-deb dpkg-shlibdeps file objcopy readelf rar unzip; do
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
dbgsyms=("$work"/pkg/zarvo32-dbgsym_*.ddeb)
shopt -u nullglob
[ ${#debs[@]} -eq 1 ] || fail "expected one package, found: ${debs[*]:-none}"
[ ${#dbgsyms[@]} -eq 1 ] || fail "expected one -dbgsym package, found: ${dbgsyms[*]:-none}"
deb=${debs[0]}
dbgsym=${dbgsyms[0]}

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
for f in /usr/lib/zarvo32/zarvo32 /usr/lib/zarvo32/ace /usr/lib/zarvo32/packaged /usr/lib/zarvo32/zarvo32.html \
         /usr/lib/zarvo32/thunder.wav "/usr/bin/zarvo32 -> ../lib/zarvo32/zarvo32" \
         /usr/share/applications/zarvo32.desktop /usr/share/icons/hicolor/scalable/apps/zarvo32.svg \
         /usr/share/mime/packages/zarvo32-script.xml /usr/share/man/man1/zarvo32.1.gz \
         /usr/share/doc/zarvo32/copyright /usr/share/doc/zarvo32/changelog.Debian.gz \
         /usr/share/lintian/overrides/zarvo32 /usr/share/metainfo/io.github.zarvo32.zarvo32.metainfo.xml \
         /usr/lib/zarvo32/zarvo32.png /usr/share/bash-completion/completions/zarvo32; do
  grep -qxF "$f" "$work/contents.txt" || fail "the package lacks $f"
done
for size in 16 24 32 48 64 128 256; do
  grep -qxF "/usr/share/icons/hicolor/${size}x$size/apps/zarvo32.png" "$work/contents.txt" \
    || fail "the package lacks the ${size}x$size icon"
done
# Nothing of a user's own install (launcher script, folder record, databases).
unexpected=$(grep -vE '^/(usr|usr/bin|usr/lib|usr/lib/zarvo32|usr/share|usr/share/bash-completion(/completions)?|usr/share/applications|usr/share/icons(/hicolor(/(scalable|[0-9]+x[0-9]+)(/apps)?)?)?|usr/share/metainfo|usr/share/mime|usr/share/mime/packages|usr/share/man(/man1)?|usr/share/doc(/zarvo32)?|usr/share/lintian(/overrides)?)/$' "$work/contents.txt" \
  | grep -vE '^/usr/lib/zarvo32/[^/]+$|^/usr/bin/zarvo32 -> |^/usr/share/(bash-completion/completions/zarvo32|applications/zarvo32\.desktop|icons/hicolor/(scalable/apps/zarvo32\.svg|[0-9]+x[0-9]+/apps/zarvo32\.png)|metainfo/io\.github\.zarvo32\.zarvo32\.metainfo\.xml|mime/packages/zarvo32-script\.xml|man/man1/zarvo32\.1\.gz|doc/zarvo32/(copyright|changelog\.Debian\.gz)|lintian/overrides/zarvo32)$' || true)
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

# The executables stripped as dh_strip strips them, their debug information
# in the -dbgsym package under their build IDs, which the package points to.
[ "$(dpkg-deb -f "$dbgsym" Package)" = zarvo32-dbgsym ] || fail "the debug package is $(dpkg-deb -f "$dbgsym" Package)"
grep -qxF "zarvo32 (= $(field Version))" <<<"$(dpkg-deb -f "$dbgsym" Depends)" \
  || fail "the debug package depends on: $(dpkg-deb -f "$dbgsym" Depends)"
symbols=$work/dbgsym
dpkg-deb -x "$dbgsym" "$symbols"
for exe in zarvo32 ace; do
  bin=$docs/usr/lib/zarvo32/$exe
  [[ $(file -b "$bin") == *", stripped"* ]] || fail "$exe is not stripped: $(file -b "$bin")"
  sections=$(readelf -SW "$bin")
  ! grep -qE '\.(comment|debug_info|symtab)\b' <<<"$sections" || fail "$exe keeps sections it needs not: $sections"
  id=$(readelf -n "$bin" | sed -n 's/.*Build ID: //p')
  [ -n "$id" ] || fail "$exe has no build ID"
  debug=$symbols/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug
  [ -f "$debug" ] || fail "the debug package lacks $exe's debug file: $(cd "$symbols" && find . -type f)"
  readelf -SW "$debug" | grep -qF .debug_info || fail "$exe's debug file holds no debug information"
  [ "$(readelf -n "$debug" | sed -n 's/.*Build ID: //p')" = "$id" ] || fail "$exe's debug file is of another build"
done

# The completion loads in a plain bash and completes the options and scripts.
completion=$docs/usr/share/bash-completion/completions/zarvo32
mkdir -p "$work/complete/sub"
touch "$work/complete/job.rip" "$work/complete/notes.txt"
words=$(cd "$work/complete" && bash --norc -c 'source "$1" || exit 1
  complete -p zarvo32 >/dev/null || exit 2
  COMP_WORDS=(zarvo32 --ver); COMP_CWORD=1; _zarvo32; echo "${COMPREPLY[*]}"
  COMP_WORDS=(zarvo32 --check ""); COMP_CWORD=2; _zarvo32; printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort | tr "\n" " "' \
  _ "$completion") || fail "the bash completion does not load ($?)"
[ "$words" = $'--version\njob.rip sub ' ] || fail "the bash completion gives: $words"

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
  [ ! -e "$root/usr/lib/zarvo32/Zarvo32.ini" ] || fail "$name: a settings file in the program folder"
}

# --- 2. read-only, an ordinary user ---------------------------------------------
root=$work/root
unpack "$root"
chmod -R a-w "$root/usr/lib/zarvo32"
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
fingerprint "$root/usr/lib/zarvo32" > "$work/before.txt"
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

fingerprint "$root/usr/lib/zarvo32" > "$work/after.txt"
diff -u "$work/before.txt" "$work/after.txt" || fail "the read-only program folder changed"

# --- 3. packaged but writable, this user -------------------------------------------
root=$work/root-writable
unpack "$root"
fingerprint "$root/usr/lib/zarvo32" > "$work/before.txt"
release_from this self "$root"
fingerprint "$root/usr/lib/zarvo32" > "$work/after.txt"
diff -u "$work/before.txt" "$work/after.txt" || fail "the packaged program folder was written to"

# --- 4. read-only without the marker, an ordinary user -------------------------------
root=$work/root-plain
unpack "$root"
rm "$root/usr/lib/zarvo32/packaged"
chmod -R a-w "$root/usr/lib/zarvo32"
fingerprint "$root/usr/lib/zarvo32" > "$work/before.txt"
release_from ordinary plain "$root"
fingerprint "$root/usr/lib/zarvo32" > "$work/after.txt"
diff -u "$work/before.txt" "$work/after.txt" || fail "the read-only program folder changed"

# --- 5. installed with dpkg ------------------------------------------------------
[ "$(id -u)" -eq 0 ] || { echo "SKIP: installing with dpkg into a root of its own needs root"; exit 77; }

# An empty system for dpkg: its database only. The package's dependencies
# are not there (--force-depends); it runs no scripts.
empty_system() { # root
  mkdir -p "$1/var/lib/dpkg/info" "$1/var/lib/dpkg/updates" "$1/var/lib/dpkg/triggers"
  : >"$1/var/lib/dpkg/status"
  chmod 755 "$1"
}
dpkg_in() { # root, dpkg arguments
  local root=$1
  shift
  dpkg --root="$root" --force-depends --force-script-chrootless "$@" >"$work/dpkg.log" 2>&1 \
    || { cat "$work/dpkg.log" >&2; fail "dpkg $* failed"; }
}
# What a root holds apart from dpkg's database.
system_files() { # root
  (cd "$1" && find . -path ./var/lib/dpkg -prune -o -print | LC_ALL=C sort)
}

root=$work/system
empty_system "$root"
dpkg_in "$root" -i "$deb"
if command -v man >/dev/null; then
  page=$(MANPATH=$root/usr/share/man MANWIDTH=80 man zarvo32 2>&1) || fail "man zarvo32 finds no page: $page"
  grep -qE 'zarvo32 +- pack a folder' <<<"$page" || fail "man zarvo32 shows: $page"
fi
version=$(env -i PATH=/usr/bin:/bin "$root/usr/bin/zarvo32" --version) || fail "zarvo32 --version failed"
[[ $version =~ ^[Zz]arvo32\  ]] || fail "zarvo32 --version says: $version"
fingerprint "$root/usr/lib/zarvo32" > "$work/before.txt"
release_from ordinary installed "$root"
fingerprint "$root/usr/lib/zarvo32" > "$work/after.txt"
diff -u "$work/before.txt" "$work/after.txt" || fail "the installed program folder changed"

# The earlier layout: the same files with the program folder in /opt and
# the command linked across to it, at a lower version.
old=$work/old
cp -a "$docs" "$old"
mkdir -p "$old/opt"
mv "$old/usr/lib/zarvo32" "$old/opt/zarvo32"
rmdir "$old/usr/lib"
ln -sfn ../../opt/zarvo32/zarvo32 "$old/usr/bin/zarvo32"
mkdir "$old/DEBIAN"
dpkg-deb -f "$deb" | sed -E 's/^Version: .*/Version: 3.15-0/; /^Installed-Size:/d' > "$old/DEBIAN/control"
dpkg-deb --root-owner-group -b "$old" "$work/old.deb" >/dev/null

root=$work/upgraded
empty_system "$root"
dpkg_in "$root" -i "$work/old.deb"
[ -x "$root/opt/zarvo32/zarvo32" ] || fail "the earlier layout did not install"
dpkg_in "$root" -i "$deb"
[ ! -e "$root/opt" ] || fail "the upgrade left $(cd "$root" && find opt)"
listed=$(dpkg --root="$root" -L zarvo32)
grep -qxF /usr/lib/zarvo32/zarvo32 <<<"$listed" || fail "dpkg -L does not list the new program folder: $listed"
! grep -q '^/opt' <<<"$listed" || fail "dpkg -L still lists /opt: $listed"
[ "$(readlink "$root/usr/bin/zarvo32")" = ../lib/zarvo32/zarvo32 ] || fail "the command links to $(readlink "$root/usr/bin/zarvo32")"
system_files "$work/system" > "$work/fresh.txt"
system_files "$root" > "$work/upgrade.txt"
diff -u "$work/fresh.txt" "$work/upgrade.txt" || fail "the upgraded system differs from a fresh install"

# The debug package installs beside it; a purge of both leaves nothing.
dpkg_in "$root" -i "$dbgsym"
dpkg_in "$root" --purge zarvo32-dbgsym zarvo32
left=$(system_files "$root" | grep -vxE '\.|\./var|\./var/lib' || true)
[ -z "$left" ] || fail "the purge left: $left"

echo "package checks passed"
