// The ground of the game's windows.
#pragma once

#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <sigc++/connection.h>

namespace Gtk {
class Widget;
class Window;
}

namespace settings {

// Over the colour and the grainy tile that the stylesheet lays, a light a
// little above and left of the middle that darkens towards the edges, most of
// all at the bottom right, and faint large disks like out-of-focus game
// pieces. Soft throughout, it is drawn at a quarter of the window's size, once
// for each size, and scaled up where it shows: a sixteenth of the pixels of
// the gradients it is made of.
class Ground {
 public:
  // Paints the ground under the window's content, whose child must fill it
  // (a border width, not margins).
  explicit Ground(Gtk::Window& window);
  ~Ground() { painting_.disconnect(); }
  Ground(const Ground&) = delete;
  Ground& operator=(const Ground&) = delete;

 private:
  void paint(Gtk::Widget& area, const Cairo::RefPtr<Cairo::Context>& cr);

  sigc::connection painting_;
  Cairo::RefPtr<Cairo::Surface> picture_;  // at a quarter of the size below
  int width_ = 0;
  int height_ = 0;
};

// Draws the light and the disks over the rectangle (0, 0, width, height).
void draw_ground(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height);

}  // namespace settings
