// The ground of the game's windows.
#pragma once

#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <gtkmm/enums.h>
#include <sigc++/connection.h>

#include <vector>

namespace Gtk {
class Widget;
class Window;
}

namespace settings {

// A box that casts a shadow, in the window's pixels.
struct ShadowBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int radius = 0;  // of its corners
  bool operator==(const ShadowBox&) const = default;
};

// Over the colour and the grainy tile that the stylesheet lays, a light a
// little above and left of the middle that darkens towards the edges, most of
// all at the bottom right, and faint large disks like out-of-focus game
// pieces. Soft throughout, they are drawn at a quarter of the window's size,
// a sixteenth of the pixels of the gradients they are made of; the large
// boxes' soft shadows fall on them too. Once for each size, they are scaled
// up over the stylesheet's ground into one opaque picture of the window's
// size, which the display keeps: a frame copies from it, where scaling and
// tiling on every frame would cost the display more than the rest of a
// frame that redraws the whole window.
class Ground {
 public:
  // Paints the ground under the window's content, whose child must fill it
  // (a border width, not margins).
  // Paints the window's own background as well: the window is made
  // app-paintable.
  explicit Ground(Gtk::Window& window);
  ~Ground() {
    painting_.disconnect();
    restyling_.disconnect();
  }
  Ground(const Ground&) = delete;
  Ground& operator=(const Ground&) = delete;

  // Paints the soft shadow that `widget`, a child of the window, casts while
  // it shows. Its style keeps a transparent shadow of the same reach: the
  // toolkit then paints none but redraws the ground wherever it falls.
  void cast_shadow(Gtk::Widget& widget);

  // How many pictures have been drawn so far: one for each size and layout.
  int pictures_drawn() const { return pictures_drawn_; }

 private:
  void paint(Gtk::Widget& area, const Cairo::RefPtr<Cairo::Context>& cr);
  void restyled();

  Gtk::Window& window_;
  sigc::connection painting_;
  sigc::connection restyling_;
  Gtk::StateFlags state_{};  // the window's when it was last restyled
  std::vector<Gtk::Widget*> casters_;
  Cairo::RefPtr<Cairo::Surface> picture_;  // of the size below
  int width_ = 0;
  int height_ = 0;
  std::vector<ShadowBox> shadows_;  // the shadows in the picture
  int pictures_drawn_ = 0;
};

// The boxes' shadows as one mask of `width` by `height` pixels, drawn at
// `scale` of the window's size: a shadow 12 pixels under its box and blurred
// by 32, as a stylesheet's "0 12px 32px" would cast it. Its blur is worked
// out at the mask's reduced size, where it costs a sixteenth of the pixels.
Cairo::RefPtr<Cairo::ImageSurface> shadow_mask(int width, int height, double scale,
                                               const std::vector<ShadowBox>& boxes);

// Draws the light and the disks over the rectangle (0, 0, width, height).
void draw_ground(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height);

}  // namespace settings
