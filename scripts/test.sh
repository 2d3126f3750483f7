#!/bin/bash
# Installs what is missing, builds, and runs every test through the CMake presets: the normal
# build (build/), the same suite under AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/), the audio device tests under ThreadSanitizer (build-tsan/), the render's tests
# with the plain loops alone (build-scalar/), and a short run of each fuzz target built with clang
# and libFuzzer (build-fuzz/).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs="$(nproc)"

# Five builds of one tree: a compiler cache keyed on paths relative to the checkout lets a
# second run, or a second checkout on the same machine, reuse what an earlier one compiled.
if command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
fi

for preset in default asan; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done

# Only the audio device tests and the render's two-thread parts are built and run here: they
# are where threads meet. The JACK server restart test runs in the other builds only: when its
# server dies, libjack's own threads close and read the dead client's socket unordered, a race
# inside the library that no suppression narrower than the whole library would name.
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan

# The render's tests once more with no vector code at all, as on a processor without it.
cmake --preset scalar >/dev/null
cmake --build --preset scalar -j "$jobs"
ctest --preset scalar -j "$jobs"

# About a minute per target, from a copy of its seed corpus.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
fuzz/run.sh "${MURMITRON_FUZZ_SECONDS:-60}"
