// The menu's settings entry.
#include "game/app.hpp"
#include "settings/window.hpp"

namespace game {

void Game::on_menuSettings_clicked(GtkButton*) { settings::Settings::open(*winGame); }

}  // namespace game
