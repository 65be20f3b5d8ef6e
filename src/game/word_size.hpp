// Vocables and translations are read from the back of a classroom: their
// labels set them as large as their room allows, up to half again the size
// their style gives them, and shrink a long one only as far as it must to
// fit two lines broken between words. Nothing is ever cut off.
#pragma once

#include <gtkmm.h>

#include <vector>

namespace game {

// How much larger than its style's font a vocable is set at most.
inline constexpr double WORD_GROWTH = 1.5;
// The lines a vocable may take before it shrinks.
inline constexpr int WORD_LINES = 2;
// The width of a vocable on the main window, in its largest font size: a
// word of twelve letters fits at that size.
inline constexpr double WORD_ROOM_EM = 9;
// Below this share of the largest size a vocable takes more lines instead.
inline constexpr double WORD_SMALLEST_SHARE = 1.0 / 3;

// The size of a font in pixels on this widget's screen.
double font_pixels(const Pango::FontDescription& font, Gtk::Widget& widget);

// The largest size in pixels, from `largest_px` down to `smallest_px`, at
// which `layout`'s text breaks between words into at most `lines` lines of
// at most `width` pixels; 0 when even `smallest_px` needs more.
int fitting_font_px(const Glib::RefPtr<Pango::Layout>& layout, Pango::FontDescription font, int width, int largest_px,
                    int smallest_px, int lines);

// Sizes one label's text by these rules whenever its text, its style or its
// width changes: not on every frame.
class WordLabel {
 public:
  // With `room_em` the label is that many of its largest font sizes wide;
  // with 0 it fits the width its window gives it.
  WordLabel(Gtk::Label& label, double room_em);
  ~WordLabel();
  WordLabel(const WordLabel&) = delete;
  WordLabel& operator=(const WordLabel&) = delete;

  // The size the text is set in now, in pixels.
  int font_px() const { return font_px_; }
  int largest_px() const { return largest_px_; }

 private:
  void restyle();
  void refit();
  // The width its room gives it; 0 when its window decides.
  int room_px() const;
  // The width to fit the text to: the label's own once it shows.
  int width() const;

  Gtk::Label& label_;
  double room_em_;
  int largest_px_ = 0;
  int font_px_ = 0;
  int fitted_width_ = 0;
  Glib::ustring fitted_text_;
  std::vector<sigc::connection> connections_;
  sigc::connection pending_;
};

}  // namespace game
