#!/bin/bash
# A layer includes only standard headers (the C++ library, the POSIX file and memory calls and the
# compiler's vector intrinsics) and the layers beneath it, so no toolkit or device header creeps in.
# Usage: check_includes.sh DIR LAYER...  (the layers DIR may include)
set -euo pipefail
dir="$1"
shift
layers=$(IFS='|'; echo "$*")
# The file layer reads and writes common audio formats through their libraries.
libraries='^$'
[ "$(basename "$dir")" = files ] && libraries='#\s*include\s*<(sndfile|samplerate)\.h>'
# The analysis layer takes its FFT and its loudness meter from theirs.
[ "$(basename "$dir")" = analysis ] && libraries='#\s*include\s*<(kiss_fftr|ebur128)\.h>'
bad=$(grep -HnE '^\s*#\s*include' "$dir"/*.h "$dir"/*.cpp |
  grep -vE '#\s*include\s*<[a-z_]+>' |
  grep -vE '#\s*include\s*<(fcntl|unistd|sys/mman|sys/stat|sys/types|immintrin)\.h>' |
  grep -vE "#\s*include\s*\"($layers)/[a-z_]+\.h\"" |
  grep -vE "$libraries" || true)
if [ -n "$bad" ]; then
  echo "$dir includes something outside the standard library and the layers $*:"
  echo "$bad"
  exit 1
fi
echo "$dir: standard library and $* only"
