// Theme and font size: the switches that restyle the running program.
#include "game/state.hpp"
#include "settings/config.hpp"
#include "settings/language.hpp"
#include "settings/style.hpp"
#include "settings/window.hpp"

namespace settings {

void apply_dark_theme(bool dark) {
  dark_theme = dark;
  auto toolkit = Gtk::Settings::get_default();
  // Every setting restyles the whole window, even to the value it has.
  if (toolkit->property_gtk_application_prefer_dark_theme() != dark)
    toolkit->property_gtk_application_prefer_dark_theme() = dark;
}

bool apply_larger_font(bool larger, Gtk::Window* parent) {
  const bool before = larger_font;
  larger_font = larger;
  try {
    load_css_provider(get_scale_factor(*game::winGame));
    return true;
  } catch (const std::exception&) {
    larger_font = before;
    if (parent != nullptr) {
      Gtk::MessageDialog dialog(*parent, _("Could not load the stylesheet."), false,
                                Gtk::MESSAGE_ERROR, Gtk::BUTTONS_CLOSE, true);
      dialog.run();
    }
    return false;
  }
}

void Settings::on_swtDarkTheme_activated(GtkSwitch*, GParamSpec*) {
  apply_dark_theme(swtDarkTheme->get_active());
}

void Settings::on_swtLargerFont_activated(GtkSwitch*, GParamSpec*) {
  const bool larger = swtLargerFont->get_active();
  // The installed stylesheet already has these sizes: filling the window,
  // or the switch set back after a failed load.
  if (larger == larger_font) return;
  // A failure keeps the look, and the switch shows it.
  if (!apply_larger_font(larger, winSettings)) swtLargerFont->set_active(larger_font);
}

}  // namespace settings
