// The game options popover and the start of a game.
#pragma once

#include <string>

namespace Gtk {
class Window;
}

namespace game {

class Game;

void harmonize_size_of_options_window(Game& app);
void show_game_options(Game& app);
void load_vocabulary_list(Game& app, const std::string& file_path);
// Picks a list through the open dialog, starting in `folder` (the default
// folder when empty), and loads it.
void pick_vocabulary_list(Game& app, const std::string& folder);
// Shows the units of the loaded list, or, with none loaded, what to do.
void show_unit_list(Game& app);
void change_voc_buttons_sensitivity(Game& app, bool sensitive);
bool create_teams(Game& app);
bool choose_unit(Game& app);
void set_player_number(Game& app, bool duel_mode);
void show_warning_dialog(Gtk::Window& parent_window, const std::string& message_text);
void setup_game(Game& app, bool classic_mode);

}  // namespace game
