#!/bin/bash
# The engine is free of any toolkit: its files include only standard headers and each other.
set -euo pipefail
dir="$1"
bad=$(grep -HnE '^\s*#\s*include' "$dir"/*.h "$dir"/*.cpp |
  grep -vE '#\s*include\s*<[a-z_]+>' | grep -vE '#\s*include\s*"engine/[a-z_]+\.h"' || true)
if [ -n "$bad" ]; then
  echo "engine files include something outside the standard library:"
  echo "$bad"
  exit 1
fi
echo "engine includes: standard library only"
