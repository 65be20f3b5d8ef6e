// The ground of the game's windows.
#pragma once

#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <gtkmm/container.h>
#include <gtkmm/enums.h>
#include <sigc++/connection.h>

#include <list>
#include <vector>

namespace Gtk {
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
// pieces. Soft throughout, they are drawn at a quarter of the window's size
// or less, a sixteenth of the pixels of the gradients they are made of; the
// large boxes' soft shadows fall on them too, and the boxes that keep still,
// such as the board, are painted on them with their own background and
// frame.
// Once for each size and layout, all that becomes one opaque picture of the
// window's size, which the display keeps: a frame copies from it, where
// scaling, tiling, gradients and rounded frames on every frame would cost
// the display more than the rest of a frame that redraws the whole window.
// The pictures of the last two layouts are kept, so that switching to full
// screen and back, or from one mode to the other, draws none anew.
class Ground {
 public:
  // Paints the ground under the window's content, whose child must fill it
  // (a border width, not margins).
  // Paints the window's own background as well: the window is made
  // app-paintable.
  explicit Ground(Gtk::Window& window);
  ~Ground() {
    painting_.disconnect();
    sizing_.disconnect();
    window_sizing_.disconnect();
    restyling_.disconnect();
    for (Box& box : boxes_) {
      box.drawing.disconnect();
      box.restyling.disconnect();
    }
  }
  Ground(const Ground&) = delete;
  Ground& operator=(const Ground&) = delete;

  // Paints the soft shadow that `widget`, a child of the window, casts while
  // it shows. Its style keeps a transparent shadow of the same reach: the
  // toolkit then paints none but redraws the ground wherever it falls.
  void cast_shadow(Gtk::Widget& widget);

  // Paints the background and the frame that the stylesheet gives `widget`,
  // a container in the window, into the picture while it shows; the widget
  // itself then draws only its children. For a large box whose own look does
  // not change in play: drawn by the toolkit, its gradient and rounded frame
  // would be worked out again over every part of it that a frame redraws.
  void paint_box(Gtk::Container& widget);

  // How many pictures have been drawn so far: one for each size and layout.
  int pictures_drawn() const { return pictures_drawn_; }

 private:
  // What a picture shows beyond the window's own ground, in its pixels.
  struct Layout {
    int width = 0;
    int height = 0;
    std::vector<ShadowBox> shadows;
    std::vector<ShadowBox> boxes;  // painted as their widgets' styles give them
    bool operator==(const Layout&) const = default;
  };
  struct Picture {
    Layout layout;
    Cairo::RefPtr<Cairo::Surface> surface;
  };

  void paint(Gtk::Widget& area, const Cairo::RefPtr<Cairo::Context>& cr);
  // A widget restyled in the state it had: the stylesheet or the theme has
  // changed, and the pictures are drawn anew. One that loses or gains the
  // focus keeps them.
  void restyled(Gtk::Widget& widget, Gtk::StateFlags& state);
  Layout layout_of(Gtk::Widget& area, int border, int width, int height) const;
  Cairo::RefPtr<Cairo::Surface> draw_picture(const Cairo::RefPtr<Cairo::Surface>& like,
                                             const Layout& layout);

  Gtk::Window& window_;
  sigc::connection painting_;
  sigc::connection sizing_;
  sigc::connection window_sizing_;
  sigc::connection restyling_;
  Gtk::StateFlags state_{};  // the window's when it was last restyled
  std::vector<Gtk::Widget*> casters_;
  struct Box {
    Gtk::Container* widget;
    Gtk::StateFlags state;  // when it was last restyled
    sigc::connection drawing;
    sigc::connection restyling;
  };
  std::list<Box> boxes_;
  std::vector<Picture> pictures_;  // the one last painted first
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
