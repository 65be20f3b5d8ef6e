#!/usr/bin/env bash
# Makes the release tarball with meson dist from the committed sources,
# unpacks it elsewhere and runs the whole test command there, so the tarball
# is known to build and pass on its own.
#   tools/dist-check.sh
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
meson setup "$work/build" >/dev/null
meson dist -C "$work/build" --no-tests --formats xztar
tarball=$(ls "$work"/build/meson-dist/*.tar.xz)
tar -xf "$tarball" -C "$work"
cd "$work/$(basename "$tarball" .tar.xz)"
tools/dev test
