// The manual: the menu's help entry and F1 open it in the user's browser.
#include "game/app.hpp"
#include "settings/paths.hpp"

namespace game {

void open_manual(Gtk::Window& parent) {
  // Through the desktop, never a shell. Whether a browser starts is the
  // desktop's affair; the game goes on either way. The page is chosen now,
  // when the program's language is settled.
  GError* error = nullptr;
  gtk_show_uri_on_window(parent.gobj(), settings::manual_uri().c_str(), GDK_CURRENT_TIME, &error);
  g_clear_error(&error);
}

void Game::on_menuHelp_clicked(GtkButton*) { open_manual(*winGame); }

}  // namespace game
