#include "settings/ground.hpp"

#include <gtkmm/window.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

namespace settings {

namespace {

// The light's picture is at most a quarter of the window's size, and no
// wider than this: soft throughout, it looks the same on a 4K screen as on
// a 1920 one, and takes no longer to draw.
constexpr int LIGHT_WIDTH = 480;
constexpr int LEAST_REDUCTION = 4;

// Two layouts: windowed and full screen, or Classic and Team.
constexpr std::size_t PICTURES_KEPT = 2;

// A cast shadow: how far under its box, how blurred (as a stylesheet's blur
// radius, twice the deviation of the blur) and how dark.
constexpr double SHADOW_OFFSET = 12;
constexpr double SHADOW_BLUR = 32;
constexpr double SHADOW_OPACITY = 0.55;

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

void rounded_box(const Cairo::RefPtr<Cairo::Context>& cr, double x, double y, double width,
                 double height, double radius) {
  radius = std::min({radius, width / 2, height / 2});
  cr->begin_new_sub_path();
  cr->arc(x + width - radius, y + radius, radius, -M_PI / 2, 0);
  cr->arc(x + width - radius, y + height - radius, radius, 0, M_PI / 2);
  cr->arc(x + radius, y + height - radius, radius, M_PI / 2, M_PI);
  cr->arc(x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
  cr->close_path();
}

// One pass of a box blur over `count` bytes `step` apart: each becomes the
// mean of the `reach` bytes each side of it and itself, nothing beyond the ends.
void blur_line(unsigned char* first, int count, std::ptrdiff_t step, int reach,
               std::vector<int>& values) {
  values.resize(count);
  for (int i = 0; i < count; ++i) values[i] = first[i * step];
  const int span = 2 * reach + 1;
  int sum = 0;
  for (int i = 0; i <= reach && i < count; ++i) sum += values[i];
  for (int i = 0; i < count; ++i) {
    first[i * step] = static_cast<unsigned char>((sum + span / 2) / span);
    if (i + reach + 1 < count) sum += values[i + reach + 1];
    if (i - reach >= 0) sum -= values[i - reach];
  }
}

// How far each of the three box blurs that come close to a Gaussian blur of
// this deviation reaches each side.
int blur_reach(double deviation) {
  return static_cast<int>(std::lround((std::sqrt(4 * deviation * deviation + 1) - 1) / 2));
}

void blur(const Cairo::RefPtr<Cairo::ImageSurface>& mask, int reach) {
  if (reach < 1) return;
  mask->flush();
  unsigned char* data = mask->get_data();
  const int stride = mask->get_stride();
  const int width = mask->get_width();
  const int height = mask->get_height();
  std::vector<int> values;
  for (int pass = 0; pass < 3; ++pass) {
    for (int row = 0; row < height; ++row) blur_line(data + row * stride, width, 1, reach, values);
    for (int column = 0; column < width; ++column) blur_line(data + column, height, stride, reach, values);
  }
  mask->mark_dirty();
}

// The border width of the window's child: outside its allocation, inside the
// window's content.
int border_width(Gtk::Widget& child) {
  return GTK_IS_CONTAINER(child.gobj())
             ? static_cast<int>(gtk_container_get_border_width(GTK_CONTAINER(child.gobj())))
             : 0;
}

int border_radius(Gtk::Widget& widget) {
  GtkStyleContext* style = widget.get_style_context()->gobj();
  int radius = 0;
  gtk_style_context_get(style, gtk_style_context_get_state(style), "border-radius", &radius, nullptr);
  return radius;
}

}  // namespace

Cairo::RefPtr<Cairo::ImageSurface> shadow_mask(int width, int height, double scale,
                                               const std::vector<ShadowBox>& boxes) {
  // Blurred with a margin all round, as a shadow past the window's edge
  // still darkens the ground inside it.
  const int reach = blur_reach(SHADOW_BLUR / 2 * scale);
  const int margin = 3 * reach;
  auto blurred = Cairo::ImageSurface::create(Cairo::FORMAT_A8, width + 2 * margin, height + 2 * margin);
  auto cr = Cairo::Context::create(blurred);
  cr->translate(margin, margin);
  cr->scale(scale, scale);
  for (const ShadowBox& box : boxes)
    rounded_box(cr, box.x, box.y + SHADOW_OFFSET, box.width, box.height, box.radius);
  cr->fill();
  blur(blurred, reach);

  auto mask = Cairo::ImageSurface::create(Cairo::FORMAT_A8, width, height);
  auto mask_cr = Cairo::Context::create(mask);
  mask_cr->set_source(blurred, -margin, -margin);
  mask_cr->set_operator(Cairo::OPERATOR_SOURCE);
  mask_cr->paint();
  mask->flush();
  return mask;
}

void draw_ground(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height) {
  for (const Disk& disk : DISKS) draw_disk(cr, disk, width, height);
  draw_light(cr, width, height);
}

namespace {

// How many of the window's pixels a pixel of the light's picture stands for,
// each way.
int reduction_for(int width) { return std::max(LEAST_REDUCTION, (width + LIGHT_WIDTH - 1) / LIGHT_WIDTH); }

int reduced(int size, int reduction) { return (size + reduction - 1) / reduction; }

// The light, the disks and the boxes' shadows, at a quarter of the size or
// less: soft throughout, they lose nothing when scaled up.
Cairo::RefPtr<Cairo::Surface> light_picture(const Cairo::RefPtr<Cairo::Surface>& like, int width,
                                            int height, const std::vector<ShadowBox>& shadows) {
  const int reduction = reduction_for(width);
  const int picture_width = reduced(width, reduction);
  const int picture_height = reduced(height, reduction);
  auto picture = Cairo::Surface::create(like, Cairo::CONTENT_COLOR_ALPHA, picture_width, picture_height);
  auto cr = Cairo::Context::create(picture);
  cr->scale(static_cast<double>(picture_width) / width, static_cast<double>(picture_height) / height);
  draw_ground(cr, width, height);
  if (!shadows.empty()) {
    cr->set_identity_matrix();
    cr->set_source_rgba(0, 0, 0, SHADOW_OPACITY);
    cr->mask(shadow_mask(picture_width, picture_height, static_cast<double>(picture_width) / width,
                         shadows),
             0, 0);
  }
  return picture;
}

}  // namespace

Ground::Ground(Gtk::Window& window) : window_(window) {
  // The picture holds the window's own background too.
  window.set_app_paintable(true);
  restyling_ = window.signal_style_updated().connect([this] { restyled(window_, state_); });
  state_ = window.get_style_context()->get_state();
  Gtk::Widget* area = window.get_child();
  // The child's drawing takes in its border, which is ground too, and ends
  // at the window's content, as nothing beyond it shows: left to the
  // toolkit, it kept to the child's allocation, which left black bars at the
  // sides of a full screen, and grew with the reach of what the child holds,
  // which made the window redraw whole when the first disk's shadow fell
  // past its bottom edge.
  sizing_ = area->signal_size_allocate().connect(
      [area](Gtk::Allocation& allocation) {
        const int border = border_width(*area);
        const GdkRectangle content{allocation.get_x() - border, allocation.get_y() - border,
                                   allocation.get_width() + 2 * border, allocation.get_height() + 2 * border};
        gtk_widget_set_clip(area->gobj(), &content);
      },
      true);
  // Nor does the window's own drawing reach past its edges, whatever its
  // header bar or its popovers reach.
  window_sizing_ = window.signal_size_allocate().connect(
      [&window](Gtk::Allocation& allocation) {
        const GdkRectangle whole{allocation.get_x(), allocation.get_y(), allocation.get_width(),
                                 allocation.get_height()};
        gtk_widget_set_clip(GTK_WIDGET(window.gobj()), &whole);
      },
      true);
  painting_ = area->signal_draw().connect(
      [this, area](const Cairo::RefPtr<Cairo::Context>& cr) {
        paint(*area, cr);
        return false;  // the content is drawn over it
      },
      false);
}

void Ground::restyled(Gtk::Widget& widget, Gtk::StateFlags& state) {
  const Gtk::StateFlags now = widget.get_style_context()->get_state();
  if (now == state) pictures_.clear();
  state = now;
}

void Ground::cast_shadow(Gtk::Widget& widget) { casters_.push_back(&widget); }

void Ground::paint_box(Gtk::Container& widget) {
  Box& box = boxes_.emplace_back(Box{&widget, widget.get_style_context()->get_state(), {}, {}});
  box.restyling = widget.signal_style_updated().connect([this, &box] { restyled(*box.widget, box.state); });
  // In place of the widget's own drawing: its children, as a container
  // draws them.
  box.drawing = widget.signal_draw().connect(
      [&widget](const Cairo::RefPtr<Cairo::Context>& cr) {
        widget.forall([&widget, &cr](Gtk::Widget& child) { widget.propagate_draw(child, cr); });
        return true;
      },
      false);
}

Ground::Layout Ground::layout_of(Gtk::Widget& area, int border, int width, int height) const {
  Layout layout{width, height, {}, {}};
  const auto box_of = [&](Gtk::Widget& widget, std::vector<ShadowBox>& boxes) {
    int x = 0;
    int y = 0;
    if (!widget.get_is_drawable() || !widget.translate_coordinates(area, 0, 0, x, y)) return;
    boxes.push_back({x + border, y + border, widget.get_allocated_width(), widget.get_allocated_height(),
                     border_radius(widget)});
  };
  for (Gtk::Widget* caster : casters_) box_of(*caster, layout.shadows);
  for (const Box& box : boxes_) box_of(*box.widget, layout.boxes);
  return layout;
}

Cairo::RefPtr<Cairo::Surface> Ground::draw_picture(const Cairo::RefPtr<Cairo::Surface>& like,
                                                   const Layout& layout) {
  const int width = layout.width;
  const int height = layout.height;
  // Made like the window's own surface, so that it stays with the display
  // and is not sent again with every frame; opaque, so that painting it is
  // a plain copy.
  auto picture = Cairo::Surface::create(like, Cairo::CONTENT_COLOR, width, height);
  auto cr = Cairo::Context::create(picture);
  gtk_render_background(window_.get_style_context()->gobj(), cr->cobj(), 0, 0, width, height);
  cr->save();
  const int reduction = reduction_for(width);
  cr->scale(static_cast<double>(width) / reduced(width, reduction),
            static_cast<double>(height) / reduced(height, reduction));
  auto light = light_picture(like, width, height, layout.shadows);
  cairo_set_source_surface(cr->cobj(), light->cobj(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr->cobj()), CAIRO_FILTER_BILINEAR);
  cairo_pattern_set_extend(cairo_get_source(cr->cobj()), CAIRO_EXTEND_PAD);
  cr->paint();
  cr->restore();
  // The boxes that show, in the order they were given.
  auto place = layout.boxes.begin();
  for (const Box& box : boxes_) {
    if (place == layout.boxes.end()) break;
    if (!box.widget->get_is_drawable()) continue;
    GtkStyleContext* style = box.widget->get_style_context()->gobj();
    gtk_render_background(style, cr->cobj(), place->x, place->y, place->width, place->height);
    gtk_render_frame(style, cr->cobj(), place->x, place->y, place->width, place->height);
    ++place;
  }
  ++pictures_drawn_;
  return picture;
}

void Ground::paint(Gtk::Widget& area, const Cairo::RefPtr<Cairo::Context>& cr) {
  // The ground covers the whole content, the child's border included.
  const int border = border_width(area);
  const int width = area.get_allocated_width() + 2 * border;
  const int height = area.get_allocated_height() + 2 * border;
  if (width <= 0 || height <= 0) return;
  Layout layout = layout_of(area, border, width, height);
  auto kept = std::find_if(pictures_.begin(), pictures_.end(),
                           [&layout](const Picture& picture) { return picture.layout == layout; });
  if (kept == pictures_.end()) {
    Cairo::RefPtr<Cairo::Surface> surface = draw_picture(cr->get_target(), layout);
    if (pictures_.size() >= PICTURES_KEPT) pictures_.pop_back();
    pictures_.insert(pictures_.begin(), Picture{std::move(layout), surface});
  } else if (kept != pictures_.begin()) {
    std::rotate(pictures_.begin(), kept, kept + 1);
  }
  cr->save();
  cr->translate(-border, -border);
  cr->rectangle(0, 0, width, height);
  cr->clip();
  cairo_set_source_surface(cr->cobj(), pictures_.front().surface->cobj(), 0, 0);
  cr->paint();
  cr->restore();
}

}  // namespace settings
