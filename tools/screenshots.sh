#!/usr/bin/env bash
# Takes pictures of Dravonel's main window under a virtual display, in light
# and dark theme, at display scale 1 and 2, with and without the larger font,
# in each of the program's languages, and once with the
# controls on the other side; then whole screens of common classroom sizes, where the board has to shrink for
# the window to fit.
#
#   tools/screenshots.sh [BUILD_DIR] [OUTPUT_DIR] [VARIANT...]
#
# BUILD_DIR: an existing build folder, brought up to date with ninja; without
# it a build is set up in /tmp/dravonel-shots-build. OUTPUT_DIR defaults to
# /tmp/dravonel-shots. Naming variants (see the table below) takes only those.
# Each picture is named VARIANT-SCENE.png, for example dark-2x-en-quiz.png.
# The scenes come from tools/screenshot-scene.cpp, which opens the real main
# window in one state of a game and captures it. The scenes settings-window
# and about-window take the settings window or the about dialog alone.
# DRAVONEL_SHOT_PAIR="vocable|translation" puts that pair on show in the quiz
# scenes, for example the longest vocable a list may hold.
# Needs: xvfb-run, dbus-run-session, g++, pkg-config, ImageMagick (import).
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-/tmp/dravonel-shots-build}
out=${2:-/tmp/dravonel-shots}
shift $(($# < 2 ? $# : 2))
wanted=" $* "

if [ ! -f "$build/build.ninja" ]; then
  meson setup "$build" "$source_dir" >/dev/null
fi
ninja -C "$build" >/dev/null
build=$(cd "$build" && pwd)

# The driver sits one folder below the build root, as the program does, so
# that it finds the data copied into the build tree.
driver_dir=$build/screenshot-driver
driver=$driver_dir/screenshot-scene
mkdir -p "$driver_dir"
if [ ! -x "$driver" ] || [ "$source_dir/tools/screenshot-scene.cpp" -nt "$driver" ] ||
  [ "$build/src/libdravonel.a" -nt "$driver" ]; then
  sanitize=$(sed -n 's/^b_sanitize *= *\([a-z,]*\).*/\1/p' "$build/meson-private/cmd_line.txt" 2>/dev/null || true)
  flags=()
  if [ -n "$sanitize" ] && [ "$sanitize" != none ]; then flags+=("-fsanitize=$sanitize"); fi
  # shellcheck disable=SC2046
  g++ -std=c++20 -O1 "${flags[@]}" -I"$source_dir/src" -I"$build" \
    "$source_dir/tools/screenshot-scene.cpp" -o "$driver" "$build/src/libdravonel.a" \
    $(pkg-config --cflags --libs gtkmm-3.0 gmodule-no-export-2.0)
fi

mkdir -p "$out"
all_scenes="start options options-empty classic quiz finished victory settings about"
# The virtual screen (a large one shows the window alone; a classroom size
# shows the whole screen), dark theme, display scale, larger font, language,
# the drop buttons below the board with the quiz card on the right (1), and
# the scenes.
big=3000x2400
variants=(
  "light-1x-en         $big      False 1 False en 0 $all_scenes"
  "dark-1x-en          $big      True  1 False en 0 $all_scenes"
  "light-2x-en         $big      False 2 False en 0 classic quiz victory"
  "dark-2x-en          $big      True  2 False en 0 classic quiz victory"
  "light-1x-large-en   $big      False 1 True  en 0 classic quiz victory"
  "dark-1x-large-en    $big      True  1 True  en 0 quiz finished"
  "light-1x-de         $big      False 1 False de 0 options options-empty quiz victory settings-window about-window"
  "dark-2x-large-de    $big      True  2 True  de 0 options options-empty quiz victory settings-window"
  "manual-en           $big      False 1 False en 0 options quiz classic victory review settings-window about-window answer-window"
  "manual-de           $big      False 1 False de 0 options quiz classic victory review settings-window about-window answer-window"
  "light-1x-en-dialogs $big      False 1 False en 0 settings-window about-window shortcuts-window answer-window"
  "dark-1x-en-dialogs  $big      True  1 False en 0 settings-window about-window shortcuts-window answer-window"
  "light-1x-de-dialogs $big      False 1 False de 0 shortcuts-window answer-window"
  "dark-1x-de-dialogs  $big      True  1 False de 0 settings-window about-window shortcuts-window answer-window"
  "light-1x-en-swap    $big      False 1 False en 1 classic quiz"
  "screen-1024-light-en   1024x768  False 1 False en 0 start quiz victory"
  "screen-1024-dark-de    1024x768  True  1 False de 1 quiz"
  "screen-1024-large-en   1024x768  False 1 True  en 0 quiz"
  "screen-1024-large-de   1024x768  True  1 True  de 1 quiz"
  "screen-1280x720-en     1280x720  True  1 True  en 0 quiz"
  "screen-1280x800-light-de 1280x800 False 1 False de 0 quiz"
  "screen-1280x800-dark-en  1280x800 True  1 False en 1 quiz classic"
  "screen-1366x768-large-de 1366x768 False 1 True  de 1 quiz"
  "screen-1920-light-en   1920x1080 False 1 False en 0 quiz"
  "screen-1920-dark-de    1920x1080 True  1 False de 1 quiz"
  "screen-1024-light-ar   1024x768  False 1 False ar 0 quiz options options-empty classic victory"
  "screen-1024-light-tr   1024x768  False 1 False tr 0 quiz options options-empty victory"
  "screen-1024-dark-uk    1024x768  True  1 False uk 0 quiz options options-empty victory"
  "screen-1024-large-ar   1024x768  True  1 True  ar 1 quiz"
  "dialogs-1024-ar        1024x768  False 1 False ar 0 settings-window editor-window import-window about-window shortcuts-window answer-window"
  "dialogs-1024-tr        1024x768  False 1 False tr 0 settings-window editor-window import-window"
  "dialogs-1024-uk        1024x768  False 1 False uk 0 settings-window editor-window import-window"
  "screen-1024-light-fr   1024x768  False 1 False fr 0 quiz options options-empty victory"
  "dialogs-1024-fr        1024x768  False 1 False fr 0 settings-window editor-window import-window shortcuts-window"
  "screen-1024-dark-es   1024x768  True 1 False es 0 quiz options options-empty victory"
  "dialogs-1024-es        1024x768  True 1 False es 0 settings-window editor-window import-window shortcuts-window"
  "screen-1024-light-it   1024x768  False 1 False it 0 quiz options options-empty victory"
  "dialogs-1024-it        1024x768  False 1 False it 0 settings-window editor-window import-window shortcuts-window"
  "screen-1024-dark-pl   1024x768  True 1 False pl 0 quiz options options-empty victory"
  "dialogs-1024-pl        1024x768  True 1 False pl 0 settings-window editor-window import-window shortcuts-window"
  "import-light-en        1024x768  False 1 False en 0 import-window"
  "import-dark-en         1024x768  True  1 False en 0 import-window"
  "import-light-de        1024x768  False 1 False de 0 import-window"
  "import-dark-de         1024x768  True  1 False de 0 import-window"
  "review-light-en        1024x768  False 1 False en 0 review"
  "review-dark-en         1024x768  True  1 False en 0 review"
  "review-light-de        1024x768  False 1 False de 0 review"
  "review-dark-de         1024x768  True  1 False de 0 review"
)

unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY GTK_THEME
status=0
for variant in "${variants[@]}"; do
  read -r name screen dark scale larger language swap scenes <<<"$variant"
  if [ "$wanted" != "  " ] && [[ $wanted != *" $name "* ]]; then continue; fi
  home=$(mktemp -d /tmp/dravonel-shots-home-XXXXXX)
  mkdir -p "$home/.config/dravonel"
  # The manual shows the options as a first lesson finds them, with a sample
  # list, and a default folder named as on a teacher's desktop.
  default_folder=$home
  default_file=
  if [[ $name == manual-* ]]; then
    default_folder=$home/$([ "$language" = de ] && echo Dokumente || echo Documents)
    mkdir -p "$default_folder"
    default_file=$build/data/lists/English-German.csv
  fi
  printf '%s\n' "[General]" "dark_theme = $dark" "larger_font = $larger" \
    "position_control = $swap" "position_arrows = $swap" "sound = False" "timer_length = 5" "" \
    "[Vocabulary]" "selection = source" "default_folder = $default_folder" "default_file = $default_file" "" \
    >"$home/.config/dravonel/config.ini"
  for scene in $scenes; do
    shot=$out/$name-$scene.png
    rm -f "$shot"
    mode=$([ "$screen" = $big ] && echo windows || echo screen)
    if [[ $scene == *-window ]]; then
      mode=dialog
      scene=${scene%-window}
    fi
    HOME=$home GDK_SCALE=$scale LANGUAGE=$language LC_ALL=C.UTF-8 GSETTINGS_BACKEND=memory \
      NO_AT_BRIDGE=1 timeout -k 5 60 \
      xvfb-run -a -s "-screen 0 ${screen}x24 -noreset" \
      dbus-run-session -- "$driver" "$scene" "$shot" "$mode" </dev/null \
      2> >(grep -v 'Failed to set fd limit' >&2) || true
    if [ -s "$shot" ]; then
      echo "$shot"
    else
      echo "failed: $name $scene" >&2
      status=1
    fi
  done
  rm -rf "$home"
done
exit "$status"
