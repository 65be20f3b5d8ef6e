// The board's cells, painted from pictures.
#pragma once

#include <gtk/gtk.h>

#include <cairomm/context.h>
#include <cairomm/surface.h>

#include <compare>
#include <map>

namespace game {

// Paints each cell whole: the light hole through the board, and over it the
// look that the stylesheet gives the cell (its rim, and a disk once played,
// with their shadows). Each look is drawn once for each size and state, where
// the display keeps it, and copied into every cell that shows it: drawn anew,
// the rims, gradients and blurred shadows of all 42 cells would be worked out
// for every pixel on every frame that shows the board.
class Holes {
 public:
  // Paints `cell`: connected to its "draw" signal, whose own drawing it
  // replaces (a cell holds no child).
  void paint(GtkWidget* cell, cairo_t* cr);

  // Connected to the cell's "style-updated" signal: a cell restyled in the
  // state and for the side it had means the stylesheet or the theme has
  // changed, and every look is drawn anew.
  void restyled(GtkWidget* cell);

  // How many pictures have been drawn so far.
  int pictures_drawn() const { return pictures_drawn_; }

 private:
  // A look: the cell's size, its rim's width, the states that change its look,
  // the side that owns it (0 for none) and how far its shadow reaches beyond it
  // on each side.
  struct Look {
    int width = 0;
    int height = 0;
    int rim = 0;
    GtkStateFlags state = GTK_STATE_FLAG_NORMAL;
    int side = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    auto operator<=>(const Look&) const = default;
  };
  static Look look_of(GtkWidget* cell);

  std::map<Look, Cairo::RefPtr<Cairo::Surface>> pictures_;
  std::map<GtkWidget*, Look> looks_seen_;  // each cell's when it was last restyled
  int pictures_drawn_ = 0;
};

// Draws the hole of a cell `width` by `height` whose rim is `rim` wide, as
// round as the cell: the light falling from the top, and the hole's soft
// upper edge seen a little from above. It reaches half way under the rim, so
// that the rim's soft inner edge lies on the hole, not on the board.
void draw_hole(const Cairo::RefPtr<Cairo::Context>& cr, int width, int height, int rim);

}  // namespace game
