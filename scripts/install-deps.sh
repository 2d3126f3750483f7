#!/bin/bash
# Installs the Debian packages the build and the tests need. Safe to run again.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev xvfb xdotool libasound2-dev
  clang libclang-rt-dev
  # independent readers of the XI and WAV files the renderer writes, for the tests
  libxmp-dev
  libsndfile1-dev libsamplerate0-dev sox libsox-fmt-base
  # the sound's description: loudness and true peak, and the FFT of its spectra
  libebur128-dev libkissfft-dev
  # the instrument plugin: the plugin framework's sources, LV2 headers, a host library for the
  # tests, the LV2 tools and schemas' checker, and a real host
  dpf-source lv2-dev liblilv-dev lilv-utils sordi jalv
)
# librtaudio-dev alone pulls JACK 1's libjack-dev, and the JACK 2 server jackd2 installed after it
# silently removes librtaudio-dev again: these four always go into one apt-get call together.
JACK_GROUP=(libjack-jackd2-dev librtaudio-dev librtmidi-dev jackd2)

missing=()
for p in "${PACKAGES[@]}" "${JACK_GROUP[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
for p in "${JACK_GROUP[@]}"; do
  if [[ " ${missing[*]} " == *" $p "* ]]; then
    mapfile -t missing < <(printf '%s\n' "${missing[@]}" "${JACK_GROUP[@]}" | sort -u)
    break
  fi
done

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
