#include "form/placement.hpp"

#include <algorithm>

namespace form {

namespace {

// The position that brings the drawn part's top left corner to `corner`.
Gdk::Point position_for(const WindowFrame& frame, const Gdk::Point& corner) {
  const Gdk::Rectangle drawn = drawn_part(frame);
  return {frame.position.get_x() + corner.get_x() - drawn.get_x(),
          frame.position.get_y() + corner.get_y() - drawn.get_y()};
}

}  // namespace

Gdk::Rectangle drawn_part(const WindowFrame& frame) {
  const Margins& shadow = frame.shadow;
  return {frame.position.get_x() - frame.border.left + shadow.left,
          frame.position.get_y() - frame.border.top + shadow.top,
          frame.outer.width - shadow.left - shadow.right,
          frame.outer.height - shadow.top - shadow.bottom};
}

Gdk::Point keep_inside(const Gdk::Rectangle& window, const Gdk::Rectangle& area) {
  auto place = [](int at, int length, int start, int room) {
    return std::max(start, std::min(at, start + room - length));
  };
  return {place(window.get_x(), window.get_width(), area.get_x(), area.get_width()),
          place(window.get_y(), window.get_height(), area.get_y(), area.get_height())};
}

Gdk::Point place_inside(const WindowFrame& frame, const Gdk::Rectangle& area) {
  return position_for(frame, keep_inside(drawn_part(frame), area));
}

Gdk::Point place_centred(const WindowFrame& frame, const Gdk::Rectangle& area) {
  const Gdk::Rectangle drawn = drawn_part(frame);
  const Gdk::Rectangle centred(area.get_x() + (area.get_width() - drawn.get_width()) / 2,
                               area.get_y() + (area.get_height() - drawn.get_height()) / 2,
                               drawn.get_width(), drawn.get_height());
  return position_for(frame, keep_inside(centred, area));
}

Gdk::Rectangle room_beside_unknown_panels(const Gdk::Rectangle& monitor) {
  const int width = std::max(0, monitor.get_width() - UNKNOWN_PANELS.width);
  const int height = std::max(0, monitor.get_height() - UNKNOWN_PANELS.height);
  return Gdk::Rectangle(monitor.get_x() + (monitor.get_width() - width) / 2,
                        monitor.get_y() + (monitor.get_height() - height) / 2, width, height);
}

}  // namespace form
