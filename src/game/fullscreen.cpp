// Full screen for the projector: F11 and the menu entry switch it on and off,
// Escape leaves it; the board grows to the screen and shrinks back after.
#include "form/screen.hpp"
#include "game/app.hpp"
#include "game/fit.hpp"

namespace game {

void toggle_full_screen(Game& app) {
  if (app.full_screen) {
    app.winGame->unfullscreen();
    return;
  }
  Game::Windowed windowed;
  app.winGame->get_size(windowed.size.width, windowed.size.height);
  if (Glib::RefPtr<Gdk::Window> surface = app.winGame->get_window())
    windowed.outer = {surface->get_width(), surface->get_height()};
  windowed.maximized = app.winGame->is_maximized();
  windowed.disk_size = current_disk_size();
  app.before_full_screen = windowed;
  app.leaving_full_screen.reset();
  // Some window managers (xfwm4) give a window in full screen at least the
  // minimum size it has as it asks, its shadow included, and keep that: a
  // window whose shadow lies beyond the monitor first shrinks to fit it whole.
  GdkRectangle monitor;
  gdk_monitor_get_geometry(window_monitor(app), &monitor);
  if (!windowed.maximized &&
      (windowed.outer.width > monitor.width || windowed.outer.height > monitor.height)) {
    const form::Margins shadow = form::shadow_margins(*app.winGame);
    fit_board(app, Gdk::Rectangle(monitor.x, monitor.y, monitor.width - shadow.left - shadow.right,
                                  monitor.height - shadow.top - shadow.bottom));
    app.winGame->resize(1, 1);
    Glib::signal_idle().connect_once(sigc::track_obj([&app] { app.winGame->fullscreen(); }, app));
    return;
  }
  app.winGame->fullscreen();
}

namespace {

// Back to the board and the size of before; the window manager brings the
// window back to its place. Refitting here would measure the window at a
// passing size.
void restore_windowed(Game& app, const Game::Windowed& windowed) {
  set_disk_size(app, windowed.disk_size);
  if (windowed.maximized) {
    app.winGame->maximize();
    return;
  }
  app.winGame->resize(windowed.size.width, windowed.size.height);
  app.leaving_full_screen = windowed.outer;
}

}  // namespace

bool dialog_open(Gtk::Window& window) {
  for (Gtk::Window* other : Gtk::Window::list_toplevels())
    if (other != &window && other->get_visible() && other->get_transient_for() == &window) return true;
  return false;
}

void Game::on_menuFullscreen_clicked(GtkButton*) { toggle_full_screen(*this); }

// Runs after the window's own handling, which hides the header bar in full
// screen, so the board is measured as it will show.
bool Game::on_winGame_window_state_event(GtkWidget*, GdkEventWindowState* event) {
  if ((event->changed_mask & GDK_WINDOW_STATE_FULLSCREEN) == 0) return false;
  full_screen = (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  if (!full_screen && before_full_screen) {
    restore_windowed(*this, *before_full_screen);
    before_full_screen.reset();
  } else {
    fit_window(*this);
  }
  return false;
}

}  // namespace game
