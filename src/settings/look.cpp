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

void Settings::on_swtLargerFont_activated(GtkSwitch* control, GParamSpec*) {
  if (apply_larger_font(swtLargerFont->get_active(), winSettings)) return;
  // The look stayed as it was, and so does the switch.
  g_signal_handlers_block_matched(control, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
  swtLargerFont->set_active(larger_font);
  g_signal_handlers_unblock_matched(control, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
}

}  // namespace settings
