// Which control a key means: the plain decision, over what the window offers.
#include <gtest/gtest.h>

#include "game/keys.hpp"
#include "game/score.hpp"

using game::KeyAction;
using game::KeyCommand;
using game::Offer;

namespace {

constexpr guint NONE = 0;
constexpr guint CTRL = GDK_CONTROL_MASK;
constexpr guint SHIFT = GDK_SHIFT_MASK;

// Base for the team states below. They leave player set, so a case that expects something else
// from space also checks which offer comes first.
Offer team_ready() {  // the round waits for the player draw
  Offer offer;
  offer.player = true;
  return offer;
}
// Player and countdown are both offered here, and the countdown has to win.
Offer player_drawn() {
  Offer offer = team_ready();
  offer.countdown = true;
  return offer;
}
// A running count silences space even though the player is still offered.
Offer counting() {
  Offer offer = team_ready();
  offer.counting = true;
  return offer;
}
Offer vocable_shown() {
  Offer offer = team_ready();
  offer.translation = true;
  return offer;
}
Offer judging() {
  Offer offer = team_ready();
  offer.winners = true;
  return offer;
}
// Every column is open except index 3, the one that key 4 means.
Offer turn_held() {
  Offer offer = team_ready();
  offer.columns.fill(true);
  offer.columns[3] = false;  // full
  return offer;
}
// A duel has no player draw, so only the countdown is offered.
Offer duel_ready() {
  Offer offer;
  offer.countdown = true;
  return offer;
}

// An expected value of {} means that the key does nothing. The column matters for drops only, but
// it is compared in each case, so other commands must leave it at its default.
struct Case {
  const char* what;
  guint keyval;
  guint state;
  Offer offer;
  KeyAction expected;
};

TEST(Keys, EachKeyMeansTheControlOfferedNow) {
  // The cases cover three rules. Space, Page Down and Right follow the round, so their meaning
  // changes with the offer. Digits map to a column index one lower, so 7 gives 6, and 8 and 0 give
  // nothing. Modifiers separate commands from game keys: Ctrl+A awards no turn and n alone starts
  // no game, while Shift and Caps Lock do not get in the way.
  const Case cases[] = {
      {"space draws the player", GDK_KEY_space, NONE, team_ready(), {KeyCommand::draw_player}},
      {"page down starts the countdown", GDK_KEY_Page_Down, NONE, player_drawn(),
       {KeyCommand::start_countdown}},
      {"right in a duel starts the countdown", GDK_KEY_Right, NONE, duel_ready(),
       {KeyCommand::start_countdown}},
      {"space during the count", GDK_KEY_space, NONE, counting(), {}},
      {"space reveals", GDK_KEY_space, NONE, vocable_shown(), {KeyCommand::reveal_translation}},
      {"keypad page down reveals", GDK_KEY_KP_Page_Down, NONE, vocable_shown(),
       {KeyCommand::reveal_translation}},
      {"space while the winner waits", GDK_KEY_space, NONE, judging(), {}},
      {"space while a side holds the turn", GDK_KEY_space, NONE, turn_held(), {}},
      {"space with nothing offered", GDK_KEY_space, NONE, Offer{}, {}},
      {"a", GDK_KEY_a, NONE, judging(), {KeyCommand::turn_to_a}},
      {"capital B", GDK_KEY_B, SHIFT, judging(), {KeyCommand::turn_to_b}},
      {"x", GDK_KEY_x, NONE, judging(), {KeyCommand::turn_to_nobody}},
      {"a before the translation", GDK_KEY_a, NONE, vocable_shown(), {}},
      {"x before the translation", GDK_KEY_x, NONE, vocable_shown(), {}},
      {"1 drops into the first column", GDK_KEY_1, NONE, turn_held(), {KeyCommand::drop, 0}},
      {"7 drops into the last", GDK_KEY_7, NONE, turn_held(), {KeyCommand::drop, 6}},
      {"keypad 5", GDK_KEY_KP_5, NONE, turn_held(), {KeyCommand::drop, 4}},
      {"4 into a full column", GDK_KEY_4, NONE, turn_held(), {}},
      {"8 is no column", GDK_KEY_8, NONE, turn_held(), {}},
      {"0 is no column", GDK_KEY_0, NONE, turn_held(), {}},
      {"2 while nobody may drop", GDK_KEY_2, NONE, judging(), {}},
      {"ctrl+1", GDK_KEY_1, CTRL, turn_held(), {}},
      {"alt+space", GDK_KEY_space, GDK_MOD1_MASK, team_ready(), {}},
      {"ctrl+n", GDK_KEY_n, CTRL, Offer{}, {KeyCommand::new_game}},
      {"ctrl+q", GDK_KEY_q, CTRL, judging(), {KeyCommand::quit}},
      {"ctrl+? with shift", GDK_KEY_question, CTRL | SHIFT, Offer{}, {KeyCommand::shortcuts}},
      {"ctrl+a is no award", GDK_KEY_a, CTRL, judging(), {}},
      {"n alone", GDK_KEY_n, NONE, Offer{}, {}},
      {"f1", GDK_KEY_F1, NONE, Offer{}, {KeyCommand::help}},
      {"f11", GDK_KEY_F11, NONE, judging(), {KeyCommand::full_screen}},
      {"ctrl+f11", GDK_KEY_F11, CTRL, Offer{}, {}},
      {"caps lock does not matter", GDK_KEY_space, GDK_LOCK_MASK, team_ready(),
       {KeyCommand::draw_player}},
  };
  for (const Case& c : cases) {
    const KeyAction action = game::key_action(c.keyval, c.state, c.offer);
    // Compared as numbers so that a failure prints readable values for the enumeration.
    EXPECT_EQ(static_cast<int>(action.command), static_cast<int>(c.expected.command)) << c.what;
    EXPECT_EQ(action.column, c.expected.column) << c.what;
  }
}

// Takes the key alone, without an offer or modifiers, so a key counts as a game key even while it
// would do nothing. Right belongs to the round but Left does not, and 8 lies beyond the seven
// columns.
TEST(Keys, GameKeysAreTheRoundsAndTheColumns) {
  for (guint key : {GDK_KEY_space, GDK_KEY_Page_Down, GDK_KEY_Right, GDK_KEY_A, GDK_KEY_b,
                    GDK_KEY_x, GDK_KEY_1, GDK_KEY_7, GDK_KEY_KP_3})
    EXPECT_TRUE(game::is_game_key(key)) << gdk_keyval_name(key);
  for (guint key : {GDK_KEY_Tab, GDK_KEY_Return, GDK_KEY_Left, GDK_KEY_8, GDK_KEY_c, GDK_KEY_Escape})
    EXPECT_FALSE(game::is_game_key(key)) << gdk_keyval_name(key);
}

TEST(MatchScore, CountsWhileTheNamesStayTheSame) {
  game::MatchScore score;
  // No names have been given yet, so there is no match to show.
  EXPECT_FALSE(score.met());
  score.meet("Owls", "Foxes");
  score.count_win_a();
  score.count_win_a();
  score.count_draw();
  // The same names on the same sides continue the match: the two wins and the draw stay, and the
  // next win makes it 2 : 1.
  score.meet("Owls", "Foxes");
  score.count_win_b();
  EXPECT_EQ(score.wins(), "2 : 1");
  EXPECT_EQ(score.draws(), 1);

  score.meet("Foxes", "Owls");  // the sides changed places: a new match
  EXPECT_EQ(score.wins(), "0 : 0");
  EXPECT_EQ(score.draws(), 0);
  EXPECT_EQ(score.name_a(), "Foxes");

  // Brings the new match to 0 : 1 with one draw, so that the reset has both counts to clear.
  score.count_win_b();
  score.count_draw();
  score.reset();
  EXPECT_EQ(score.wins(), "0 : 0");
  EXPECT_EQ(score.draws(), 0);
  EXPECT_EQ(score.name_b(), "Owls") << "a reset keeps the names";
}

}  // namespace
