// The position buttons, the drop, the end of a game and the resets.
#pragma once

#include <gtk/gtk.h>

#include <array>
#include <functional>
#include <string>

namespace Gtk {
class Button;
}

namespace game {

class Game;

// The column-full marker beside each position button: set when the column's
// top cell fills, cleared for all seven when a game starts.
extern std::array<bool, 7> column_full;

void change_position_buttons_sensitivity(bool sensitive);
// A corrected column has a free cell again: its marker goes, and its button
// opens at once when a side holds the turn.
void reopen_column(int column);
void change_position_buttons_visibility(bool visible);
void color_position_buttons(bool booleanA, bool booleanB);
void show_victory_message(Game& app);
void reset_game(Game& app, bool full_reset);

// Plays one of the program's cues from SOUNDS_DIR, unless sound is off.
// Returns at once; a cue that cannot be played is silently skipped.
void play_sound(const std::string& file_name);
// Starts playing a WAV file in the background: the platform player's answer,
// 0 when it plays.
int start_wav(const std::string& path);

// Called with the name of each cue that play_sound starts; lets tests observe
// the cues without listening.
extern std::function<void(const std::string&)> sound_observer;

// Gives a button this label unless it shows it already: the toolkit makes a
// new label widget at every call, which lays out the whole window again.
void show_label(Gtk::Button& button, const std::string& label);

// The column a position button drops into, read from its widget name.
int column_of(GtkButton* button);

}  // namespace game
