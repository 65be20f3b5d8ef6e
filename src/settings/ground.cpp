#include "settings/ground.hpp"

#include <gtkmm/window.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace settings {

namespace {

// The picture's size in pixels against the window's.
constexpr int REDUCTION = 4;

// A disk's place: its box's size in parts of the window's width and height,
// and the box's position as in CSS (0 at the left or top edge, 1 at the right
// or bottom edge). The disk fills the smaller side of its box.
struct Disk {
  double width, height, x, y;
};

// From the bottom up.
constexpr std::array<Disk, 10> DISKS{{
    {0.14, 0.18, -0.05, 0.42},
    {0.10, 0.13, 1.03, 0.52},
    {0.09, 0.12, 0.57, 0.27},
    {0.21, 0.28, 1.02, 0.92},
    {0.19, 0.25, 0.47, 1.03},
    {0.29, 0.38, 0.03, 0.80},
    {0.15, 0.20, 0.74, 0.42},
    {0.26, 0.35, 0.99, 0.00},
    {0.11, 0.15, 0.30, 0.00},
    {0.19, 0.25, 0.03, 0.02},
}};

void draw_disk(const Cairo::RefPtr<Cairo::Context>& cr, const Disk& disk, double width,
               double height) {
  const double box_width = disk.width * width;
  const double box_height = disk.height * height;
  const double centre_x = disk.x * (width - box_width) + box_width / 2;
  const double centre_y = disk.y * (height - box_height) + box_height / 2;
  const double radius = std::min(box_width, box_height) / 2;
  // Even, brightening a little to a rim and fading out just after it.
  auto shade = Cairo::RadialGradient::create(centre_x, centre_y, 0, centre_x, centre_y, radius);
  shade->add_color_stop_rgba(0.0, 1, 1, 1, 0.065);
  shade->add_color_stop_rgba(0.8, 1, 1, 1, 0.065);
  shade->add_color_stop_rgba(0.9, 1, 1, 1, 0.085);
  shade->add_color_stop_rgba(1.0, 1, 1, 1, 0.0);
  cr->set_source(shade);
  cr->arc(centre_x, centre_y, radius, 0, 2 * M_PI);
  cr->fill();
}

// An ellipse about a point at 40% across and 35% down that passes through the
// farthest corner, with the proportions of the farthest sides.
void draw_light(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height) {
  auto light = Cairo::RadialGradient::create(0, 0, 0, 0, 0, 1);
  light->add_color_stop_rgba(0.0, 1, 1, 1, 0.02);
  light->add_color_stop_rgba(0.5, 0, 0, 0, 0.06);
  light->add_color_stop_rgba(1.0, 0, 0, 0, 0.33);
  Cairo::Matrix to_ellipse = Cairo::identity_matrix();
  to_ellipse.translate(0.4 * width, 0.35 * height);
  to_ellipse.scale(0.6 * M_SQRT2 * width, 0.65 * M_SQRT2 * height);
  to_ellipse.invert();
  light->set_matrix(to_ellipse);
  cr->set_source(light);
  cr->rectangle(0, 0, width, height);
  cr->fill();
}

}  // namespace

void draw_ground(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height) {
  for (const Disk& disk : DISKS) draw_disk(cr, disk, width, height);
  draw_light(cr, width, height);
}

Ground::Ground(Gtk::Window& window) {
  Gtk::Widget* area = window.get_child();
  painting_ = area->signal_draw().connect(
      [this, area](const Cairo::RefPtr<Cairo::Context>& cr) {
        paint(*area, cr);
        return false;  // the content is drawn over it
      },
      false);
}

void Ground::paint(Gtk::Widget& area, const Cairo::RefPtr<Cairo::Context>& cr) {
  const int width = area.get_allocated_width();
  const int height = area.get_allocated_height();
  if (width <= 0 || height <= 0) return;
  const int picture_width = (width + REDUCTION - 1) / REDUCTION;
  const int picture_height = (height + REDUCTION - 1) / REDUCTION;
  if (!picture_ || width != width_ || height != height_) {
    // Made like the window's own surface, so that it stays with the display
    // and is not sent again with every frame.
    picture_ = Cairo::Surface::create(cr->get_target(), Cairo::CONTENT_COLOR_ALPHA, picture_width,
                                      picture_height);
    auto picture_cr = Cairo::Context::create(picture_);
    picture_cr->scale(static_cast<double>(picture_width) / width,
                      static_cast<double>(picture_height) / height);
    draw_ground(picture_cr, width, height);
    width_ = width;
    height_ = height;
  }
  cr->save();
  cr->scale(static_cast<double>(width) / picture_width,
            static_cast<double>(height) / picture_height);
  cairo_set_source_surface(cr->cobj(), picture_->cobj(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr->cobj()), CAIRO_FILTER_BILINEAR);
  cairo_pattern_set_extend(cairo_get_source(cr->cobj()), CAIRO_EXTEND_PAD);
  cr->paint();
  cr->restore();
}

}  // namespace settings
