// The windows of the program on the screen: what of them is drawn, the work
// area they must keep to, and secondary windows that open wholly inside it.
#pragma once

#include <gtkmm/window.h>

#include <optional>

#include "form/placement.hpp"

namespace form {

// The border that the toolkit keeps around a window it decorates itself,
// measured from its sizes; none for a window that the window manager
// decorates, or that is maximised, tiled or in full screen.
Margins decoration_border(Gtk::Window& window);

// The part of that border that is transparent shadow. Without a compositor
// the toolkit draws a solid frame there instead, which counts as the window.
Margins shadow_margins(Gtk::Window& window);

// The smallest size of what the window draws: its minimum size less the shadow.
Extent drawn_minimum_size(Gtk::Window& window);

// How the window stands now; with `size`, as it will stand once the toolkit
// gives it that size (its minimum size, say) where it stands.
WindowFrame frame_of(Gtk::Window& window, std::optional<Extent> size = std::nullopt);

// False where the program cannot place its windows (Wayland).
bool can_place(Gtk::Window& window);

// The room that windows may take on `monitor`: its work area, or on Wayland,
// which tells none, the monitor less the usual panels.
Gdk::Rectangle monitor_work_area(GdkMonitor* monitor);

// The work area of the monitor that shows the window.
Gdk::Rectangle work_area(Gtk::Window& window);

// Moves the window the least it takes for what it draws to lie inside `area`.
void keep_inside(Gtk::Window& window, const Gdk::Rectangle& area,
                 std::optional<Extent> size = std::nullopt);

// Every window that stands over another (dialogs, message boxes, file
// choosers, secondary windows) opens over it and wholly inside the work area,
// and is brought back inside when it grows. Installed once for the program.
void keep_secondary_windows_on_screen();

}  // namespace form
