#!/usr/bin/env bash
# Removes what `cmake --install BUILD` laid: every file of
# BUILD/install_manifest.txt, the desktop database files that install made,
# and the folders it created once they are empty. The desktop databases are
# brought up to date again where other entries remain.
#
# Files the program wrote into its own folder (settings file, temp/ with the
# diz and nfo files made with Create) are the user's and stay; their folder
# then stays too.
set -euo pipefail

build=${1:-build}
manifest=$build/install_manifest.txt
record=$build/install_folders.txt

if [ ! -f "$manifest" ]; then
  echo "uninstall: nothing to do, $manifest not found (was Zarvo32 installed from this build?)" >&2
  exit 1
fi

remove_file() {
  if [ -f "$1" ] || [ -L "$1" ]; then
    rm -f -- "$1"
    echo "-- Removed: $1"
  fi
}

while IFS= read -r f || [ -n "$f" ]; do
  [ -n "$f" ] && remove_file "$f"
done < "$manifest"

root=""
dirs=()
if [ -f "$record" ]; then
  while IFS= read -r line || [ -n "$line" ]; do
    case $line in
      "root "*) root=${line#root } ;;
      "dir "*)  dirs+=("${line#dir }") ;;
      "file "*) remove_file "${line#file }" ;;
    esac
  done < "$record"
fi

# Other programs' entries keep their databases.
has_entries() { # folder, pattern
  [ -d "$1" ] && [ -n "$(find "$1" -maxdepth 1 -name "$2" -print -quit)" ]
}
if [ -n "$root" ]; then
  if has_entries "$root/share/mime/packages" '*.xml' && command -v update-mime-database >/dev/null; then
    update-mime-database "$root/share/mime" >/dev/null || echo "uninstall: update-mime-database failed" >&2
  fi
  if has_entries "$root/share/applications" '*.desktop' && command -v update-desktop-database >/dev/null; then
    update-desktop-database "$root/share/applications" >/dev/null || echo "uninstall: update-desktop-database failed" >&2
  fi
fi

# Deepest folders first; a folder that still holds anything stays.
if [ ${#dirs[@]} -gt 0 ]; then
  while IFS= read -r d; do
    if [ -d "$d" ]; then
      if rmdir -- "$d" 2>/dev/null; then
        echo "-- Removed: $d/"
      else
        case $d in
          */opt/zarvo32) echo "-- Kept: $d/ (files Zarvo32 wrote there: settings, temp/)" ;;
        esac
      fi
    fi
  done < <(printf '%s\n' "${dirs[@]}" | awk '{ print length, $0 }' | sort -rn | cut -d' ' -f2-)
fi

rm -f -- "$manifest" "$record"
