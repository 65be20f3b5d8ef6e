// Display scaling and the application stylesheet.
#pragma once

#include <gtkmm/cssprovider.h>

#include <string>

namespace Gtk {
class Window;
}

namespace settings {

// The monitor's scale factor for the main window, times 0.85 with larger font.
double get_scale_factor(Gtk::Window& winGame);
// The same for a window not built yet: it opens on the primary monitor.
double get_start_scale_factor();

// Reads dravonel.css from UI_DIR, adapts it to the factor and installs it for
// the whole screen in place of the one installed before. Throws
// std::runtime_error naming the file when it is missing or rejected; the
// installed stylesheet then stays.
void load_css_provider(double scale_factor);

// The stylesheet provider on the screen, or none before the first load.
Glib::RefPtr<Gtk::CssProvider> installed_stylesheet();

// The sizes 200, 150 and 125 of the stylesheet divided by the factor, rounded
// half to even, never below 100; each replacement runs on the text the one
// before left.
std::string scale_stylesheet(std::string text, double scale_factor);

// The stylesheet's background reference made valid for the running program.
std::string locate_background(std::string text, const std::string& pixmaps_dir);

}  // namespace settings
