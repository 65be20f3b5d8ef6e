#!/usr/bin/env bash
# Builds the Debian package from the tracked sources, checks it with lintian,
# unpacks it into a temporary root and starts the program from there to its
# main window. Needs a display and a session bus.
#   deb_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
passed=0
failed=0
pid=

cleanup() {
  if [ -n "$pid" ]; then
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

check() {
  local what=$1
  shift
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $what"; fi
}

finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit
}

# Only what the repository holds goes into the package, as from a fresh clone.
mkdir "$work/dravonel"
if git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1; then
  git -C "$source_dir" ls-files -z | (cd "$source_dir" && xargs -0 cp --parents -t "$work/dravonel")
else
  cp -r "$source_dir/." "$work/dravonel"
  rm -rf "$work/dravonel"/build*
fi

version=$(dpkg-parsechangelog -l "$work/dravonel/debian/changelog" -S Version)
deb=$work/dravonel_${version}_$(dpkg --print-architecture).deb
(cd "$work/dravonel" && dpkg-buildpackage -b -us -uc) >"$work/build.log" 2>&1
check "package builds" test -s "$deb"
if [ ! -s "$deb" ]; then
  tail -40 "$work/build.log"
  finish
fi

lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1
cat "$work/lintian.log"
check "no lintian error" test -z "$(grep '^E:' "$work/lintian.log")"

root=$work/root
dpkg-deb -x "$deb" "$root"
for file in usr/bin/dravonel usr/share/dravonel/ui/game.ui usr/share/dravonel/pixmaps/victory.png \
            usr/share/dravonel/lists/English-German.csv usr/share/dravonel/help/index.html \
            usr/share/dravonel/help/de/index.html \
            usr/share/locale/de/LC_MESSAGES/dravonel.mo \
            usr/share/applications/org.example.Dravonel.desktop \
            usr/share/metainfo/org.example.Dravonel.metainfo.xml \
            usr/share/icons/hicolor/scalable/apps/org.example.Dravonel.svg \
            usr/share/icons/hicolor/48x48/apps/org.example.Dravonel.png \
            usr/share/man/man6/dravonel.6.gz; do
  check "package holds $file" test -s "$root/$file"
done
check "desktop entry starts the program" grep -qx "Exec=dravonel" \
  "$root/usr/share/applications/org.example.Dravonel.desktop"

# The unpacked program finds its data under the root's share/.
mkdir -p "$work/home"
HOME=$work/home GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 "$root/usr/bin/dravonel" 2>"$work/stderr" &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Dravonel$' 2>/dev/null | head -1)
check "unpacked program shows its main window" test -n "$window"
check "unpacked program still runs" kill -0 "$pid"
check "nothing on standard error" test ! -s "$work/stderr"
cat "$work/stderr"
finish
