#include "game/holes.hpp"

#include <cmath>

namespace game {

namespace {

// Cells of a few sizes side by side are usual (the board's spare pixels go to
// some), each empty or played, hovered or not; more mean the board has been
// resized, and the old ones can go.
constexpr std::size_t LOOKS_KEPT = 16;

// The stylesheet gives a cell one look in every state but these: a finished
// board, insensitive, and a window without the focus show the cells as they
// were, from the same pictures.
constexpr int LOOK_STATES = GTK_STATE_FLAG_PRELIGHT | GTK_STATE_FLAG_ACTIVE | GTK_STATE_FLAG_CHECKED;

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

Holes::Look Holes::look_of(GtkWidget* cell) {
  GtkStyleContext* style = gtk_widget_get_style_context(cell);
  Look look;
  const GtkStateFlags state = gtk_style_context_get_state(style);
  look.state = static_cast<GtkStateFlags>(state & LOOK_STATES);
  GtkBorder border;
  gtk_style_context_get_border(style, state, &border);
  look.rim = border.top;
  look.side = gtk_style_context_has_class(style, "colorA")   ? 1
              : gtk_style_context_has_class(style, "colorB") ? 2
                                                             : 0;
  GtkAllocation allocation;
  GtkAllocation clip;
  gtk_widget_get_allocation(cell, &allocation);
  gtk_widget_get_clip(cell, &clip);
  look.width = allocation.width;
  look.height = allocation.height;
  look.left = allocation.x - clip.x;
  look.top = allocation.y - clip.y;
  look.right = clip.x + clip.width - allocation.x - allocation.width;
  look.bottom = clip.y + clip.height - allocation.y - allocation.height;
  return look;
}

void Holes::restyled(GtkWidget* cell) {
  Look look = look_of(cell);
  look.state = gtk_style_context_get_state(gtk_widget_get_style_context(cell));
  const auto [seen, added] = looks_seen_.try_emplace(cell, look);
  // Restyled in the same state and for the same side: the stylesheet or the
  // theme has changed under it. (Its size and reach are laid out later.)
  if (!added && seen->second.state == look.state && seen->second.side == look.side &&
      seen->second.rim == look.rim)
    pictures_.clear();
  seen->second = look;
}

void Holes::paint(GtkWidget* cell, cairo_t* cr) {
  const Look look = look_of(cell);
  GtkStyleContext* style = gtk_widget_get_style_context(cell);
  if (pictures_.size() >= LOOKS_KEPT && !pictures_.contains(look)) pictures_.clear();
  Cairo::RefPtr<Cairo::Surface>& picture = pictures_[look];
  if (!picture) {
    // Made like the window's own surface, so that it stays with the display.
    picture = Cairo::RefPtr<Cairo::Surface>(new Cairo::Surface(
        cairo_surface_create_similar(cairo_get_target(cr), CAIRO_CONTENT_COLOR_ALPHA,
                                     look.left + look.width + look.right,
                                     look.top + look.height + look.bottom),
        true));
    auto picture_cr = Cairo::Context::create(picture);
    picture_cr->translate(look.left, look.top);
    if (look.width > 2 * look.rim && look.height > 2 * look.rim)
      draw_hole(picture_cr, look.width, look.height, look.rim);
    GtkBorder margin;
    gtk_style_context_get_margin(style, gtk_style_context_get_state(style), &margin);
    const int box_width = look.width - margin.left - margin.right;
    const int box_height = look.height - margin.top - margin.bottom;
    gtk_render_background(style, picture_cr->cobj(), margin.left, margin.top, box_width, box_height);
    gtk_render_frame(style, picture_cr->cobj(), margin.left, margin.top, box_width, box_height);
    ++pictures_drawn_;
  }
  // Every cell on every frame: the plain calls allocate nothing.
  cairo_set_source_surface(cr, picture->cobj(), -look.left, -look.top);
  cairo_paint(cr);
  if (gtk_widget_has_visible_focus(cell)) gtk_render_focus(style, cr, 0, 0, look.width, look.height);
}

}  // namespace game
