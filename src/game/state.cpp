/*
 * Defines the variables the game's parts share and fills in the configuration and translation at
 * start-up. The widget pointers stay null until other code sets them.
 */
#include "game/state.hpp"

#include "settings/config.hpp"
#include "settings/paths.hpp"

namespace game {

// Points to a usable function from the start; load() replaces it with the one setup_language
// returns.
settings::TranslateFunction _ = &settings::_;

Gtk::Box* boxGame = nullptr;
Gtk::Box* boxGameControl = nullptr;
Gtk::Grid* gridGameGrid = nullptr;
std::array<Gtk::Button*, 7> position_buttons{};
Gtk::Window* winGame = nullptr;

list::Units voc_units;
std::string voc_file_path;
std::optional<VocList> voc_list_current;
std::vector<list::Pair> voc_active;
int player_number = 0;
std::vector<int> players;
std::string translation;

std::vector<std::string> team_names;
std::vector<std::string> voc_lists;

void load() {
  settings::init_paths();
  settings::get_settings();
  _ = settings::setup_language();
}

}  // namespace game
