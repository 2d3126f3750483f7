#!/bin/bash
# `cmake --install` into a scratch prefix whose name holds a blank: the installed files are there,
# and the launcher makes the user's working folder, fills it without overwriting the user's files,
# and passes a preset named relative to the caller's directory on as an absolute path.
#   install_test.sh BUILD_DIR STUB_PROGRAM
set -euo pipefail
build=$1
stub=$2
data="$(cd "$(dirname "$0")/../data" && pwd)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Nothing here may make folders in the real user's home.
export HOME="$scratch/home dir"
unset XDG_DATA_HOME

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

prefix="$scratch/my prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

for program in murmitron murmitron-render murmitron-launch; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not installed"
done
data_files=(ReadThis.TXT 16tone3.smp 16tone2.smp)
for file in "${data_files[@]}"; do
  cmp -s "$data/$file" "$prefix/share/murmitron/$file" || fail "share/murmitron/$file differs"
done
installed=$(cd "$prefix/share/murmitron/presets" && find . -name '*.mrp' | sort)
[ "$installed" = "$(cd "$data/presets" && find . -name '*.mrp' | sort)" ] ||
  fail "the factory presets are not installed as data/presets holds them"
[ -f "$prefix/share/murmitron/presets/Laser-Shoot/$(ls "$data/presets/Laser-Shoot" | head -1)" ] ||
  fail "a factory preset's folder is missing"
desktop="$prefix/share/applications/murmitron.desktop"
grep -qx 'Exec=murmitron-launch %f' "$desktop" || fail "the desktop entry does not start the launcher"
grep -qx 'MimeType=application/x-murmitron-preset;' "$desktop" || fail "the desktop entry has no MIME type"
grep -qx 'Icon=murmitron' "$desktop" || fail "the desktop entry has no icon"
[ -s "$prefix/share/icons/hicolor/scalable/apps/murmitron.svg" ] || fail "the icon is not installed"
mime="$prefix/share/mime/packages/murmitron.xml"
grep -q 'type="application/x-murmitron-preset"' "$mime" || fail "the MIME type is not defined"
grep -q '<glob pattern="\*.mrp"/>' "$mime" || fail "the MIME type does not match *.mrp"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop"; fi
if command -v xmllint >/dev/null; then xmllint --noout "$mime"; fi

# The launcher finds the real program in the prefix: its usage needs no display.
mkdir -p "$scratch/other home"
HOME="$scratch/other home" "$prefix/bin/murmitron-launch" --help | grep -q '^Usage: murmitron' ||
  fail "the launcher does not start the installed program"

home=$HOME
caller="$scratch/caller dir"
mkdir -p "$home" "$caller"
report="$scratch/report"
launch() {  # launch XDG_DATA_HOME ARGUMENT... (from the caller's directory, with the stub)
  local xdg=$1
  shift
  (cd "$caller" && env ${xdg:+XDG_DATA_HOME="$xdg"} MURMITRON_PROGRAM="$stub" \
    STUB_REPORT="$report" "$prefix/bin/murmitron-launch" "$@")
}
expect_report() {  # expect_report WORKING_FOLDER ARGUMENT...
  printf '%s\n' "$@" | diff - "$report" || fail "the program was not started as expected"
}

# First use: the folder is made and filled; every argument but an option arrives absolute.
work="$home/.local/share/murmitron"
launch "" "my preset.mrp" --screenshots "/an absolute/folder" "sub dir/x.mrp"
expect_report "$work" "$caller/my preset.mrp" --screenshots "/an absolute/folder" \
  "$caller/sub dir/x.mrp"
for file in "${data_files[@]}"; do
  cmp -s "$data/$file" "$work/$file" || fail "$file was not copied into the working folder"
done

# Later uses: the user's own files stay as they are; a data file removed since comes back.
echo "my notes" >"$work/ReadThis.TXT"
rm "$work/16tone2.smp"
launch ""
expect_report "$work"
[ "$(cat "$work/ReadThis.TXT")" = "my notes" ] || fail "the user's file was overwritten"
cmp -s "$data/16tone2.smp" "$work/16tone2.smp" || fail "a removed data file was not copied again"

# XDG_DATA_HOME moves the folder when it is absolute, and is ignored when it is not.
launch "$scratch/xdg data" a.mrp
expect_report "$scratch/xdg data/murmitron" "$caller/a.mrp"
[ -f "$scratch/xdg data/murmitron/ReadThis.TXT" ] || fail "the folder under XDG_DATA_HOME is empty"
launch "relative" a.mrp
expect_report "$work" "$caller/a.mrp"
echo "ok"
