#!/bin/bash
# Runs one case of the murmitron-render tests in a fresh temporary folder:
#   run_cli_tests.sh BINARY CASE
set -u

render="$1"
case_name="$2"

# A sound of the start-up length: "Custom" with the silence-length bar at 10 (x 1024 samples).
readonly kSamples=10240
readonly kXiHeader=338
readonly kWavHeader=44
readonly kPresetSize=3967
# Offset of the "active" flag of oscillator 1 in a preset.
readonly kOscillator1Active=306
# Stored name of sample slot 1 (length byte, then the characters) and of slot 2.
readonly kSlot1Name=3728
readonly kSlot2Name=3829

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

fail() {
  echo "FAIL ($case_name): $*" >&2
  echo "--- stdout:" >&2
  cat out >&2 2>/dev/null
  echo "--- stderr:" >&2
  cat err >&2 2>/dev/null
  exit 1
}

# run STATUS ARGS...: runs the renderer into the files out and err and checks its exit status.
run() {
  local expected="$1"
  shift
  "$render" "$@" >out 2>err
  local status=$?
  [ "$status" -eq "$expected" ] || fail "exit status $status, not $expected, for: $*"
}

expect_out() { [ "$(cat out)" = "$1" ] || fail "stdout is not '$1'"; }
expect_err() { grep -qF -- "$1" err || fail "stderr lacks '$1'"; }
expect_size() { [ "$(stat -c %s "$1")" -eq "$2" ] || fail "$1 is not $2 bytes"; }
expect_same() { cmp -s "$1" "$2" || fail "$1 and $2 differ"; }
expect_no_sound_files() {
  ! compgen -G 'Snd*' >/dev/null || fail "a sound file was written: $(echo Snd*)"
}

# The unsigned little-endian number of SIZE bytes at OFFSET of FILE.
number() {
  local value=0 factor=1 byte
  for byte in $(od -An -tu1 -j"$2" -N"$3" "$1"); do
    value=$((value + byte * factor))
    factor=$((factor * 256))
  done
  echo "$value"
}

text() { dd if="$1" bs=1 skip="$2" count="$3" status=none; }

# Presets made by the program itself: empty.mrp applies the start-up record; tone.mrp is the
# start-up record as saved, with oscillator 1 switched on.
make_presets() {
  : >empty.mrp
  "$render" empty.mrp --output startup.xi --save-preset tone.mrp >/dev/null ||
    fail "cannot make the test presets"
  printf '\001' | dd of=tone.mrp bs=1 seek="$kOscillator1Active" conv=notrunc status=none
  rm startup.xi
}

expect_not_silent() {
  if cmp -s "$1" <(head -c $((2 * kSamples)) /dev/zero); then fail "$1 holds silence"; fi
}

case_help() {
  run 0 --help
  grep -q '^Usage: murmitron-render PRESET.mrp' out || fail "no usage line"
  for option in --format --output --save-preset --force; do
    grep -qF -- "$option" out || fail "usage lacks $option"
  done
  [ ! -s err ] || fail "stderr is not empty"
}

case_sound_names() {
  make_presets
  run 0 empty.mrp
  expect_out "Snd0.xi"
  expect_size Snd0.xi $((kXiHeader + 2 * kSamples))
  cp Snd0.xi first.xi
  run 0 empty.mrp
  expect_out "Snd1.xi"
  expect_same Snd0.xi first.xi
  expect_same Snd1.xi first.xi
}

case_formats() {
  make_presets
  local row folder args ext
  # folder|arguments|extension; both spellings of an option's value.
  for row in "xi|--format xi|.xi" "wav|--format=wav|.wav" "le|--format raw-le|.smp" \
    "be|--format=raw-be|.smp" "default||.xi"; do
    IFS='|' read -r folder args ext <<<"$row"
    mkdir "$folder" && cd "$folder" || fail "mkdir $folder"
    # shellcheck disable=SC2086
    run 0 ../tone.mrp $args
    expect_out "Snd0$ext"
    cd ..
  done
  local xi=xi/Snd0.xi wav=wav/Snd0.wav le=le/Snd0.smp be=be/Snd0.smp
  expect_same "$xi" default/Snd0.xi  # xi is the format checked at start

  expect_size "$le" $((2 * kSamples))
  expect_size "$be" $((2 * kSamples))
  expect_not_silent "$le"
  cmp -s "$le" <(dd if="$be" conv=swab status=none) || fail "raw-be is not raw-le byte-swapped"

  [ "$(text "$wav" 0 4)$(text "$wav" 8 4)" = "RIFFWAVE" ] || fail "no RIFF WAVE header"
  expect_size "$wav" $((kWavHeader + 2 * kSamples))
  [ "$(number "$wav" 40 4)" -eq $((2 * kSamples)) ] || fail "wav data size"
  cmp -s "$le" <(tail -c +$((kWavHeader + 1)) "$wav") || fail "wav data is not raw-le"

  [ "$(text "$xi" 0 21)" = "Extended Instrument: " ] || fail "no instrument header"
  expect_size "$xi" $((kXiHeader + 2 * kSamples))
  [ "$(number "$xi" 298 4)" -eq $((2 * kSamples)) ] || fail "xi sample length"
}

case_output() {
  make_presets
  run 0 tone.mrp
  mv Snd0.xi reference.xi

  run 0 tone.mrp --output new.xi
  expect_out "new.xi"
  expect_same new.xi reference.xi
  expect_no_sound_files

  printf 'old' >taken.xi
  run 1 tone.mrp --output taken.xi
  expect_err "taken.xi"
  expect_err "--force"
  expect_out ""
  [ "$(cat taken.xi)" = "old" ] || fail "taken.xi was changed"
  expect_no_sound_files

  run 0 tone.mrp --output taken.xi --force
  expect_out "taken.xi"
  expect_same taken.xi reference.xi

  run 1 tone.mrp --output nowhere/new.xi
  expect_err "nowhere/new.xi: File not found."
  expect_out ""
}

case_save_preset() {
  make_presets
  expect_size tone.mrp "$kPresetSize"
  run 0 tone.mrp --output first.xi --save-preset again
  expect_out "first.xi
again.mrp"
  expect_size again.mrp "$kPresetSize"
  expect_not_silent <(tail -c $((2 * kSamples)) first.xi)
  run 0 again.mrp --output second.xi
  expect_same second.xi first.xi

  printf 'old' >kept.mrp
  run 1 tone.mrp --save-preset kept
  expect_err "kept.mrp"
  expect_err "--force"
  [ "$(cat kept.mrp)" = "old" ] || fail "kept.mrp was changed"
  expect_no_sound_files

  run 0 tone.mrp --save-preset kept.mrp --force --output forced.xi
  expect_same kept.mrp again.mrp
}

case_missing_preset() {
  make_presets
  run 1 missing tone.mrp
  expect_err "missing.mrp: File not found."
  expect_out "Snd0.xi"
  expect_not_silent <(tail -c $((2 * kSamples)) Snd0.xi)
}

case_startup_samples() {
  # The start-up reads its default samples from the current folder, and a preset saved after it
  # names them.
  head -c 64 /dev/urandom >16tone3.smp
  : >empty.mrp
  run 0 empty.mrp --save-preset saved
  [ "$(number saved.mrp "$kSlot1Name" 1)" -eq 11 ] || fail "slot 1 name length"
  [ "$(text saved.mrp $((kSlot1Name + 1)) 11)" = "16tone3.smp" ] || fail "slot 1 name"
  [ "$(number saved.mrp "$kSlot2Name" 1)" -eq 0 ] || fail "slot 2 has a name"
}

case_usage() {
  make_presets
  local args
  for args in "" "--bogus tone.mrp" "-x tone.mrp" "tone.mrp --format" "tone.mrp --format mp3" \
    "tone.mrp --output" "tone.mrp --output=" "tone.mrp empty.mrp --output x.xi" \
    "tone.mrp empty.mrp --save-preset x"; do
    # shellcheck disable=SC2086
    run 2 $args
    expect_err "Usage: murmitron-render"
    expect_out ""
    expect_no_sound_files
  done
}

"case_$case_name"
