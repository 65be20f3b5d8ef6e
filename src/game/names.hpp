// The team names and recent vocabulary lists remembered across runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

class Game;

// The non-empty lines of a remembered-names file; lines that are not UTF-8
// are skipped.
std::vector<std::string> read_entries(std::string_view text);

// Every entry followed by the platform's line end; an entry that holds a
// line break is left out, as it would come back as several.
std::string entries_text(const std::vector<std::string>& entries);

// A typed team name as it is kept: one line of its file, so line breaks and
// tabs become blanks, and only visible characters (no control characters,
// no invisible format characters that came with pasted text).
std::string team_name_text(std::string text);

void get_team_names();
void show_team_names(Game& app);
void save_team_names();
void get_voc_lists();
void show_voc_lists(Game& app);
void save_voc_lists();

}  // namespace game
