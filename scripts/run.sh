#!/bin/bash
# Installs what is missing, builds, and starts the window in build/run/, a working directory
# holding the program's data files (default samples, manual), so its files land there too.
#   scripts/run.sh [PRESET.mrp]
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
scripts/install-deps.sh
scripts/build.sh build
mkdir -p build/run
if [ -d data ] && [ -n "$(ls -A data)" ]; then
  cp -r data/. build/run/
fi
preset=()
[ $# -gt 0 ] && preset=("$(realpath "$1")")
cd build/run
exec "$root/build/src/ui/murmitron" "${preset[@]}"
