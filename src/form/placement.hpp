// Where a window stands on the screen, counting only what it draws: a window
// that GTK decorates itself carries an invisible shadow around its frame,
// which may lie beyond the screen's edge and must not push the window away.
#pragma once

#include <gdkmm/rectangle.h>
#include <gdkmm/types.h>

namespace form {

struct Extent {
  int width = 0;
  int height = 0;
  bool operator==(const Extent&) const = default;
};

struct Margins {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  bool operator==(const Margins&) const = default;
};

// A window as the toolkit and the window manager see it.
struct WindowFrame {
  // Where the toolkit reports and sets the window: the corner of its frame
  // inside the border of its own decorations.
  Gdk::Point position;
  // All the window covers on the screen: the window manager's frame, or the
  // shadow of the toolkit's own decorations.
  Extent outer;
  // The border of the toolkit's own decorations, between the outer edge and
  // the position: the drawn edge of the frame and the shadow beyond it.
  Margins border;
  // The part of `border` that is shadow, left transparent.
  Margins shadow;
};

// What the window draws, on the screen.
Gdk::Rectangle drawn_part(const WindowFrame& frame);

// Where a window must stand to lie inside `area`: where it stands when it
// does, otherwise moved as little as it takes; a window larger than the area
// keeps its top left corner in it.
Gdk::Point keep_inside(const Gdk::Rectangle& window, const Gdk::Rectangle& area);

// The position at which the window's drawn part lies inside `area`: its own
// when it does, otherwise the nearest.
Gdk::Point place_inside(const WindowFrame& frame, const Gdk::Rectangle& area);

// The position at which the window's drawn part stands in the middle of
// `area`, and inside it.
Gdk::Point place_centred(const WindowFrame& frame, const Gdk::Rectangle& area);

// Wayland tells a program neither the panels nor the docks of the desktop, so
// the room for a window is the monitor less what common desktops keep there:
// a top bar or a bottom panel of up to 48 px, a side dock of up to 80 px.
inline constexpr Extent UNKNOWN_PANELS{80, 48};
Gdk::Rectangle room_beside_unknown_panels(const Gdk::Rectangle& monitor);

}  // namespace form
