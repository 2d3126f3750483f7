#!/bin/bash
# Runs each fuzz target for SECONDS from a copy of its seed corpus in a temporary folder, so the
# repository stays clean, and prints each run's figures. A finding is kept as
# BUILD/findings/TARGET-crash-... (with the run's log beside it) and fails the script.
#   fuzz/run.sh SECONDS [TARGET...]      targets: preset sample curve actions audio (default: all five)
#   MURMITRON_FUZZ_BUILD=DIR selects the build tree (default: build-fuzz, the fuzz preset's).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${MURMITRON_FUZZ_BUILD:-build-fuzz}"
seconds="${1:?usage: fuzz/run.sh SECONDS [TARGET...]}"
shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(preset sample curve actions audio)
findings="$build/findings"
mkdir -p "$findings"

work=""
trap '[ -n "$work" ] && rm -rf "$work"' EXIT
status=0
for target in "${targets[@]}"; do
  work="$(mktemp -d)"
  cp -r "fuzz/corpus/$target/." "$work/"
  log="$findings/$target.log"
  start=$(date +%s)
  if "$build/fuzz/murmitron_fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$findings/$target-" "$work" >"$log" 2>&1; then
    result="no finding"
  else
    result="FINDING (see $log)"
    status=1
    tail -n 40 "$log"
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  corpus=$(ls "$work" | wc -l)
  echo "fuzz $target: ${runs:-?} executions in $(($(date +%s) - start)) s," \
       "corpus $(ls "fuzz/corpus/$target" | wc -l) -> $corpus inputs: $result"
  rm -rf "$work"
  work=""
done
exit $status
