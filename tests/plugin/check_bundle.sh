#!/bin/bash
# The built LV2 bundle is valid against the LV2 schemas (its description, the editor's and the
# factory presets), and lv2info lists the instrument with its ports (stereo out, MIDI in, the
# sound settings and the plugin's own settings), its editor and its presets.
# Usage: check_bundle.sh LV2_FOLDER EXTRA_SCHEMA
set -euo pipefail
folder=$1
extra=$2
bundle=$folder/murmitron.lv2
uri=urn:murmitron:instrument

schemas=$(find /usr/lib/lv2 -name '*.ttl')
# shellcheck disable=SC2086
report=$(sord_validate $schemas "$extra" "$bundle"/*.ttl 2>&1)
if grep -q '^error' <<<"$report"; then
  echo "$report" | grep -A3 '^error' >&2
  exit 1
fi

info=$(LV2_PATH=$folder:/usr/lib/lv2 lv2info "$uri")
expect() {
  if ! grep -qF -- "$1" <<<"$info"; then
    echo "lv2info does not show: $1" >&2
    exit 1
  fi
}
expect "Name:              Murmitron"
expect "Class:             Instrument"
expect "Symbol:      lv2_audio_out_1"
expect "Symbol:      lv2_audio_out_2"
expect "Symbol:      lv2_events_in"
expect "Symbol:      MainVolumeBar"
expect "Name:        Main Volume"
expect "Symbol:      release_ms"
expect "Symbol:      play_once"
expect "Symbol:      velocity_curve"
expect "Symbol:      state_refused"
expect "Binary: file://$bundle/murmitron_ui.so"
expect "Presets:"
expect "Kick - High 808"
echo "valid; $(grep -c 'Symbol:' <<<"$info") ports"
