#!/usr/bin/env bash
# Runs the soak benchmark on its own virtual display and session bus, with the
# accessibility bridge on as on a desktop, and without a sound card.
# The display offers no shared memory: cairo would otherwise pass pictures
# through pools of X shared memory that come and go as it draws, and the
# pages of those that happen to be alive at a mark swing the figure by a
# megabyte either way, whatever the program keeps.
#   bench/soak.sh [PROGRAM] [GAMES]
set -euo pipefail
program=${1:-build-bench/bench/soak-bench}
games=${2:-100}
if [ -z "${DISPLAY:-}" ]; then
  unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS NO_AT_BRIDGE
  exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset -extension MIT-SHM" dbus-run-session -- "$0" "$program" "$games"
fi
export GSETTINGS_BACKEND=memory CANBERRA_DRIVER=null
exec "$program" "$games"
