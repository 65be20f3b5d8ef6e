// Display scaling and the application stylesheet.
#pragma once

#include <string>

namespace Gtk {
class Window;
}

namespace settings {

// The monitor's scale factor for the main window, times 0.85 with larger font.
double get_scale_factor(Gtk::Window& winGame);

// Reads dravonel.css from UI_DIR, adapts it to the factor and installs it for
// the whole screen. Throws std::runtime_error naming the file when it is
// missing or rejected.
void load_css_provider(double scale_factor);

// The sizes 200, 150 and 125 of the stylesheet divided by the factor, rounded
// half to even, never below 100; each replacement runs on the text the one
// before left.
std::string scale_stylesheet(std::string text, double scale_factor);

// The stylesheet's background reference made valid for the running program.
std::string locate_background(std::string text, const std::string& pixmaps_dir);

}  // namespace settings
