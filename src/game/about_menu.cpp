// The menu's about entry.
#include "about/about.hpp"
#include "game/app.hpp"

namespace game {

void Game::on_menuAbout_clicked(GtkButton*) { about::About::open(*winGame); }

}  // namespace game
