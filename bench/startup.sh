#!/usr/bin/env bash
# Times the real program from its start until its main window is on screen,
# and reads its peak memory then. Runs under its own virtual display.
#   bench/startup.sh [PROGRAM] [RUNS]
set -euo pipefail
program=${1:-build/src/dravonel}
runs=${2:-10}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" dbus-run-session -- "$0" "$program" "$runs"
fi
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 CANBERRA_DRIVER=null
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
times=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  HOME=$home "$program" &
  pid=$!
  timeout 20 xdotool search --sync --onlyvisible --pid "$pid" --name '^Dravonel$' >/dev/null
  end=$(date +%s%N)
  times+=($(((end - start) / 1000000)))
  memory=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  kill -INT "$pid"
  wait "$pid" 2>/dev/null || true
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
echo "start to window, ms: $(echo $sorted | tr '\n' ' ')"
echo "median: $(printf '%s\n' $sorted | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}') ms"
echo "peak memory of the last run: $((memory / 1024)) MiB"
