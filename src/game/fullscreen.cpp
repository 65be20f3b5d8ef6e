// Full screen for the projector: F11 and the menu entry switch it on and off,
// Escape leaves it; the board grows to the screen and shrinks back after.
// The window's keys live here, F1 for the manual (help.cpp) among them.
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

// Runs after the window's own handling, so a key that an entry or an open
// popover takes (Escape closes the popover) never gets here.
bool Game::on_winGame_key_press_event(GtkWidget*, GdkEventKey* event) {
  if ((event->state & gtk_accelerator_get_default_mod_mask()) != 0) return false;
  if (event->keyval == GDK_KEY_F1) {
    open_manual(*winGame);
    return true;
  }
  if (event->keyval == GDK_KEY_F11) {
    toggle_full_screen(*this);
    return true;
  }
  if (event->keyval == GDK_KEY_Escape && full_screen && !dialog_open(*winGame)) {
    winGame->unfullscreen();
    return true;
  }
  return false;
}

// Runs after the window's own handling, which hides the header bar in full
// screen, so the board is measured as it will show.
bool Game::on_winGame_window_state_event(GtkWidget*, GdkEventWindowState* event) {
  if ((event->changed_mask & GDK_WINDOW_STATE_FULLSCREEN) == 0) return false;
  full_screen = (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  fit_window(*this);
  return false;
}

}  // namespace game
