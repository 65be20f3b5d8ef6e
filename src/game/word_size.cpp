#include "game/word_size.hpp"

#include <cmath>

namespace game {

namespace {

// Two lines of the tallest letters, as the label shows them.
constexpr const char* TWO_LINES = "ÅÉg\nÅÉg";

double screen_dpi(Gtk::Widget& widget) {
  const double dpi = widget.get_screen()->get_resolution();
  return dpi > 0 ? dpi : 96.0;
}

Pango::FontDescription sized(Pango::FontDescription font, int px) {
  font.set_absolute_size(px * PANGO_SCALE);
  return font;
}

bool fits(const Glib::RefPtr<Pango::Layout>& layout, const Pango::FontDescription& font, int width, int px, int lines) {
  layout->set_font_description(sized(font, px));
  int text_width = 0;
  int text_height = 0;
  layout->get_pixel_size(text_width, text_height);
  // A word wider than the line is not broken: it stands out of the line.
  return layout->get_line_count() <= lines && text_width <= width;
}

}  // namespace

double font_pixels(const Pango::FontDescription& font, Gtk::Widget& widget) {
  const double size = static_cast<double>(font.get_size()) / PANGO_SCALE;
  if (font.get_size_is_absolute()) return size;
  return size * screen_dpi(widget) / 72.0;
}

int fitting_font_px(const Glib::RefPtr<Pango::Layout>& layout, Pango::FontDescription font, int width, int largest_px,
                    int smallest_px, int lines) {
  layout->set_width(width * PANGO_SCALE);
  layout->set_wrap(Pango::WRAP_WORD);
  if (fits(layout, font, width, largest_px, lines)) return largest_px;
  if (!fits(layout, font, width, smallest_px, lines)) return 0;
  // Fits at `low`, not at `high`.
  int low = smallest_px;
  int high = largest_px;
  while (high - low > 1) {
    const int middle = (low + high) / 2;
    (fits(layout, font, width, middle, lines) ? low : high) = middle;
  }
  return low;
}

WordLabel::WordLabel(Gtk::Label& label, double room_em) : label_(label), room_em_(room_em) {
  // Never wider than its room: the window keeps its layout whatever word shows.
  label_.set_max_width_chars(1);
  connections_.push_back(label_.property_label().signal_changed().connect([this] { refit(); }));
  connections_.push_back(label_.signal_style_updated().connect([this] {
    restyle();
    refit();
  }));
  connections_.push_back(label_.signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
    if (allocation.get_width() == fitted_width_ || pending_.connected()) return;
    // Not while the window is being laid out.
    pending_ = Glib::signal_idle().connect(sigc::track_obj(
        [this] {
          refit();
          return false;
        },
        label_));
  }));
  restyle();
  refit();
}

WordLabel::~WordLabel() {
  pending_.disconnect();
  for (sigc::connection& connection : connections_) connection.disconnect();
}

void WordLabel::restyle() {
  const Glib::RefPtr<Gtk::StyleContext> style = label_.get_style_context();
  const Pango::FontDescription font = style->get_font(label_.get_state_flags());
  const int largest = static_cast<int>(std::lround(WORD_GROWTH * font_pixels(font, label_)));
  if (largest == largest_px_) return;
  largest_px_ = largest;
  // Room for two lines at the largest size, so that the window keeps its
  // height from one vocable to the next.
  Glib::RefPtr<Pango::Layout> layout = label_.create_pango_layout(TWO_LINES);
  layout->set_font_description(sized(font, largest_px_));
  int text_width = 0;
  int text_height = 0;
  layout->get_pixel_size(text_width, text_height);
  const Gtk::Border padding = style->get_padding(label_.get_state_flags());
  label_.set_size_request(room_em_ > 0 ? room_px() : -1, text_height + padding.get_top() + padding.get_bottom());
  fitted_width_ = 0;
}

int WordLabel::room_px() const { return static_cast<int>(std::lround(room_em_ * largest_px_)); }

int WordLabel::width() const {
  const int allocated = label_.get_allocated_width();
  if (label_.get_mapped() && allocated > 1) return allocated;
  return room_px();
}

void WordLabel::refit() {
  const int room = width();
  const Glib::ustring text = label_.get_text();
  if (room <= 0 || (room == fitted_width_ && text == fitted_text_)) return;
  fitted_width_ = room;
  fitted_text_ = text;
  const Pango::FontDescription font = label_.get_style_context()->get_font(label_.get_state_flags());
  Glib::RefPtr<Pango::Layout> layout = label_.create_pango_layout(text);
  const int smallest = static_cast<int>(std::lround(largest_px_ * WORD_SMALLEST_SHARE));
  const int px = fitting_font_px(layout, font, room, largest_px_, smallest, WORD_LINES);
  // A text too long even for two lines of the smallest size takes more
  // lines, broken inside a word where it must: it is never cut.
  const int shown = px > 0 ? px : smallest;
  label_.set_line_wrap_mode(px > 0 ? Pango::WRAP_WORD : Pango::WRAP_WORD_CHAR);
  if (shown == font_px_) return;
  font_px_ = shown;
  // In points, as screen readers and the accessibility tree report sizes.
  const double points = shown * 72.0 / screen_dpi(label_);
  Pango::AttrList attributes;
  Pango::Attribute size = Pango::Attribute::create_attr_size(static_cast<int>(std::lround(points * PANGO_SCALE)));
  attributes.insert(size);
  label_.set_attributes(attributes);
}

}  // namespace game
