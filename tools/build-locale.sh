#!/bin/sh
# Compiles message catalogues into the gettext layout:
#   build-locale.sh OUTPUT_DIR lang.po...
set -eu
out=$1
shift
for po in "$@"; do
  lang=$(basename "$po" .po)
  mkdir -p "$out/$lang/LC_MESSAGES"
  msgfmt --check -o "$out/$lang/LC_MESSAGES/dravonel.mo" "$po"
done
touch "$out"
