#!/bin/bash
# Installs what is missing, builds, and runs every test: the normal build, then the
# same suite under AddressSanitizer and UndefinedBehaviorSanitizer, then the audio device tests
# under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

scripts/build.sh build
ctest --test-dir build --output-on-failure -j "$(nproc)"

scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DMURMITRON_SANITIZE=ON
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$(nproc)"

# Only the audio device tests are built and run here: they are where threads meet.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMURMITRON_TSAN=ON >/dev/null
cmake --build build-tsan -j "$(nproc)" --target murmitron_audio_device_tests
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan --output-on-failure -L audio
