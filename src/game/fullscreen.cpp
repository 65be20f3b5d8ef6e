// Full screen for the projector: F11 and the menu entry switch it on and off,
// Escape leaves it; the board grows to the screen and shrinks back after.
#include "game/app.hpp"
#include "game/fit.hpp"

namespace game {

void toggle_full_screen(Game& app) {
  if (app.full_screen)
    app.winGame->unfullscreen();
  else
    app.winGame->fullscreen();
}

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
  fit_window(*this);
  return false;
}

}  // namespace game
