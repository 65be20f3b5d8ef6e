// The holes of the board's cells.
#pragma once

#include <gtk/gtk.h>

#include <cairomm/context.h>
#include <cairomm/surface.h>

#include <map>
#include <tuple>

namespace game {

// Paints the light hole under each cell, whose style leaves it clear and
// draws only its rim (and a disk over the hole once the cell is played). A
// hole is drawn once for each size, where the display keeps it, and copied
// into every cell: as a background of the cells' style its shading gradient
// would be worked out anew for every pixel of all 42 cells on every frame.
class Holes {
 public:
  // Paints under `cell`: connected to its "draw" signal before its own
  // handler.
  void paint(GtkWidget* cell, cairo_t* cr);

 private:
  // The holes made for the cells' present size: width, height and rim.
  std::map<std::tuple<int, int, int>, Cairo::RefPtr<Cairo::Surface>> pictures_;
};

// Draws the hole of a cell `width` by `height` whose rim is `rim` wide, as
// round as the cell: the light falling from the top, and the hole's soft
// upper edge seen a little from above. It reaches half way under the rim, so
// that the rim's soft inner edge lies on the hole, not on the board.
void draw_hole(const Cairo::RefPtr<Cairo::Context>& cr, int width, int height, int rim);

}  // namespace game
