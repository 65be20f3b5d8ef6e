// The answer view keeps off the class's screen: it shows only on a monitor
// that does not show the game, follows the monitors as they come and go, and
// hides while there is none for it.
#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

#include "game/answer_view.hpp"
#include "game/app.hpp"
#include "game/fit.hpp"

namespace game {

namespace {

// The monitors as they are now, and the one that shows the main window.
struct Screens {
  std::vector<Frame> monitors;
  Frame game;
  GdkMonitor* game_monitor = nullptr;
};

Frame frame_of(GdkMonitor* monitor) {
  GdkRectangle area{};
  gdk_monitor_get_geometry(monitor, &area);
  return {area.x, area.y, area.width, area.height};
}

Screens read_screens(Game& app) {
  Screens screens;
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(app.winGame->gobj()));
  for (int index = 0; index < gdk_display_get_n_monitors(display); ++index)
    screens.monitors.push_back(frame_of(gdk_display_get_monitor(display, index)));
  screens.game_monitor = window_monitor(app);
  if (screens.game_monitor != nullptr) screens.game = frame_of(screens.game_monitor);
  return screens;
}

// Wayland lets no program place its windows or learn where they are; it
// does let a window fill a given monitor.
bool places_windows(Gtk::Window& window) {
#ifdef GDK_WINDOWING_WAYLAND
  if (GDK_IS_WAYLAND_DISPLAY(gtk_widget_get_display(GTK_WIDGET(window.gobj())))) return false;
#endif
  (void)window;
  return true;
}

std::optional<Frame> live_place(Gtk::Window& window) {
  if (!window.get_visible() || !places_windows(window)) return std::nullopt;
  Frame frame;
  window.get_position(frame.x, frame.y);
  window.get_size(frame.width, frame.height);
  return frame;
}

}  // namespace

bool AnswerView::needs_consent(Game& app) {
  if (const AnswerView* view = find_open(); view && view->anyway_ && view->winAnswer->get_visible())
    return false;
  const Screens screens = read_screens(app);
  return !spot_for_view(std::nullopt, 1, 1, screens.game, screens.monitors, false);
}

void AnswerView::settle(bool present) {
  const Screens screens = read_screens(app_);
  game_monitor_ = screens.game_monitor;
  const std::optional<Frame> standing = keep_place(screens.game, screens.monitors);
  int width = 0;
  int height = 0;
  if (place_) {
    width = place_->width;
    height = place_->height;
  } else {
    winAnswer->get_default_size(width, height);
  }
  const auto spot = spot_for_view(place_, width, height, screens.game, screens.monitors, anyway_);
  if (!spot) {
    // Made anew when it shows again: a window the toolkit remembers as
    // placed where it was asked to stand would stay where the window manager
    // moved it meanwhile.
    winAnswer->hide();
    gtk_widget_unrealize(GTK_WIDGET(winAnswer->gobj()));
    filled_monitor_.reset();
    return;
  }
  const Frame& monitor = screens.monitors[spot->monitor];
  if (!shows_game(monitor, screens.game)) anyway_ = false;
  if (places_windows(*winAnswer)) {
    if (!standing) winAnswer->set_default_size(spot->frame.width, spot->frame.height);
    if (spot->frame != standing) winAnswer->move(spot->frame.x, spot->frame.y);
    place_ = spot->frame;
  } else if (anyway_) {
    // On the game's screen by consent: a window the teacher can move aside.
    if (filled_monitor_) winAnswer->unfullscreen();
    filled_monitor_.reset();
  } else if (filled_monitor_ != monitor) {
    gtk_window_fullscreen_on_monitor(winAnswer->gobj(), winAnswer->get_screen()->gobj(), spot->monitor);
    filled_monitor_ = monitor;
  }
  // Filling a monitor, the answers stand in its middle.
  const Gtk::Align align = filled_monitor_ ? Gtk::ALIGN_CENTER : Gtk::ALIGN_FILL;
  winAnswer->get_child()->set_halign(align);
  winAnswer->get_child()->set_valign(align);
  if (!winAnswer->get_visible()) {
    // Coming back by itself, the view leaves the focus where the teacher has it.
    winAnswer->set_focus_on_map(present);
    winAnswer->show();
  }
  if (present) winAnswer->present();
}

std::optional<Frame> AnswerView::keep_place(const Frame& game_monitor, const std::vector<Frame>& monitors) {
  const std::optional<Frame> frame = live_place(*winAnswer);
  if (!frame) return frame;
  const auto spot = spot_for_view(frame, frame->width, frame->height, game_monitor, monitors, anyway_);
  if (spot && place_on_screen(*frame, {monitors[spot->monitor]})) place_ = frame;
  return frame;
}

ViewPlace AnswerView::place(bool open) {
  if (const std::optional<Frame> frame = live_place(*winAnswer)) place_ = frame;
  return {open, place_};
}

void AnswerView::watch_monitors() {
  watches_.push_back(winAnswer->get_screen()->signal_monitors_changed().connect([this] { settle(false); }));
  // The teacher may move the game onto the view's monitor.
  watches_.push_back(app_.winGame->signal_configure_event().connect(
      [this](GdkEventConfigure*) {
        if (window_monitor(app_) != game_monitor_) settle(false);
        return false;
      },
      false));
}

}  // namespace game
