// The keyboard and the presenter clicker: which control of the main window a
// key means at this moment. The answer depends only on the key and on what
// the window offers, so tests ask it directly; the window's key handler then
// clicks that very control.
#pragma once

#include <gdk/gdk.h>

#include <array>

namespace game {

class Game;

enum class KeyCommand {
  none,
  drop,  // into the column of KeyAction::column
  draw_player,
  start_countdown,
  reveal_translation,
  turn_to_a,
  turn_to_b,
  turn_to_nobody,
  new_game,
  help,
  full_screen,
  quit,
  shortcuts,
};

struct KeyAction {
  KeyCommand command = KeyCommand::none;
  int column = -1;
  bool operator==(const KeyAction&) const = default;
};

// What the main window offers: each control that can be clicked now.
struct Offer {
  std::array<bool, 7> columns{};
  bool player = false;
  // The vocable button waits for the countdown to start.
  bool countdown = false;
  // A countdown runs: its vocable is yet to come.
  bool counting = false;
  // The translation button waits to reveal the translation.
  bool translation = false;
  bool winners = false;
};

// The action of a key pressed with these modifiers (a GdkEventKey's state).
// Space, Page Down and Right, what presenter clickers send, move the round on
// to its next step; a step that is not offered makes the key do nothing.
KeyAction key_action(guint keyval, guint state, const Offer& offer);

// Keys that belong to the game even when they mean nothing at the moment.
bool is_game_key(guint keyval);

// Reads the offer off the main window's widgets: a control is offered when
// it shows and is sensitive.
Offer current_offer(Game& app);

// Keys stay with a text entry that has the focus, an open popover and a
// dialog over the main window.
bool keys_held_elsewhere(Game& app);

// Clicks the control the action means, once more checking that it shows and
// is sensitive. True when the key was used.
bool perform(Game& app, const KeyAction& action);

// Opens the window listing the keys, loading it the first time.
void show_shortcuts(Game& app);

}  // namespace game
