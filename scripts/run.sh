#!/bin/bash
# Installs what is missing, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
echo "The window is not built yet; running the engine benchmarks, which render sound headless."
exec build/bench/murmitron-bench --benchmark_min_time=0.2 "$@"
