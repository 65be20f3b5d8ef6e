#!/usr/bin/env bash
# Start-up against a bare gtkmm window. Starts Dravonel and the reference
# program (bench/reference.cpp) in turn on one virtual display, each run with
# a fresh HOME, and prints the medians of the time from the start of the
# process to the first paint of its window and of its resident memory one
# second after the window was mapped, with their ratios to the reference.
#   bench/startup.sh [BUILD_DIR] [RUNS]
# BUILD_DIR: a release build with benchmarks, by default build-bench, made with
#   meson setup build-bench -Dbenchmarks=true --buildtype=release
# RUNS: runs of each program, by default 15. Exits 1 when a ratio is over its
# target (first paint 1.10, memory 1.15).
set -euo pipefail
build=$(cd "${1:-build-bench}" && pwd)
runs=${2:-15}
if [ -z "${DISPLAY:-}" ]; then
  unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS WAYLAND_DISPLAY
  exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
    dbus-run-session -- "$0" "$build" "$runs" 2> >(grep -v 'Failed to set fd limit' >&2)
fi
ninja -C "$build" >/dev/null
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 CANBERRA_DRIVER=null
unset GTK_THEME GDK_SCALE

programs=(dravonel reference)
declare -A path=([dravonel]=$build/src/dravonel [reference]=$build/bench/reference)
declare -A paint=() memory=()

# Prints "map_ms paint_ms rss_kib" for one start of the program.
measure() {
  local home status=0
  home=$(mktemp -d)
  HOME=$home "$build/bench/first-paint" "${path[$1]}" || status=$?
  rm -rf "$home"
  return "$status"
}

median() {
  tr ' ' '\n' | sed '/^$/d' | sort -n |
    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The first start of each fills the caches of the system; it is not counted.
for program in "${programs[@]}"; do measure "$program" >/dev/null; done

for run in $(seq "$runs"); do
  order=("${programs[@]}")
  if ((run % 2 == 0)); then order=(reference dravonel); fi
  for program in "${order[@]}"; do
    result=$(measure "$program")
    read -r _ painted rss <<<"$result"
    paint[$program]+=" $painted"
    memory[$program]+=" $rss"
  done
done

status=0
report() {
  local what=$1 unit=$2 target=$3 ours theirs ratio
  local -n values=$4
  ours=$(median <<<"${values[dravonel]}")
  theirs=$(median <<<"${values[reference]}")
  ratio=$(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.2f", a / b }')
  printf '%-12s dravonel %8s %s   reference %8s %s   ratio %s (target %s)\n' \
    "$what" "$ours" "$unit" "$theirs" "$unit" "$ratio" "$target"
  if awk -v r="$ratio" -v t="$target" 'BEGIN { exit !(r > t) }'; then status=1; fi
}
echo "median of $runs runs each"
report "first paint" ms 1.10 paint
report "memory" KiB 1.15 memory
for program in "${programs[@]}"; do
  echo "$program first paint, ms:${paint[$program]}"
  echo "$program memory, KiB:${memory[$program]}"
done
exit "$status"
