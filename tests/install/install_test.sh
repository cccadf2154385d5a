#!/usr/bin/env bash
# Installs Zarvo32 into temporary prefixes and uninstalls it again:
#   1. an empty prefix (with a space in its name): what install lays, the
#      stripped executables, the desktop entry and MIME type, the manual
#      page, the bash completion, and nothing left after uninstall;
#   2. a prefix that already holds other programs' desktop entries, MIME
#      types and manual pages, as a user's ~/.local does: they and their
#      databases come out of install + uninstall as they were;
#   3. the launcher: it execs the program folder's zarvo32 with the
#      arguments unchanged, and the installed program starts; man finds
#      the page from the launcher's folder on PATH.
# HOME points at a temporary folder: nothing of the real user is touched.
set -euo pipefail

build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
work=$(mktemp -d)

# The build's own record of a real install must survive the test.
saved=$work/saved
mkdir "$saved"
for f in install_manifest.txt install_folders.txt; do
  [ -f "$build/$f" ] && cp -p "$build/$f" "$saved/$f"
done
restore() {
  rm -f "$build/install_manifest.txt" "$build/install_folders.txt"
  for f in install_manifest.txt install_folders.txt; do
    [ -f "$saved/$f" ] && cp -p "$saved/$f" "$build/$f"
  done
  rm -rf "$work"
}
trap restore EXIT

export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share XDG_CONFIG_HOME=$work/home/.config
# The one-copy socket lives in a runtime folder of the test's own: a Zarvo32
# the user has open must not take the test's start.
mkdir -p "$work/tmp"
mkdir -m 700 "$work/runtime"
export TMPDIR=$work/tmp XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME"

fail() { echo "FAIL: $*" >&2; exit 1; }
tree() { (cd "$1" && find . -print | LC_ALL=C sort); }
install_into() {
  cmake --install "$build" --prefix "$1" >"$work/install.log" 2>&1 \
    || { cat "$work/install.log" >&2; fail "install into $1 failed"; }
  ! grep -q 'CMake Warning' "$work/install.log" || { cat "$work/install.log" >&2; fail "install warned"; }
}
uninstall() {
  bash "$source/scripts/uninstall.sh" "$build" >"$work/uninstall.log" 2>&1 \
    || { cat "$work/uninstall.log" >&2; fail "uninstall failed"; }
}
well_formed_xml() {
  if command -v xmllint >/dev/null; then
    xmllint --noout "$1"
  else
    python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' "$1"
  fi
}

# --- 1. empty prefix -------------------------------------------------------
prefix="$work/empty prefix"
install_into "$prefix"

for f in bin/zarvo32 opt/zarvo32/zarvo32 share/applications/zarvo32.desktop \
         share/icons/hicolor/scalable/apps/zarvo32.svg share/mime/packages/zarvo32-script.xml \
         share/man/man1/zarvo32.1.gz; do
  [ -f "$prefix/$f" ] || fail "install laid no $f"
done
for size in 16 24 32 48 64 128 256; do
  cmp -s "$source/desktop/icons/${size}x$size/zarvo32.png" "$prefix/share/icons/hicolor/${size}x$size/apps/zarvo32.png" \
    || fail "install laid no ${size}x$size icon"
done
cmp -s "$source/desktop/icons/256x256/zarvo32.png" "$prefix/opt/zarvo32/zarvo32.png" || fail "the window's icon is not in the program folder"
metainfo=$prefix/share/metainfo/io.github.zarvo32.zarvo32.metainfo.xml
well_formed_xml "$metainfo" || fail "install laid no well-formed $metainfo"
grep -qF '<launchable type="desktop-id">zarvo32.desktop</launchable>' "$metainfo" \
  || fail "the metainfo does not launch the installed desktop entry"
[ -x "$prefix/bin/zarvo32" ] || fail "launcher is not executable"
for r in "$source"/resources/*; do
  cmp -s "$r" "$prefix/opt/zarvo32/$(basename "$r")" || fail "resource $(basename "$r") not in the program folder"
done
if [ -e "$build/program/ace" ]; then
  [ -x "$prefix/opt/zarvo32/ace" ] || fail "the ace program is not in the program folder"
fi
# The executables are stripped: no symbol table, no debug information, no
# compiler notes; the program still starts.
for exe in zarvo32 ace; do
  bin=$prefix/opt/zarvo32/$exe
  [ -e "$bin" ] || continue
  [[ $(file -b "$bin") == *", stripped"* ]] || fail "install laid an unstripped $exe: $(file -b "$bin")"
  sections=$(readelf -SW "$bin")
  ! grep -qE '\.(comment|debug_info|symtab)\b' <<<"$sections" || fail "the installed $exe keeps sections it needs not: $sections"
done
completion=$prefix/share/bash-completion/completions/zarvo32
cmp -s "$source/desktop/zarvo32.bash-completion" "$completion" || fail "install laid no bash completion"
bash --norc -c 'source "$1" && complete -p zarvo32 >/dev/null' _ "$completion" || fail "the bash completion does not load"
# The package's own files stay out: this program folder is the user's to write.
[ ! -e "$prefix/opt/zarvo32/packaged" ] || fail "install marked the program folder as packaged"
[ ! -e "$prefix/usr" ] || fail "install laid the package's system files: $(tree "$prefix/usr")"

desktop=$prefix/share/applications/zarvo32.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
grep -qxF "Exec=\"$prefix/bin/zarvo32\" %f" "$desktop" || fail "Exec does not name the installed launcher: $(grep ^Exec= "$desktop")"
grep -qxF 'MimeType=application/x-zarvo32-script;' "$desktop" || fail "desktop entry does not claim the script type"
grep -qxF 'StartupNotify=true' "$desktop" || fail "desktop entry does not ask for startup notification"
well_formed_xml "$prefix/share/mime/packages/zarvo32-script.xml" || fail "MIME file is not well-formed"
well_formed_xml "$prefix/share/icons/hicolor/scalable/apps/zarvo32.svg" || fail "icon is not well-formed"
if command -v update-mime-database >/dev/null; then
  grep -qF 'application/x-zarvo32-script:*.rip' "$prefix/share/mime/globs2" || fail "*.rip is not registered"
fi

# The manual page formats without a warning and names every option the
# program's --help names.
page=$prefix/share/man/man1/zarvo32.1.gz
warnings=$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1) || fail "groff cannot format the manual page: $warnings"
[ -z "$warnings" ] || fail "the manual page formats with warnings: $warnings"
"$prefix/opt/zarvo32/zarvo32" --help >"$work/help.txt" || fail "zarvo32 --help failed"
options=$(grep -oE '(^|[][ (,])--?[a-z][a-z-]*' "$work/help.txt" | sed -E 's/^[][ (,]//' | LC_ALL=C sort -u)
[ -n "$options" ] || fail "no option found in: $(cat "$work/help.txt")"
zcat "$page" | sed 's/\\-/-/g' >"$work/page.txt"
for o in $options; do
  grep -qE -- "(^|[^a-z-])$o([^a-z-]|$)" "$work/page.txt" || fail "the manual page does not name $o"
done
if command -v update-desktop-database >/dev/null; then
  grep -qF 'application/x-zarvo32-script=zarvo32.desktop;' "$prefix/share/applications/mimeinfo.cache" \
    || fail "scripts do not open in Zarvo32"
fi

# A second install over the first changes nothing for the uninstall.
install_into "$prefix"
uninstall
[ ! -e "$prefix" ] || fail "uninstall left in a prefix that did not exist: $(tree "$prefix")"

# --- 2. a prefix with other programs' entries -------------------------------
prefix=$work/home/.local
mkdir -p "$prefix/bin" "$prefix/share/mime/packages" "$prefix/share/applications" "$prefix/share/man/man1"
printf '#!/bin/sh\n' > "$prefix/bin/other"
printf '.TH OTHER 1\n' | gzip -9n > "$prefix/share/man/man1/other.1.gz"
cat > "$prefix/share/mime/packages/other.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="application/x-other-job"><comment>Other job</comment><glob pattern="*.oth"/></mime-type>
</mime-info>
XML
printf '[Desktop Entry]\nType=Application\nName=Other\nExec=other %%f\nMimeType=application/x-other-job;\n' \
  > "$prefix/share/applications/other.desktop"
have_db_tools=0
if command -v update-mime-database >/dev/null && command -v update-desktop-database >/dev/null; then
  have_db_tools=1
  update-mime-database "$prefix/share/mime" >/dev/null
  update-desktop-database "$prefix/share/applications"
fi
tree "$prefix" > "$work/before.txt"
[ $have_db_tools = 1 ] && cp "$prefix/share/mime/globs2" "$work/globs2.before"

install_into "$prefix"
if [ $have_db_tools = 1 ]; then
  grep -qF 'application/x-zarvo32-script:*.rip' "$prefix/share/mime/globs2" || fail "*.rip is not registered next to other types"
  grep -qF 'application/x-other-job:*.oth' "$prefix/share/mime/globs2" || fail "install lost another program's type"
fi
uninstall
tree "$prefix" > "$work/after.txt"
diff -u "$work/before.txt" "$work/after.txt" || fail "uninstall did not leave the prefix as it was"
if [ $have_db_tools = 1 ]; then
  diff -u "$work/globs2.before" "$prefix/share/mime/globs2" || fail "the MIME database still knows Zarvo32 scripts"
  ! grep -q zarvo32 "$prefix/share/applications/mimeinfo.cache" || fail "mimeinfo.cache still names Zarvo32"
fi

# --- 3. the launcher ---------------------------------------------------------
prefix=$work/run
install_into "$prefix"

# man finds the page from the launcher's folder on PATH, as in ~/.local.
if command -v man >/dev/null; then
  found=$(env -u MANPATH PATH="$prefix/bin:/usr/bin:/bin" man -w zarvo32 2>&1) || fail "man finds no zarvo32 page: $found"
  [ "$found" = "$prefix/share/man/man1/zarvo32.1.gz" ] || fail "man zarvo32 finds $found"
fi

# It execs <its folder>/../opt/zarvo32/zarvo32, also when reached through a
# link, and hands the arguments on unchanged.
fake=$work/fake
mkdir -p "$fake/bin" "$fake/opt/zarvo32" "$work/elsewhere"
cp "$prefix/bin/zarvo32" "$fake/bin/zarvo32"
printf '#!/bin/sh\necho "$0"\nfor a in "$@"; do echo "[$a]"; done\n' > "$fake/opt/zarvo32/zarvo32"
chmod +x "$fake/opt/zarvo32/zarvo32"
ln -s "$fake/bin/zarvo32" "$work/elsewhere/zarvo32"
out=$("$work/elsewhere/zarvo32" '!/jobs/my job.rip' '$x')
expected=$(printf '%s\n' "$fake/bin/../opt/zarvo32/zarvo32" '[!/jobs/my job.rip]' '[$x]')
[ "$out" = "$expected" ] || fail "launcher ran: $out"

# The installed program starts from the launcher. "!" alone is an unattended
# run with an empty path: it has nothing to load and must end by itself with a
# non-zero status and a reason.
set +e
QT_QPA_PLATFORM=offscreen timeout 15 "$prefix/bin/zarvo32" '!' >"$work/run.out" 2>"$work/run.err"
status=$?
set -e
case $status in
  0)   fail "an unattended run of nothing ended with status 0" ;;
  124) fail "an unattended run of nothing was still running after 15 s" ;;
  126|127) cat "$work/run.err" >&2; fail "the launcher could not start the program ($status)" ;;
  *)   [ $status -lt 128 ] || { cat "$work/run.err" >&2; fail "the program died from signal $((status - 128))"; }
       [ -s "$work/run.err" ] || fail "the program ended with status $status without saying why" ;;
esac

# What the program wrote into its own folder (settings, temp/) is the user's:
# uninstall removes every file it laid and keeps those.
manifest_copy=$work/manifest.txt
cp "$build/install_manifest.txt" "$manifest_copy"
uninstall
while IFS= read -r f || [ -n "$f" ]; do
  [ ! -e "$f" ] || fail "uninstall left $f"
done < "$manifest_copy"
leftover=$( (cd "$work" && find run -print 2>/dev/null) | grep -v -e '^run$' -e '^run/opt$' -e '^run/opt/zarvo32\(/.*\)\?$' || true)
[ -z "$leftover" ] || fail "uninstall left: $leftover"

echo "install checks passed"
