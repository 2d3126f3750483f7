#!/bin/bash
# The README's examples of headless rendering, run as written: every ```sh block of its
# "Headless rendering" section in one shell, from a folder that holds "my-sounds" (the default
# samples, a bass and a lead preset, a kick) beside "build/src/cli/murmitron-render", with a home folder
# whose "samples" hold a FLAC file. Each block must succeed, and the files its comments promise
# must be there.
#   readme_examples.sh RENDER README DATA_DIR WORK_DIR
set -euo pipefail
render=$1 readme=$2 data=$3 work=$4

rm -rf "$work"
mkdir -p "$work/my-sounds" "$work/build/src/cli" "$work/home/samples"
ln -s "$render" "$work/build/src/cli/murmitron-render"
cp "$data/16tone2.smp" "$data/16tone3.smp" "$work/my-sounds/"
cd "$work/my-sounds"
: > start.mrp
"$render" start.mrp --set Oscillator1CheckBox=1 --output made.xi --save-preset bass > /dev/null
"$render" bass.mrp --set SineGeneratorFrequencyBar=660 --output made.xi --force \
  --save-preset lead > /dev/null
"$render" bass.mrp --format flac --output "$work/home/samples/kick.flac" > /dev/null
"$render" bass.mrp --format wav --output kick.wav > /dev/null
rm start.mrp made.xi

# The blocks, in their order, as one script.
examples=$(awk '
  /^## / { inside = ($0 == "## Headless rendering") }
  inside && /^```sh$/ { block = 1; next }
  inside && /^```$/ { block = 0; next }
  block { print }
' "$readme")
if [ -z "$examples" ]; then
  echo "no examples found in $readme" >&2
  exit 1
fi

cd "$work"
printf '%s\n' "$examples" > examples.sh
HOME="$work/home" bash -euo pipefail examples.sh > output.txt

missing=0
for file in Snd0.wav Snd1.wav bass.xi bass-checked.mrp bass-bright.wav bass-keys.xi pad-3.wav \
            pack/bass-36.wav pack/bass-48.wav pack/bass-60.wav pack/bass-72.wav pack/bass.sfz \
            kick.smp lasers/Laser-Shoot-1.wav lasers/Laser-Shoot-5.mrp pack-48k/bass.wav \
            pack-48k/lead.wav; do
  if [ ! -s "my-sounds/$file" ]; then
    echo "the examples did not write my-sounds/$file" >&2
    missing=1
  fi
done
exit $missing
