#!/usr/bin/env bash
# Generates Dravonel's artwork:
#   data/pixmaps/background.jpg     128x128 grainy tile under the main window
#   data/pixmaps/victory.png        128x128 trophy shown in the victory window
#   data/icons/org.example.Dravonel.svg  application icon (hand-written SVG)
#   data/icons/hicolor/NxN/apps/org.example.Dravonel.png  the icon rendered at 16 to 512 pixels
# Raster art is drawn with ImageMagick primitives; the icon is rendered with
# rsvg-convert (package librsvg2-bin) when present, otherwise with convert.
# Usage: tools/make-images.sh   (may be run from any directory)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
pixmaps="$root/data/pixmaps"
icons="$root/data/icons"

# Prefer ImageMagick's own convert over any wrapper earlier in PATH.
if [[ -x /usr/bin/convert ]]; then
    im=/usr/bin/convert
elif command -v convert >/dev/null 2>&1; then
    im="$(command -v convert)"
else
    echo "make-images.sh: ImageMagick's convert is required" >&2
    exit 1
fi

mkdir -p "$pixmaps" "$icons"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# ------------------------------------------------------------ background.jpg
# The grainy ground of the game's windows, a small tile that the stylesheet
# repeats; the program paints the light and the faint large disks over it
# (src/settings/ground.cpp). The grain is neutral grey noise blended in soft-light, so
# the tile keeps the one colour on average and repeats without seams.
"$im" -size 128x128 xc:'#808080' -seed 7 -attenuate 0.35 +noise Gaussian \
    -colorspace Gray -virtual-pixel tile -blur 0x0.6 "$work/bg-grain.png"
"$im" -size 128x128 xc:'#324356' \
    \( "$work/bg-grain.png" -alpha set -channel A -evaluate set 60% +channel \) \
    -compose soft-light -composite \
    -alpha off -strip -sampling-factor 4:2:0 -quality 90 \
    "$pixmaps/background.jpg"

# --------------------------------------------------------------- victory.png
# A flat gold trophy with a star, two sparkles and a dark-blue plinth that
# carries a row of four gold disks. Drawn at 4x (512x512) and scaled down
# for smooth edges; the background stays transparent.

# star CX CY OUTER INNER POINTS [ROTATION_DEG] -> "x,y x,y ..." polygon points
star() {
    awk -v cx="$1" -v cy="$2" -v ro="$3" -v ri="$4" -v n="$5" -v rot="${6:-0}" 'BEGIN {
        pi = atan2(0, -1)
        for (i = 0; i < 2 * n; i++) {
            r = (i % 2 == 0) ? ro : ri
            a = -pi / 2 + rot * pi / 180 + i * pi / n
            printf "%s%.1f,%.1f", (i ? " " : ""), cx + r * cos(a), cy + r * sin(a)
        }
    }'
}

gold='#ffd700'        # main gold, the same as team A's disks
gold_shade='#e8b900'  # right-hand, shaded side of the cup
gold_deep='#b8860b'   # outlines and the cup's inside
gold_light='#fff4b3'  # highlights
plinth='#24406e'      # plinth, the blue of the board
plinth_top='#345a94'

"$im" -size 512x512 xc:none \
    -fill 'rgba(0,0,0,0.22)' -stroke none -draw "ellipse 256,478 170,16 0,360" \
    -blur 0x6 "$work/v-shadow.png"

# Handles, drawn first so the bowl overlaps their inner ends.
handles=(
    -fill none -strokewidth 22 -stroke "$gold_deep"
    -draw "path 'M 150,118 C 58,112 58,250 196,262'"
    -draw "path 'M 362,118 C 454,112 454,250 316,262'"
    -strokewidth 12 -stroke "$gold"
    -draw "path 'M 150,118 C 58,112 58,250 196,262'"
    -draw "path 'M 362,118 C 454,112 454,250 316,262'"
)
# Bowl: gold body with outline, shaded right half and a highlight stripe;
# then the rim with the dark inside of the cup.
bowl=(
    -strokewidth 6 -stroke "$gold_deep" -fill "$gold"
    -draw "path 'M 136,92 L 376,92 C 376,236 326,306 256,306 C 186,306 136,236 136,92 Z'"
    -stroke none -fill "$gold_shade"
    -draw "path 'M 256,95 L 373,95 C 373,234 324,303 256,303 Z'"
    -fill "$gold_light"
    -draw "path 'M 162,112 L 184,112 C 184,188 200,238 230,276 C 190,250 164,196 162,112 Z'"
    -stroke "$gold_deep" -strokewidth 6 -fill "$gold"
    -draw "ellipse 256,92 122,22 0,360"
    -stroke none -fill "$gold_deep" -draw "ellipse 256,94 104,13 0,360"
)
# Stem, knob and foot.
stem=(
    -stroke "$gold_deep" -strokewidth 6 -fill "$gold"
    -draw "path 'M 232,300 L 280,300 L 270,356 L 242,356 Z'"
    -draw "ellipse 256,356 34,11 0,360"
    -draw "path 'M 228,366 L 284,366 L 318,412 L 194,412 Z'"
    -stroke none -fill "$gold_shade"
    -draw "path 'M 256,369 L 282,369 L 313,409 L 256,409 Z'"
)
# Plinth carrying four gold disks in a row.
base=(
    -stroke '#16294a' -strokewidth 6 -fill "$plinth"
    -draw "roundrectangle 150,410 362,474 14,14"
    -stroke none -fill "$plinth_top" -draw "roundrectangle 156,414 356,424 5,5"
    -stroke "$gold_deep" -strokewidth 4 -fill "$gold"
    -draw "circle 187,446 187,461" -draw "circle 233,446 233,461"
    -draw "circle 279,446 279,461" -draw "circle 325,446 325,461"
)
# Star on the bowl and gold sparkles around the cup.
stars=(
    -stroke "$gold_deep" -strokewidth 6 -fill '#fffdf0'
    -draw "polygon $(star 256 186 56 23 5)"
    -stroke "$gold_deep" -strokewidth 3 -fill "$gold"
    -draw "polygon $(star 84 60 38 9 4)"
    -draw "polygon $(star 432 42 28 7 4)"
    -draw "polygon $(star 454 318 22 6 4)"
)
"$im" -size 512x512 xc:none \
    "${handles[@]}" "${bowl[@]}" "${stem[@]}" "${base[@]}" "${stars[@]}" \
    "$work/v-trophy.png"

"$im" "$work/v-shadow.png" "$work/v-trophy.png" -compose over -composite \
    -filter Lanczos -resize 128x128 -strip \
    -define png:color-type=6 "$pixmaps/victory.png"

# ------------------------------------------------------------------ the icon
# A rounded blue board panel with a 4x4 grid of holes; gold and deep red
# disks fill the lower-right part and gold completes a diagonal four-in-a-row.
svg="$icons/org.example.Dravonel.svg"
cat >"$svg" <<'SVG'
<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"
     width="128" height="128" viewBox="0 0 128 128">
  <title>Dravonel</title>
  <defs>
    <linearGradient id="panel" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#4f8ff0"/>
      <stop offset="1" stop-color="#1f55b0"/>
    </linearGradient>
    <linearGradient id="hole" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#0a1d45"/>
      <stop offset="1" stop-color="#1c4690"/>
    </linearGradient>
    <radialGradient id="gold" cx="0.38" cy="0.32" r="0.75">
      <stop offset="0" stop-color="#fff4a8"/>
      <stop offset="0.45" stop-color="#ffd700"/>
      <stop offset="1" stop-color="#c9a000"/>
    </radialGradient>
    <radialGradient id="red" cx="0.38" cy="0.32" r="0.75">
      <stop offset="0" stop-color="#d9473f"/>
      <stop offset="0.5" stop-color="#990000"/>
      <stop offset="1" stop-color="#5e0000"/>
    </radialGradient>
    <!-- An empty hole; disks are drawn on top of it. -->
    <circle id="h" r="9.5" fill="url(#hole)"/>
    <g id="g">
      <circle r="8.5" fill="url(#gold)" stroke="#a88300" stroke-width="0.8"/>
      <circle r="5.2" fill="none" stroke="#fff6c0" stroke-opacity="0.55" stroke-width="0.9"/>
    </g>
    <g id="r">
      <circle r="8.5" fill="url(#red)" stroke="#4a0000" stroke-width="0.8"/>
      <circle r="5.2" fill="none" stroke="#ff9a90" stroke-opacity="0.45" stroke-width="0.9"/>
    </g>
  </defs>

  <!-- panel with a soft drop shadow and a light top edge -->
  <rect x="10" y="13" width="108" height="108" rx="18" fill="#000" fill-opacity="0.25"/>
  <rect x="10" y="10" width="108" height="108" rx="18" fill="url(#panel)"
        stroke="#173f85" stroke-width="2"/>
  <path d="M 26,12 H 102 A 15,15 0 0 1 116,24" fill="none"
        stroke="#9cc4ff" stroke-opacity="0.6" stroke-width="1.5" stroke-linecap="round"/>

  <!-- holes: columns at x = 26.5, 51.5, 76.5, 101.5; rows likewise -->
  <g>
    <use xlink:href="#h" x="26.5" y="26.5"/>  <use xlink:href="#h" x="51.5" y="26.5"/>
    <use xlink:href="#h" x="76.5" y="26.5"/>  <use xlink:href="#h" x="101.5" y="26.5"/>
    <use xlink:href="#h" x="26.5" y="51.5"/>  <use xlink:href="#h" x="51.5" y="51.5"/>
    <use xlink:href="#h" x="76.5" y="51.5"/>  <use xlink:href="#h" x="101.5" y="51.5"/>
    <use xlink:href="#h" x="26.5" y="76.5"/>  <use xlink:href="#h" x="51.5" y="76.5"/>
    <use xlink:href="#h" x="76.5" y="76.5"/>  <use xlink:href="#h" x="101.5" y="76.5"/>
    <use xlink:href="#h" x="26.5" y="101.5"/> <use xlink:href="#h" x="51.5" y="101.5"/>
    <use xlink:href="#h" x="76.5" y="101.5"/> <use xlink:href="#h" x="101.5" y="101.5"/>
  </g>

  <!-- disks, stacked from the bottom of each column -->
  <g>
    <use xlink:href="#g" x="26.5" y="101.5"/>
    <use xlink:href="#r" x="51.5" y="101.5"/>
    <use xlink:href="#g" x="51.5" y="76.5"/>
    <use xlink:href="#r" x="76.5" y="101.5"/>
    <use xlink:href="#g" x="76.5" y="76.5"/>
    <use xlink:href="#g" x="76.5" y="51.5"/>
    <use xlink:href="#r" x="101.5" y="101.5"/>
    <use xlink:href="#r" x="101.5" y="76.5"/>
    <use xlink:href="#r" x="101.5" y="51.5"/>
    <use xlink:href="#g" x="101.5" y="26.5"/>
  </g>
</svg>
SVG

# The theme's sizes of the icon, for desktops and menus that do not draw SVG.
for size in 16 24 32 48 64 128 256 512; do
    folder="$icons/hicolor/${size}x${size}/apps"
    mkdir -p "$folder"
    if command -v rsvg-convert >/dev/null 2>&1; then
        rsvg-convert -w "$size" -h "$size" -f png -o "$work/icon.png" "$svg"
    else
        "$im" -background none -density $((96 * size / 128 + 1)) "$svg" -resize "${size}x${size}" "$work/icon.png"
    fi
    "$im" "$work/icon.png" -strip -define png:color-type=6 "$folder/org.example.Dravonel.png"
done

exit 0
