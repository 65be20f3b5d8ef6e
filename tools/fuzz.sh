#!/usr/bin/env bash
# Runs each fuzz target with libFuzzer for a while, from the seed corpus in
# tests/fuzz/corpus. New inputs go to a work corpus, never into the
# repository; an input that finds a fault is kept in build-fuzz/findings and
# belongs, once mended, in tests/fuzz/regressions/TARGET.
#   tools/fuzz.sh [SECONDS_EACH] [TARGET...]     (default 600, all targets)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(config list natural_order)

build=build-fuzz
if [ ! -f "$build/build.ninja" ]; then
  CXX=clang++ CC=clang meson setup "$build" -Dfuzzing=true -Dtests=false \
    -Db_sanitize=address,undefined -Db_lundef=false --buildtype=debugoptimized
fi
ninja -C "$build" $(printf 'tests/fuzz/%s-fuzz ' "${targets[@]}")

status=0
for target in "${targets[@]}"; do
  work=$build/corpus/$target
  findings=$build/findings/$target
  mkdir -p "$work" "$findings"
  echo "== $target: $seconds s"
  "$build/tests/fuzz/$target-fuzz" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$findings/" -max_len=4096 "$work" "tests/fuzz/corpus/$target" \
    "tests/fuzz/regressions/$target" 2>&1 | grep -E '^(#[0-9]+.*DONE|Done [0-9]+ runs|stat::number_of_executed_units|stat::new_units_added|==[0-9]+==ERROR|SUMMARY|property broken)' ||
    true
  if [ -n "$(ls -A "$findings")" ]; then
    echo "$target: findings in $findings"
    status=1
  fi
done
exit "$status"
