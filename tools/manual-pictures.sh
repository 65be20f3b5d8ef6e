#!/usr/bin/env bash
# Makes the pictures of the manuals from the real program, with the
# screenshot tool: the English ones in data/help, the German ones in
# data/help/de; light theme, display scale 1.
#
#   tools/manual-pictures.sh [BUILD_DIR]
#
# Needs what tools/screenshots.sh needs.
set -euo pipefail
# A build with the address sanitizer would report GTK's one-time allocations.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
shots=$(mktemp -d /tmp/dravonel-manual-XXXXXX)
trap 'rm -rf "$shots"' EXIT
"$source_dir/tools/screenshots.sh" "${1:-}" "$shots" manual-en manual-de >/dev/null
for language in en de; do
  folder=data/help$([ "$language" = en ] || echo "/$language")
  for scene in options quiz classic victory review settings-window about-window answer-window; do
    picture=${scene%-window}.png
    # Narrow enough for a laptop's browser, and small for the package.
    convert "$shots/manual-$language-$scene.png" -resize '960x>' -strip \
      -define png:compression-level=9 "$source_dir/$folder/$picture"
    echo "$folder/$picture"
  done
done
