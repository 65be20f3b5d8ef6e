/*
 * Turns the stylesheet file into a provider that styles the whole screen. load_css_provider()
 * reads the text, scales its sizes, fixes its background reference, parses it and only then swaps
 * it for the provider before it. The screen itself remembers the current provider under
 * STYLESHEET_KEY, which is how installed_stylesheet() finds it again. The factor comes from the
 * monitor and from the larger_font setting.
 */
#include "settings/style.hpp"

#include <gtkmm.h>

#include <cfenv>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "settings/config.hpp"
#include "settings/paths.hpp"
#include "settings/text.hpp"

#ifdef _WIN32
#include "platform/windows.hpp"
#endif

namespace settings {

namespace {

// Where the screen keeps the program's stylesheet provider.
constexpr char STYLESHEET_KEY[] = "dravonel-stylesheet";

const std::string BACKGROUND_REFERENCE = "../pixmaps/background.jpg";

void replace_all(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement that contains the searched text
  // cannot loop forever.
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// A path as the body of a quoted CSS string.
std::string css_string(const std::string& path) {
  std::string quoted;
  for (char c : path) {
    // An unescaped quote in a folder name would end the CSS string early, and a backslash would
    // start an escape.
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted;
}

}  // namespace

std::string scale_stylesheet(std::string text, double scale_factor) {
  if (scale_factor == 1.0) return text;
  // lrint() follows the current rounding mode, which belongs to the whole thread: it is set for
  // the loop and put back afterwards.
  const int previous_rounding = std::fegetround();
  std::fesetround(FE_TONEAREST);
  for (int percentage : {200, 150, 125}) {
    // A smaller factor gives larger sizes: 0.85 turns 200 into 235 and 150 into 176. With factor
    // 2, 200 becomes 100, and 150 would become 75 but is held at 100.
    const long scaled = std::lrint(percentage / scale_factor);
    replace_all(text, std::to_string(percentage), std::to_string(std::max(scaled, 100L)));
  }
  std::fesetround(previous_rounding);
  return text;
}

std::string locate_background(std::string text, const std::string& pixmaps_dir) {
#ifdef _WIN32
  (void)pixmaps_dir;
  replace_all(text, BACKGROUND_REFERENCE, "data/pixmaps/background.jpg");
#else
  replace_all(text, BACKGROUND_REFERENCE,
              css_string((std::filesystem::path(pixmaps_dir) / "background.jpg").string()));
#endif
  return text;
}

namespace {

// The scale of the monitor that holds the window; of the primary monitor
// for a window that has no place yet.
double scale_factor_at(GdkWindow* window) {
  double factor = 1;
#ifdef _WIN32
  factor = platform::dpi_scale_factor(platform::applied_dpi());
  (void)window;
#else
  // A null answer means that the running GTK is at least this version and has the GdkMonitor
  // calls; an older one takes the branch below.
  if (gtk_check_version(3, 22, 0) == nullptr) {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = window ? gdk_display_get_monitor_at_window(display, window)
                                 : gdk_display_get_primary_monitor(display);
    // A display need not name a primary monitor, so the first one stands in; with no monitor the
    // factor stays 1.
    if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
    if (monitor) factor = gdk_monitor_get_scale_factor(monitor);
  } else {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GdkScreen* screen = gdk_screen_get_default();
    const int number = window ? gdk_screen_get_monitor_at_window(screen, window)
                              : gdk_screen_get_primary_monitor(screen);
    factor = gdk_screen_get_monitor_scale_factor(screen, number);
    G_GNUC_END_IGNORE_DEPRECATIONS
  }
#endif
  if (larger_font) factor *= 0.85;
  return factor;
}

}  // namespace

// A window that is not realized yet has no GdkWindow, and the null then selects the primary
// monitor.
double get_scale_factor(Gtk::Window& winGame) {
  return scale_factor_at(gtk_widget_get_window(GTK_WIDGET(winGame.gobj())));
}

double get_start_scale_factor() { return scale_factor_at(nullptr); }

void load_css_provider(double scale_factor) {
  const std::string path = (std::filesystem::path(UI_DIR) / (APP + ".css")).string();
  std::string text;
  if (!read_file(path, text) || !is_utf8(text))
    throw std::runtime_error(path + ": cannot be read");
  // Scaling runs before the path goes in; the other way round, a folder named "app-200" would have
  // its digits rewritten.
  text = locate_background(scale_stylesheet(std::move(text), scale_factor), PIXMAPS_DIR);
  auto provider = Gtk::CssProvider::create();
  // Parsing finishes before the screen is touched, so a rejected text leaves the former provider
  // in place.
  try {
    provider->load_from_data(text);
  } catch (const Glib::Error& error) {
    throw std::runtime_error(path + ": " + error.what());
  }
  // The new stylesheet takes the place of the one before it, so switching
  // sizes back and forth never stacks providers on the screen.
  auto screen = Gdk::Screen::get_default();
  if (Glib::RefPtr<Gtk::CssProvider> previous = installed_stylesheet())
    Gtk::StyleContext::remove_provider_for_screen(screen, previous);
  Gtk::StyleContext::add_provider_for_screen(screen, provider,
                                             GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  // The screen holds a reference of its own, which GLib releases when the next provider is stored
  // under the same key.
  g_object_set_data_full(G_OBJECT(screen->gobj()), STYLESHEET_KEY, g_object_ref(provider->gobj()),
                         g_object_unref);
}

Glib::RefPtr<Gtk::CssProvider> installed_stylesheet() {
  auto* provider = static_cast<GtkCssProvider*>(
      g_object_get_data(G_OBJECT(gdk_screen_get_default()), STYLESHEET_KEY));
  // With true the wrapper takes an additional reference, so the caller's pointer and the screen's
  // are released independently; a null provider gives an empty pointer.
  return Glib::wrap(provider, true);
}

}  // namespace settings
