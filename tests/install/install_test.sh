#!/usr/bin/env bash
# Installs the program into a temporary prefix and checks that the installed
# program starts from the data it installed, not from the source or build tree.
#   install_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
work=$(mktemp -d)
passed=0
failed=0
pid=

cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

check() {
  local what=$1
  shift
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $what"; fi
}

prefix=$work/prefix
if ! { meson setup "$work/build" "$source_dir" --prefix="$prefix" -Dtests=false --buildtype=plain &&
       ninja -C "$work/build" && meson install -C "$work/build"; } >"$work/build.log" 2>&1; then
  cat "$work/build.log"
  echo "0 passed, 1 failed"
  exit 1
fi

data=$prefix/share/dravonel
for file in ui/game.ui ui/options.ui ui/victory.ui ui/review.ui ui/shortcuts.ui ui/settings.ui ui/about.ui ui/editor.ui ui/import.ui ui/dravonel.css \
            pixmaps/background.jpg pixmaps/victory.png help/index.html help/manual.css help/settings.png \
            help/de/index.html help/de/settings.png \
            icons/org.example.Dravonel.svg \
            sounds/start.wav sounds/drop.wav sounds/victory.wav \
            lists/English-German.csv lists/French-German.csv lists/Spanish-German.csv; do
  check "installed $file" test -s "$data/$file"
done
check "installed German catalogue" test -s "$prefix/share/locale/de/LC_MESSAGES/dravonel.mo"
for icon in scalable/apps/org.example.Dravonel.svg symbolic/apps/org.example.Dravonel-symbolic.svg \
            16x16/apps/org.example.Dravonel.png 512x512/apps/org.example.Dravonel.png; do
  check "installed icon $icon" test -s "$prefix/share/icons/hicolor/$icon"
done
check "installed desktop entry" grep -q "^Comment\[de\]=Vokabelquiz" \
  "$prefix/share/applications/org.example.Dravonel.desktop"
check "installed metainfo" grep -q "xml:lang=\"de\"" "$prefix/share/metainfo/org.example.Dravonel.metainfo.xml"
check "installed manual page" test -s "$prefix/share/man/man6/dravonel.6"
check "paths filled in" grep -q "$data" "$prefix/bin/dravonel"

# The installed program has no data beside it: it can only start from the prefix.
mkdir -p "$work/home"
HOME=$work/home "$prefix/bin/dravonel" 2>"$work/stderr" &
pid=$!
started=false
for _ in $(seq 200); do
  if gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
       --method org.freedesktop.DBus.NameHasOwner org.example.Dravonel 2>/dev/null | grep -q true &&
     kill -0 "$pid" 2>/dev/null && [ -s "$work/home/.config/dravonel/config.ini" ]; then
    started=true
    break
  fi
  sleep 0.05
done
sleep 0.5
check "installed program starts" $started
check "installed program still runs" kill -0 "$pid"
check "nothing on standard error" test ! -s "$work/stderr"
[ -s "$work/stderr" ] && cat "$work/stderr"
kill -INT "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
pid=

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
