// State of the game unit shared by the board, the drops, the options and the
// start-up code. Set up by load() before any window exists.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "list/vocabulary.hpp"
#include "settings/language.hpp"

namespace Gtk {
class Box;
class Button;
class Grid;
class Window;
}  // namespace Gtk

namespace game {

// Translation function of the unit.
extern settings::TranslateFunction _;

// Reads the configuration and sets up translation. Runs once, first.
void load();

// Published at start-up for the settings window, which moves the controls of
// the running main window.
extern Gtk::Box* boxGame;
extern Gtk::Box* boxGameControl;
extern Gtk::Grid* gridGameGrid;
extern std::array<Gtk::Button*, 7> position_buttons;
extern Gtk::Window* winGame;

// The list and units of the last quiz game of this run.
struct VocList {
  std::string path;
  std::vector<std::string> units_active;  // unit labels, in list order
};

extern list::Units voc_units;
extern std::string voc_file_path;
extern std::optional<VocList> voc_list_current;
extern std::vector<list::Pair> voc_active;
extern int player_number;
extern std::vector<int> players;
// The other text of the pair on show: what the translation button reveals.
extern std::string translation;

// Remembered across runs.
extern std::vector<std::string> team_names;
extern std::vector<std::string> voc_lists;

}  // namespace game
