#include "game/holes.hpp"

#include <cmath>

namespace game {

namespace {

// Cells of a few sizes side by side are usual (the board's spare pixels go to
// some); more mean the board has been resized, and the old ones can go.
constexpr std::size_t SIZES_KEPT = 4;

}  // namespace

void draw_hole(const Cairo::RefPtr<Cairo::Context>& cr, int width, int height, int rim) {
  const double inside_width = width - 2 * rim;
  const double inside_height = height - 2 * rim;
  cr->save();
  cr->save();
  cr->translate(width / 2.0, height / 2.0);
  cr->scale((width - rim) / 2.0, (height - rim) / 2.0);
  cr->arc(0, 0, 1, 0, 2 * M_PI);
  cr->restore();
  cr->clip();

  auto light = Cairo::LinearGradient::create(0, rim, 0, rim + inside_height);
  light->add_color_stop_rgb(0.0, 0xc9 / 255.0, 0xd4 / 255.0, 0xe3 / 255.0);
  light->add_color_stop_rgb(0.4, 0xee / 255.0, 0xf2 / 255.0, 0xf8 / 255.0);
  light->add_color_stop_rgb(1.0, 0xf8 / 255.0, 0xfa / 255.0, 0xfd / 255.0);
  cr->set_source(light);
  cr->paint();

  // Clear in the middle, darkening towards the edge of an ellipse reaching
  // 55% of the hole each way about a centre set 5% below its middle.
  auto shade = Cairo::RadialGradient::create(0, 0, 0, 0, 0, 1);
  shade->add_color_stop_rgba(0.6, 0, 0, 0, 0);
  shade->add_color_stop_rgba(0.7, 0, 0, 0, 0.013);
  shade->add_color_stop_rgba(0.8, 0, 0, 0, 0.052);
  shade->add_color_stop_rgba(0.9, 0, 0, 0, 0.15);
  shade->add_color_stop_rgba(1.0, 0, 0, 0, 0.26);
  Cairo::Matrix to_ellipse = Cairo::identity_matrix();
  to_ellipse.translate(rim + 0.5 * inside_width, rim + 0.55 * inside_height);
  to_ellipse.scale(0.55 * inside_width, 0.55 * inside_height);
  to_ellipse.invert();
  shade->set_matrix(to_ellipse);
  cr->set_source(shade);
  cr->paint();
  cr->restore();
}

void Holes::paint(GtkWidget* cell, cairo_t* cr) {
  const int width = gtk_widget_get_allocated_width(cell);
  const int height = gtk_widget_get_allocated_height(cell);
  GtkStyleContext* style = gtk_widget_get_style_context(cell);
  GtkBorder border;
  gtk_style_context_get_border(style, gtk_style_context_get_state(style), &border);
  const int rim = border.top;
  if (width <= 2 * rim || height <= 2 * rim) return;

  const auto size = std::make_tuple(width, height, rim);
  if (pictures_.size() >= SIZES_KEPT && !pictures_.contains(size)) pictures_.clear();
  Cairo::RefPtr<Cairo::Surface>& picture = pictures_[size];
  if (!picture) {
    // Made like the window's own surface, so that it stays with the display.
    picture = Cairo::RefPtr<Cairo::Surface>(new Cairo::Surface(cairo_surface_create_similar(
        cairo_get_target(cr), CAIRO_CONTENT_COLOR_ALPHA, width, height), true));
    draw_hole(Cairo::Context::create(picture), width, height, rim);
  }
  // Every cell on every frame: the plain calls allocate nothing.
  cairo_set_source_surface(cr, picture->cobj(), 0, 0);
  cairo_paint(cr);
}

}  // namespace game
