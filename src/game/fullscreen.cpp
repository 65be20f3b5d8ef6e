// Full screen for the projector: F11 and the menu entry switch it on and off,
// Escape leaves it; the board grows to the screen and shrinks back after.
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
