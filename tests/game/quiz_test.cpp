// The quiz round and the disk corrections, played through the main window's
// widgets with the countdown's seconds and the chance under the test's hand.
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "game/answer_view.hpp"
#include "game/app.hpp"
#include "game/board.hpp"
#include "game/drops.hpp"
#include "game/keys.hpp"
#include "game/options.hpp"
#include "game/state.hpp"
#include "settings/config.hpp"
#include "support/fixtures.hpp"
#include "victory/victory.hpp"

using testing_support::GameTest;
using testing_support::accessible_name;
using testing_support::has_class;
using testing_support::pump;

namespace {

game::Disk& at(int x, int y) { return testing_support::cell(x, y); }
int visible_victory_windows() { return static_cast<int>(testing_support::victory_windows().size()); }

class Quiz : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    game::sound_observer = [this](const std::string& cue) { cues.push_back(cue); };
    app->countdown.ticker = [this](std::function<bool()> tick) -> std::function<void()> {
      ticking = std::move(tick);
      return [this] {
        ticking = nullptr;
        ++cancelled;
      };
    };
    app->random = [this](std::size_t count) {
      asked.push_back(count);
      if (chance.empty()) return std::size_t{0};
      const std::size_t next = chance.front() % count;
      chance.pop_front();
      return next;
    };
  }
  void TearDown() override {
    game::sound_observer = nullptr;
    settings::timer_length = 5;
    settings::selection = "source";
    GameTest::TearDown();
  }

  void start(int page, const std::string& list_text = "1,dog,Hund\n1,cat,Katze\n2,45,fünfundvierzig\n") {
    const auto list = home / "words.csv";
    testing_support::write_text(list, list_text);
    app->btnNewGame->clicked();
    // As a user does, wait for the options to show before answering them.
    testing_support::pump_until([this] { return app->popOptions->get_mapped(); });
    app->noteOptions->set_current_page(page);
    game::load_vocabulary_list(program(), list.string());
    app->btnListSelectAll->clicked();
    app->cmbPlayerNo->set_active(0);
    app->entTeamA->set_text("Owls");
    app->entTeamB->set_text("Foxes");
    program().options_form->get<Gtk::Button>("btnOptionsApply")->clicked();
    // The options close with an animation, and keys wait until they have.
    testing_support::pump_until([this] { return !app->popOptions->get_visible(); });
    cues.clear();
  }
  void start_team() { start(0); }
  void start_duel() { start(1); }

  // Lets one second pass on the countdown's timer.
  void second() {
    ASSERT_TRUE(ticking) << "no countdown is running";
    if (!ticking()) ticking = nullptr;
  }
  void seconds_until_vocable() {
    for (int i = 0; i < 100 && ticking; ++i) second();
  }

  // From the draw to the award of the turn, as the teacher clicks through.
  void round_to(Gtk::Button* winner) {
    if (app->btnPlayer->get_visible()) app->btnPlayer->clicked();
    app->btnVocable->clicked();
    seconds_until_vocable();
    app->btnTranslation->clicked();
    winner->clicked();
  }

  void drop(int column) { game::position_buttons[column]->clicked(); }

  void expect_blank_winners() {
    for (Gtk::Button* winner : {app->btnTeamA, app->btnTeamB, app->btnNoTeam}) {
      EXPECT_FALSE(winner->get_sensitive());
      EXPECT_EQ(winner->get_label(), "");
    }
    EXPECT_FALSE(has_class(*app->btnTeamA, "colorA"));
    EXPECT_FALSE(has_class(*app->btnTeamB, "colorB"));
  }
  void expect_positions_closed() {
    EXPECT_FALSE(game::teamA->active);
    EXPECT_FALSE(game::teamB->active);
    for (Gtk::Button* button : game::position_buttons) {
      EXPECT_FALSE(button->get_sensitive());
      EXPECT_EQ(button->get_label(), "");
    }
  }

  std::function<bool()> ticking;
  int cancelled = 0;
  std::deque<std::size_t> chance;
  std::vector<std::size_t> asked;
  std::vector<std::string> cues;
};

TEST_F(Quiz, TeamRoundFromTheDrawToTheAward) {
  start_team();
  EXPECT_EQ(accessible_name(*app->btnPlayer), "Draw the player who answers");
  chance = {2};
  app->btnPlayer->clicked();
  EXPECT_EQ(app->btnPlayer->get_label(), "No. 3");
  EXPECT_EQ(accessible_name(*app->btnPlayer), "No. 3 answers: draw another player");
  EXPECT_TRUE(app->btnVocable->get_sensitive());
  EXPECT_EQ(app->lblVocable->get_text(), "?");
  EXPECT_EQ(accessible_name(*app->btnVocable), "Start the countdown");

  chance = {1};
  app->btnVocable->clicked();
  std::vector<std::string> shown{app->lblVocable->get_text()};
  EXPECT_EQ(accessible_name(*app->btnVocable), "Countdown running");
  while (ticking) {
    second();
    shown.push_back(app->lblVocable->get_text());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "cat"}));
  EXPECT_EQ(accessible_name(*app->btnVocable), "Skip this vocable and count down again");
  EXPECT_TRUE(app->btnTranslation->get_sensitive());
  EXPECT_EQ(app->btnTranslation->get_label(), "Translation");
  EXPECT_EQ(app->lblTranslation->get_text(), "?");
  expect_blank_winners();

  app->btnTranslation->clicked();
  EXPECT_EQ(app->lblTranslation->get_text(), "Katze");
  EXPECT_EQ(app->btnTeamA->get_label(), "A");
  EXPECT_EQ(app->btnTeamB->get_label(), "B");
  EXPECT_EQ(app->btnNoTeam->get_label(), "X");
  EXPECT_TRUE(has_class(*app->btnTeamA, "colorA"));
  EXPECT_TRUE(has_class(*app->btnTeamB, "colorB"));
  EXPECT_EQ(accessible_name(*app->btnTeamA), "Give the turn to team A");
  expect_positions_closed();

  app->btnTeamA->clicked();
  EXPECT_TRUE(game::teamA->active);
  for (Gtk::Button* button : game::position_buttons) {
    EXPECT_TRUE(button->get_sensitive());
    EXPECT_EQ(button->get_label(), "▼");
    EXPECT_TRUE(has_class(*button, "colorA"));
  }
  app->btnTeamB->clicked();
  EXPECT_TRUE(game::teamB->active);
  EXPECT_FALSE(game::teamA->active);
  for (Gtk::Button* button : game::position_buttons) {
    EXPECT_TRUE(has_class(*button, "colorB"));
    EXPECT_FALSE(has_class(*button, "colorA"));
  }
  app->btnNoTeam->clicked();
  expect_positions_closed();
  expect_blank_winners();
  EXPECT_EQ(app->btnPlayer->get_label(), "?");
  EXPECT_FALSE(app->btnVocable->get_sensitive());
  EXPECT_EQ(app->lblVocable->get_text(), "");
  EXPECT_FALSE(app->btnTranslation->get_sensitive());
  EXPECT_EQ(app->lblTranslation->get_text(), "");
  EXPECT_TRUE(cues.empty()) << "X drops nothing";
}

TEST_F(Quiz, ClicksDuringACountNeverStartASecondOne) {
  for (int length : {5, 12}) {
    settings::timer_length = length;
    start_team();
    app->btnPlayer->clicked();
    app->btnVocable->clicked();
    second();
    app->btnVocable->clicked();
    app->btnVocable->clicked();
    EXPECT_EQ(app->lblVocable->get_text(), std::to_string(length - 1)) << length;
    int seconds_left = 0;
    while (ticking) {
      second();
      ++seconds_left;
    }
    EXPECT_EQ(seconds_left, length - 1) << "one per second, whatever the clicks";
    EXPECT_EQ(cancelled, 0);
    app->btnNoTeam->clicked();
    app->btnNewGame->show();
  }
}

// The options close before the game hides New Game, the button they point
// at; closed after, they kept a grab on the window that swallowed every
// click.
TEST_F(Quiz, TheWindowTakesClicksOnceTheOptionsHaveStartedAGame) {
  start_team();
  EXPECT_EQ(gtk_window_group_get_current_grab(gtk_window_get_group(app->winGame->gobj())), nullptr);
  EXPECT_TRUE(testing_support::click(*app->btnPlayer));
  EXPECT_EQ(app->btnPlayer->get_label().substr(0, 4), "No. ");
}

// A click on the vocable button during a count restarts nothing, but it still
// hides the answer and closes the drop: no turn outlives it.
TEST_F(Quiz, AClickDuringACountStillWithdrawsAnAwardedTurn) {
  start_team();
  round_to(app->btnTeamA);
  ASSERT_TRUE(game::teamA->active);
  ASSERT_TRUE(testing_support::click(*app->btnVocable));  // skips the vocable: a new count starts
  EXPECT_EQ(app->lblVocable->get_text(), "5");
  expect_positions_closed();
  expect_blank_winners();

  second();
  ASSERT_EQ(app->lblVocable->get_text(), "4");
  // No control offers the turn during a count; it is given here as a handler
  // left over from the round before would give it.
  app->btnTeamB->clicked();
  ASSERT_TRUE(game::teamB->active);
  ASSERT_TRUE(game::position_buttons[0]->get_sensitive());
  EXPECT_TRUE(testing_support::click(*app->btnVocable));
  EXPECT_EQ(app->lblVocable->get_text(), "4") << "the count goes on";
  EXPECT_TRUE(app->countdown.running());
  expect_positions_closed();
  expect_blank_winners();
  EXPECT_FALSE(app->btnTranslation->get_sensitive());
  EXPECT_EQ(app->lblTranslation->get_text(), "");
}

TEST_F(Quiz, AVocableOfDigitsCanBeSkippedLikeAnyOther) {
  start_team();
  app->btnPlayer->clicked();
  chance = {2};
  app->btnVocable->clicked();
  seconds_until_vocable();
  ASSERT_EQ(app->lblVocable->get_text(), "45");
  app->btnVocable->clicked();
  EXPECT_EQ(app->lblVocable->get_text(), "5");
  EXPECT_TRUE(app->countdown.running());
}

TEST_F(Quiz, SelectionDecidesWhichTextIsShownAndWhichRevealed) {
  struct Case {
    const char* selection;
    std::deque<std::size_t> chance;
    const char* shown;
    const char* revealed;
  };
  const Case cases[] = {
      {"source", {0}, "dog", "Hund"},
      {"target", {0}, "Hund", "dog"},
      {"both", {1, 1}, "Katze", "cat"},
      {"both", {1, 0}, "cat", "Katze"},
  };
  start_duel();
  for (const Case& c : cases) {
    settings::selection = c.selection;
    chance = c.chance;
    app->btnVocable->clicked();
    seconds_until_vocable();
    EXPECT_EQ(app->lblVocable->get_text(), c.shown) << c.selection;
    app->btnTranslation->clicked();
    EXPECT_EQ(app->lblTranslation->get_text(), c.revealed) << c.selection;
    app->btnNoTeam->clicked();
  }
}

TEST_F(Quiz, APlayerDrawDuringACountEndsItWithoutAVocable) {
  start_team();
  app->btnPlayer->clicked();
  app->btnVocable->clicked();
  second();
  app->btnPlayer->clicked();
  EXPECT_FALSE(ticking) << "the draw stops the count's timer";
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(app->lblVocable->get_text(), "?");
  EXPECT_FALSE(app->btnTranslation->get_sensitive());
  app->btnVocable->clicked();
  EXPECT_EQ(app->lblVocable->get_text(), "5") << "a fresh count starts at once";
}

TEST_F(Quiz, PlayerCycleOfFourThenANewCycle) {
  start_team();
  std::set<std::string> drawn;
  for (int i = 0; i < 4; ++i) {
    chance = {3};
    app->btnPlayer->clicked();
    drawn.insert(app->btnPlayer->get_label());
  }
  EXPECT_EQ(drawn, (std::set<std::string>{"No. 1", "No. 2", "No. 3", "No. 4"}));
  app->btnPlayer->clicked();
  EXPECT_EQ(asked, (std::vector<std::size_t>{4, 3, 2, 1, 4}));
}

TEST_F(Quiz, TimerLengthBelowOneCountsAsOne) {
  settings::timer_length = 0;
  start_duel();
  app->btnVocable->clicked();
  EXPECT_EQ(app->lblVocable->get_text(), "1");
  second();
  EXPECT_EQ(app->lblVocable->get_text(), "dog");
  EXPECT_FALSE(ticking);
}

TEST_F(Quiz, DuelRoundRunsFromTheReadyStateBackToIt) {
  start_duel();
  EXPECT_FALSE(app->btnPlayer->get_visible());
  EXPECT_TRUE(app->btnVocable->get_sensitive());
  EXPECT_EQ(app->lblVocable->get_text(), "?");
  round_to(app->btnTeamB);
  EXPECT_TRUE(game::teamB->active);
  drop(3);
  EXPECT_EQ(cues, std::vector<std::string>{"drop.wav"});
  EXPECT_EQ(at(3, 0).color, game::COLOR_B);
  EXPECT_FALSE(gtk_widget_get_sensitive(at(3, 0).button)) << "no corrections in Duel mode";
  EXPECT_EQ(app->lblVocable->get_text(), "?");
  EXPECT_TRUE(app->btnVocable->get_sensitive());
  expect_positions_closed();
  expect_blank_winners();

  round_to(app->btnTeamA);
  app->btnNoTeam->clicked();
  EXPECT_EQ(app->lblVocable->get_text(), "?");
  EXPECT_TRUE(app->btnVocable->get_sensitive());
  expect_positions_closed();
}

TEST_F(Quiz, ASecondLookAtTheTranslationWithdrawsTheTurn) {
  start_team();
  round_to(app->btnTeamA);
  app->btnTranslation->clicked();
  expect_positions_closed();
  EXPECT_TRUE(app->btnTeamA->get_sensitive()) << "the turn may be awarded again";
}

TEST_F(Quiz, ACountRunningWhenTheGameEndsNeverActsAfterwards) {
  start_team();
  app->btnPlayer->clicked();
  app->btnVocable->clicked();
  game::teamA->active = true;
  game::show_victory_message(program());
  EXPECT_FALSE(app->countdown.running());
  EXPECT_FALSE(ticking);
  EXPECT_EQ(app->lblVocable->get_text(), "5");
  for (Gtk::Button* button : {app->btnPlayer, app->btnVocable, app->btnTranslation})
    EXPECT_FALSE(button->get_sensitive()) << button->get_name();
  for (Gtk::Button* button : game::position_buttons) EXPECT_FALSE(button->get_sensitive());
}

TEST_F(Quiz, ANewGameStopsTheCountOfTheAbortedOne) {
  start_duel();
  app->btnVocable->clicked();
  {
    testing_support::DialogAnswer abort(Gtk::RESPONSE_YES);
    program().on_menuNew_clicked(nullptr);
  }
  EXPECT_FALSE(app->countdown.running());
  EXPECT_FALSE(ticking);
  EXPECT_TRUE(app->popOptions->get_visible());
}

TEST_F(Quiz, EndOfAQuizGameLocksTheRoundsButtons) {
  start_team();
  round_to(app->btnTeamA);
  game::teamB->active = false;
  game::show_victory_message(program());
  for (Gtk::Button* button : {app->btnPlayer, app->btnVocable, app->btnTranslation, app->btnTeamA,
                              app->btnTeamB, app->btnNoTeam})
    EXPECT_FALSE(button->get_sensitive()) << button->get_name();
}

class Corrections : public Quiz {
 protected:
  void SetUp() override {
    Quiz::SetUp();
    start_team();
  }
  void drop_for(Gtk::Button* side, int column) {
    round_to(side);
    drop(column);
  }
  void open_at(const game::Disk& disk) {
    ASSERT_TRUE(gtk_widget_get_sensitive(disk.button)) << "only the top disk can be corrected";
    gtk_button_clicked(GTK_BUTTON(disk.button));
    EXPECT_TRUE(app->popDisk->get_visible());
    EXPECT_EQ(GTK_WIDGET(app->popDisk->get_relative_to()->gobj()), disk.button);
  }
  Gtk::Button& popover_button(const char* id) { return *program().form->get<Gtk::Button>(id); }
};

TEST_F(Corrections, ADropHandsClickabilityToTheNewTopDisk) {
  drop_for(app->btnTeamA, 2);
  EXPECT_TRUE(gtk_widget_get_sensitive(at(2, 0).button));
  drop_for(app->btnTeamB, 2);
  EXPECT_TRUE(gtk_widget_get_sensitive(at(2, 1).button));
  EXPECT_FALSE(gtk_widget_get_sensitive(at(2, 0).button));
  EXPECT_EQ(cues, (std::vector<std::string>{"drop.wav", "drop.wav"}));
  EXPECT_FALSE(app->btnVocable->get_sensitive()) << "back to the player draw";
}

TEST_F(Corrections, RecolourAndRemoveTheTopDisk) {
  drop_for(app->btnTeamA, 2);
  drop_for(app->btnTeamA, 2);
  open_at(at(2, 1));
  popover_button("btnDiskTeamB").clicked();
  pump();
  EXPECT_EQ(at(2, 1).color, game::COLOR_B);
  EXPECT_TRUE(has_class(at(2, 1).button, "colorB"));
  EXPECT_FALSE(has_class(at(2, 1).button, "colorA"));
  EXPECT_TRUE(at(2, 1).dropped);
  EXPECT_TRUE(gtk_widget_get_sensitive(at(2, 1).button));
  EXPECT_TRUE(cues.size() == 2) << "a recolouring that does not win is silent";

  open_at(at(2, 1));
  popover_button("btnDiskDelete").clicked();
  EXPECT_FALSE(at(2, 1).dropped);
  EXPECT_FALSE(gtk_widget_get_sensitive(at(2, 1).button));
  EXPECT_FALSE(has_class(at(2, 1).button, "colorB"));
  EXPECT_TRUE(gtk_widget_get_sensitive(at(2, 0).button)) << "the disk beneath is the top again";

  open_at(at(2, 0));
  popover_button("btnDiskDelete").clicked();
  for (int y = 0; y < 6; ++y) EXPECT_FALSE(gtk_widget_get_sensitive(at(2, y).button)) << y;

  drop_for(app->btnTeamB, 2);
  EXPECT_TRUE(at(2, 0).dropped) << "the next disk lands in the freed cell";
  EXPECT_EQ(at(2, 0).color, game::COLOR_B);
}

TEST_F(Corrections, ARecolouringThatMakesFourEndsTheGameForItsNewOwner) {
  for (int column : {0, 1, 2}) drop_for(app->btnTeamA, column);
  drop_for(app->btnTeamB, 3);
  round_to(app->btnTeamB);  // B holds the turn when the teacher corrects
  open_at(at(3, 0));
  cues.clear();
  popover_button("btnDiskTeamA").clicked();
  pump();
  EXPECT_EQ(visible_victory_windows(), 1);
  EXPECT_TRUE(game::teamA->active);
  EXPECT_FALSE(game::teamB->active);
  EXPECT_EQ(cues, std::vector<std::string>{"victory.wav"});
  EXPECT_TRUE(app->btnNewGame->get_visible());
  for (const game::Disk& disk : game::disks) EXPECT_FALSE(gtk_widget_get_sensitive(disk.button));
}

TEST_F(Corrections, RemovingTheTopOfAFullColumnOpensItAgain) {
  for (int i = 0; i < 6; ++i) drop_for(i % 2 ? app->btnTeamB : app->btnTeamA, 4);
  ASSERT_TRUE(game::column_full[4]);
  EXPECT_EQ(accessible_name(*game::position_buttons[4]), "Column 5 is full");

  // While a side holds the turn the column opens at once, in its colour.
  round_to(app->btnTeamA);
  EXPECT_FALSE(game::position_buttons[4]->get_sensitive());
  open_at(at(4, 5));
  popover_button("btnDiskDelete").clicked();
  EXPECT_FALSE(game::column_full[4]);
  EXPECT_TRUE(game::position_buttons[4]->get_sensitive());
  EXPECT_EQ(game::position_buttons[4]->get_label(), "▼");
  EXPECT_TRUE(has_class(*game::position_buttons[4], "colorA"));
  EXPECT_EQ(accessible_name(*game::position_buttons[4]), "Drop into column 5");
  drop(4);
  EXPECT_TRUE(game::column_full[4]);

  // Between turns it stays closed until the next award.
  open_at(at(4, 5));
  popover_button("btnDiskDelete").clicked();
  EXPECT_FALSE(game::position_buttons[4]->get_sensitive());
  round_to(app->btnTeamB);
  EXPECT_TRUE(game::position_buttons[4]->get_sensitive());
  EXPECT_TRUE(has_class(*game::position_buttons[4], "colorB"));
}

TEST_F(Corrections, ADrawNeedsAllFortyTwoCells) {
  // A board with no four in a line, the top cells of columns 0 to 5 full.
  const std::vector<std::string> rows{"ABBBABA", "BAABABA", "BABBAAA", "AABABAB", "ABBBAAB", "ABABABB"};
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 7; ++x) {
      if (x == 6 && y == 5) continue;
      at(x, y).dropped = true;
      at(x, y).color = rows[y][x] == 'A' ? game::COLOR_A : game::COLOR_B;
    }
  for (int column = 0; column < 6; ++column) game::column_full[column] = true;
  for (int column = 0; column < 7; ++column) game::change_disks_sensitivity(at(column, column == 6 ? 4 : 5), true);

  open_at(at(0, 5));
  popover_button("btnDiskDelete").clicked();
  round_to(app->btnTeamA);
  drop(6);  // the last free cell of column 6, but column 0 has a hole now
  EXPECT_EQ(visible_victory_windows(), 0);
  EXPECT_FALSE(app->btnNewGame->get_visible());
  round_to(app->btnTeamA);
  drop(0);
  EXPECT_EQ(visible_victory_windows(), 1);
  EXPECT_FALSE(game::teamA->active);
  EXPECT_FALSE(game::teamB->active);
}

TEST_F(Corrections, ThePopoverButtonsSayWhatTheyDo) {
  EXPECT_EQ(accessible_name(popover_button("btnDiskTeamA")), "Give this disk to team A");
  EXPECT_EQ(accessible_name(popover_button("btnDiskTeamB")), "Give this disk to team B");
  EXPECT_EQ(accessible_name(popover_button("btnDiskDelete")), "Remove this disk");
}

// A key press as the window gets it from the display: the window's own key
// handling (a focused button takes Space) comes after the game's.
bool press(Gtk::Window& window, guint key, guint state = 0) {
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  event->key.window = GDK_WINDOW(g_object_ref(window.get_window()->gobj()));
  event->key.keyval = key;
  event->key.state = state;
  gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
  const bool handled = gtk_widget_event(GTK_WIDGET(window.gobj()), event);
  gdk_event_free(event);
  return handled;
}

bool press(game::Game& app, guint key, guint state = 0) { return press(*app.winGame, key, state); }

TEST_F(Quiz, KeysPlayATeamRoundThroughTheSameControls) {
  start_team();
  // A focused button must not take the clicker's Space for itself.
  app->btnPlayer->grab_focus();
  chance = {2};
  EXPECT_TRUE(press(program(), GDK_KEY_space));
  EXPECT_EQ(app->btnPlayer->get_label(), "No. 3");
  EXPECT_TRUE(press(program(), GDK_KEY_b)) << "the key is the game's, though it means nothing yet";
  EXPECT_FALSE(game::teamB->active);
  EXPECT_TRUE(press(program(), GDK_KEY_Page_Down));
  EXPECT_TRUE(ticking) << "the countdown runs";
  const std::string count = app->lblVocable->get_text();
  EXPECT_TRUE(press(program(), GDK_KEY_space)) << "the key is the game's even now";
  EXPECT_TRUE(press(program(), GDK_KEY_Right));
  EXPECT_EQ(app->lblVocable->get_text(), count) << "a key during the count changes nothing";
  EXPECT_EQ(app->btnPlayer->get_label(), "No. 3");
  EXPECT_EQ(cancelled, 0);
  seconds_until_vocable();
  EXPECT_EQ(app->lblTranslation->get_text(), "?");
  EXPECT_TRUE(press(program(), GDK_KEY_2));
  EXPECT_FALSE(at(1, 0).color) << "no drop before the turn is awarded";
  EXPECT_TRUE(press(program(), GDK_KEY_space));
  EXPECT_EQ(app->lblTranslation->get_text(), "Hund");
  EXPECT_TRUE(press(program(), GDK_KEY_space));
  expect_positions_closed();

  EXPECT_TRUE(press(program(), GDK_KEY_B, GDK_SHIFT_MASK));
  EXPECT_TRUE(game::teamB->active);
  EXPECT_TRUE(press(program(), GDK_KEY_4));
  EXPECT_TRUE(at(3, 0).color == game::COLOR_B);
  EXPECT_EQ(cues, (std::vector<std::string>{"drop.wav"}));
  expect_positions_closed();
  EXPECT_EQ(app->btnPlayer->get_label(), "?") << "the drop ends the round, as a click does";

  // X ends a round without a drop.
  EXPECT_TRUE(press(program(), GDK_KEY_space));
  EXPECT_TRUE(press(program(), GDK_KEY_space));
  seconds_until_vocable();
  EXPECT_TRUE(press(program(), GDK_KEY_space));
  EXPECT_TRUE(press(program(), GDK_KEY_x));
  expect_positions_closed();
  expect_blank_winners();
  EXPECT_EQ(app->btnPlayer->get_label(), "?");
}

// Ctrl+N and Ctrl+Q go through the menu's entries: during a game they ask
// first, and Back keeps the game as it is.
TEST_F(Quiz, CtrlNAndCtrlQAskDuringAGame) {
  start_team();
  app->btnPlayer->clicked();
  struct Case {
    guint key;
    const char* question;
  };
  for (const Case& c : {Case{GDK_KEY_n, "Do you want to abort the current game?"},
                        Case{GDK_KEY_q, "Do you want to quit the application?"}}) {
    testing_support::DialogAnswer back(Gtk::RESPONSE_NO);
    EXPECT_TRUE(press(program(), c.key, GDK_CONTROL_MASK));
    EXPECT_TRUE(back.answered()) << c.question;
    EXPECT_EQ(back.text(), c.question);
    EXPECT_EQ(app->btnPlayer->get_label(), "No. 1") << "the game goes on after Back";
  }
  testing_support::DialogAnswer abort(Gtk::RESPONSE_YES);
  EXPECT_TRUE(press(program(), GDK_KEY_N, GDK_CONTROL_MASK | GDK_SHIFT_MASK)) << "Caps Lock or Shift";
  EXPECT_TRUE(abort.answered());
  pump();
  EXPECT_TRUE(app->btnNewGame->get_visible()) << "the game was aborted";
}

TEST_F(Quiz, KeysStayWithEntriesPopoversAndDialogs) {
  app->btnNewGame->clicked();
  testing_support::pump_until([this] { return app->popOptions->get_mapped(); });
  app->entTeamA->grab_focus();
  EXPECT_TRUE(game::keys_held_elsewhere(program()));
  EXPECT_FALSE(press(program(), GDK_KEY_F11));
  EXPECT_FALSE(app->full_screen);
  game::close_popover(*app->popOptions);
  testing_support::pump_until([this] { return !app->popOptions->get_visible(); });
  app->winGame->set_focus(*app->entTeamA);
  EXPECT_FALSE(game::keys_held_elsewhere(program())) << "a closed popover holds no keys";

  start_team();
  EXPECT_FALSE(game::keys_held_elsewhere(program()));
  game::teamA->active = true;
  victory::Victory* dialog = victory::Victory::open(*app->winGame);
  ASSERT_NE(dialog, nullptr);
  // The dialog holds the keyboard; a key that reached the main window anyway
  // is left to it.
  EXPECT_TRUE(game::keys_held_elsewhere(program()));
  GdkEventKey space{};
  space.type = GDK_KEY_PRESS;
  space.keyval = GDK_KEY_space;
  EXPECT_FALSE(app->on_winGame_key_press_event(GTK_WIDGET(app->winGame->gobj()), &space));
  EXPECT_EQ(app->btnPlayer->get_label(), "?") << "no draw behind the dialog";
  dialog->winVictory->hide();
  game::teamA->active = false;
  chance = {0};
  EXPECT_TRUE(press(program(), GDK_KEY_space));
  EXPECT_EQ(app->btnPlayer->get_label(), "No. 1");
}

TEST_F(Quiz, KeysDoNothingWithHiddenOrInsensitiveControls) {
  start_duel();
  EXPECT_FALSE(app->btnPlayer->get_visible());
  // A hidden player button is never drawn, even were it sensitive.
  app->btnPlayer->set_sensitive(true);
  game::Offer offer = game::current_offer(program());
  EXPECT_FALSE(offer.player);
  EXPECT_TRUE(offer.countdown);
  EXPECT_FALSE(game::perform(program(), {game::KeyCommand::draw_player}));
  EXPECT_EQ(app->btnPlayer->get_label(), "?");
  // Nor a closed column, though the key asked for it.
  EXPECT_FALSE(game::perform(program(), {game::KeyCommand::drop, 2}));
  EXPECT_FALSE(at(2, 0).color);
  EXPECT_FALSE(game::perform(program(), {game::KeyCommand::turn_to_a}));
  EXPECT_FALSE(game::teamA->active);
}

TEST_F(Quiz, TheMatchScoreCountsTheGamesOfTheSameTwoNames) {
  // Classic games: A wins in the first column.
  auto play = [this](std::vector<int> columns) {
    start(2);
    for (int column : columns) drop(column);
    pump();
  };
  auto close_victory = [] {
    for (GtkWindow* window : testing_support::victory_windows()) gtk_window_close(window);
    pump();
  };
  EXPECT_FALSE(app->boxScore->get_visible());
  play({0, 1, 0, 1, 0, 1, 0});
  EXPECT_EQ(app->lblScore->get_text(), "1 : 0");
  EXPECT_EQ(app->lblScoreTeamA->get_text(), "Owls");
  EXPECT_EQ(app->lblScoreTeamB->get_text(), "Foxes");
  ASSERT_EQ(testing_support::victory_windows().size(), 1u);
  auto* shown = static_cast<victory::Victory*>(
      form::tied_controller(testing_support::victory_windows().front()));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->lblVictoryScore->get_text(), "Owls  1 : 0  Foxes");
  EXPECT_EQ(app->headGame->get_subtitle(), "Owls  1 : 0  Foxes") << "no quiz card in Classic mode";
  close_victory();

  play({0, 1, 2, 1, 0, 1, 3, 1});
  EXPECT_EQ(app->lblScore->get_text(), "1 : 1");
  EXPECT_FALSE(app->lblScoreDraws->get_visible());
  close_victory();

  // New names start a new score; so does the menu.
  app->score.count_draw();
  game::show_score(program());
  EXPECT_EQ(app->lblScoreDraws->get_text(), "Draws: 1");
  EXPECT_TRUE(app->lblScoreDraws->get_visible());
  program().form->get<Gtk::Button>("menuResetScore")->clicked();
  EXPECT_EQ(app->lblScore->get_text(), "0 : 0");
  EXPECT_FALSE(app->lblScoreDraws->get_visible());
  EXPECT_EQ(app->lblScoreTeamA->get_text(), "Owls");

  start_team();
  EXPECT_TRUE(app->boxScore->get_visible());
  EXPECT_EQ(app->lblScore->get_text(), "0 : 0");
  EXPECT_EQ(app->headGame->get_subtitle(), "") << "the quiz card shows it";
}

TEST_F(Quiz, TheShortcutsWindowOpensFromTheMenuAndWithCtrlQuestionMark) {
  EXPECT_FALSE(app->shortcuts_form) << "loaded only when asked for";
  EXPECT_TRUE(press(program(), GDK_KEY_question, GDK_CONTROL_MASK | GDK_SHIFT_MASK));
  ASSERT_TRUE(app->shortcuts_form);
  auto* window = app->shortcuts_form->get<Gtk::Window>("winShortcuts");
  pump();
  EXPECT_TRUE(window->get_visible());
  EXPECT_EQ(window->get_transient_for(), app->winGame);
  window->hide();
  program().form->get<Gtk::Button>("menuShortcuts")->clicked();
  pump();
  EXPECT_TRUE(window->get_visible());
  window->hide();
}

constexpr char CONSENT[] = "The class will see the answers on this screen.";

// The teacher's answer view, meant for another screen. The test display has
// one monitor, so the menu asks before it shows the view there.
class AnswerViewTest : public Quiz {
 protected:
  game::AnswerView& open_view() {
    testing_support::DialogAnswer show_anyway(Gtk::RESPONSE_YES);
    program().form->get<Gtk::Button>("menuAnswerView")->clicked();
    pump();
    if (!show_anyway.answered() || show_anyway.text() != CONSENT) throw std::runtime_error("no question");
    game::AnswerView* view = game::AnswerView::find_open();
    if (view == nullptr || !view->winAnswer->get_visible()) throw std::runtime_error("no answer view");
    return *view;
  }
  struct Seen {
    std::string player, vocable, translation, shown, keys;
  };
  static Seen seen(game::AnswerView& view) {
    pump();
    return {view.lblAnswerPlayer->get_text(), view.lblAnswerVocable->get_text(),
            view.lblAnswerTranslation->get_text(), view.lblAnswerShown->get_text(),
            view.lblAnswerKeys->get_text()};
  }
};

TEST_F(AnswerViewTest, FollowsTheRoundAndKnowsTheTranslationBeforeTheClass) {
  game::AnswerView& view = open_view();
  EXPECT_EQ(seen(view).keys, "Ctrl+N: new game");
  EXPECT_EQ(view.winAnswer->get_transient_for(), nullptr) << "it belongs on a screen of its own";
  start_team();
  EXPECT_EQ(seen(view).player, "?");
  EXPECT_EQ(seen(view).keys, "Space: draw the player");
  EXPECT_EQ(view.lblAnswerScore->get_text(), "Owls  0 : 0  Foxes");

  app->btnPlayer->clicked();
  EXPECT_EQ(seen(view).player, "No. 1");
  EXPECT_EQ(seen(view).keys, "Space: start the countdown");
  app->btnVocable->clicked();
  EXPECT_EQ(seen(view).vocable, "5");
  EXPECT_EQ(seen(view).keys, "The countdown runs.");
  seconds_until_vocable();
  const Seen drawn = seen(view);
  EXPECT_EQ(drawn.vocable, "dog");
  EXPECT_EQ(drawn.translation, "Hund");
  EXPECT_EQ(drawn.shown, "The class does not see the translation yet.");
  EXPECT_EQ(drawn.keys, "Space: show the translation");
  EXPECT_EQ(app->lblTranslation->get_text(), "?") << "the main window keeps it hidden";

  app->btnTranslation->clicked();
  EXPECT_EQ(seen(view).shown, "The class sees the translation.");
  EXPECT_EQ(seen(view).keys, "A, B or X: give the turn to team A, team B or nobody");
  app->btnTeamA->clicked();
  EXPECT_EQ(seen(view).keys, "A, B or X: give the turn to team A, team B or nobody\n1 to 7: drop a disk");
  drop(3);
  const Seen after = seen(view);
  EXPECT_EQ(after.player, "?");
  EXPECT_EQ(after.vocable, "");
  EXPECT_EQ(after.translation, "") << "a finished round keeps no answer on show";
  EXPECT_EQ(after.keys, "Space: draw the player");
}

TEST_F(AnswerViewTest, ItsKeysDriveTheGame) {
  game::AnswerView& view = open_view();
  start_team();
  EXPECT_TRUE(press(*view.winAnswer, GDK_KEY_Page_Down));
  EXPECT_EQ(app->btnPlayer->get_label(), "No. 1");
  EXPECT_TRUE(press(*view.winAnswer, GDK_KEY_space));
  seconds_until_vocable();
  EXPECT_TRUE(press(*view.winAnswer, GDK_KEY_Right));
  EXPECT_EQ(app->lblTranslation->get_text(), "Hund");
  EXPECT_TRUE(press(*view.winAnswer, GDK_KEY_x));
  EXPECT_EQ(seen(view).keys, "Space: draw the player");
}

TEST_F(AnswerViewTest, ItsKeysWorkWhileTheMenuFadesOut) {
  start_team();
  Gtk::Settings::get_default()->property_gtk_enable_animations() = true;
  auto* menu = program().form->get<Gtk::Popover>("popMenu");
  app->menbtnGame->set_active(true);
  testing_support::pump_until([menu] { return menu->get_mapped(); });
  auto* entry = program().form->get<Gtk::Button>("menuAnswerView");
  entry->grab_focus();
  testing_support::DialogAnswer show_anyway(Gtk::RESPONSE_YES);
  entry->clicked();
  ASSERT_TRUE(show_anyway.answered());
  game::AnswerView* view = game::AnswerView::find_open();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(menu->get_visible()) << "the menu still fades out";
  chance = {0};
  EXPECT_TRUE(press(*view->winAnswer, GDK_KEY_space));
  EXPECT_EQ(app->btnPlayer->get_label(), "No. 1");
}

TEST_F(AnswerViewTest, ClassicModeShowsNoQuiz) {
  game::AnswerView& view = open_view();
  start(2);
  const Seen classic = seen(view);
  EXPECT_EQ(classic.player + classic.vocable + classic.translation, "");
  EXPECT_EQ(classic.keys, "1 to 7: drop a disk");
}

TEST_F(AnswerViewTest, BackShowsNoAnswers) {
  testing_support::DialogAnswer back(Gtk::RESPONSE_NO);
  program().form->get<Gtk::Button>("menuAnswerView")->clicked();
  pump();
  EXPECT_TRUE(back.answered());
  EXPECT_EQ(back.text(), CONSENT);
  const game::AnswerView* view = game::AnswerView::find_open();
  EXPECT_TRUE(view == nullptr || !view->winAnswer->get_visible());
}

TEST_F(AnswerViewTest, RemembersWhereItStoodAndWhetherItWasOpen) {
  const game::Frame frame{40, 50, 400, 300};
  game::AnswerView* view = game::AnswerView::want(program(), {true, frame});
  ASSERT_NE(view, nullptr);
  pump();
  view->on_winAnswer_delete_event(nullptr, nullptr);
  pump();
  EXPECT_EQ(game::AnswerView::find_open(), nullptr) << "a closed view is gone, not hidden";
  game::ViewPlace closed = game::read_view_place();
  EXPECT_FALSE(closed.open);
  ASSERT_TRUE(closed.frame);
  EXPECT_EQ(closed.frame->x, frame.x);
  EXPECT_EQ(closed.frame->y, frame.y);

  open_view();
  game::AnswerView::close_for_program_end();
  EXPECT_EQ(game::AnswerView::find_open(), nullptr);
  EXPECT_TRUE(game::read_view_place().open);
  EXPECT_TRUE(std::filesystem::exists(config_dir() / "answer-view.ini"));

  // With one monitor it waits, hidden, for a second one.
  game::AnswerView::reopen_if_remembered(program());
  testing_support::pump_until([] { return game::AnswerView::find_open() != nullptr; });
  view = game::AnswerView::find_open();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->winAnswer->get_visible());
}

}  // namespace

namespace {

using list::Pair;

std::vector<GtkWindow*> review_windows() { return testing_support::windows_shown("winReview"); }

TEST_F(Quiz, RoundsThatNobodyAnsweredAreKeptForTheReview) {
  // Steps: "draw" a player; "show N" counts down to pair N (dog, cat, 45);
  // "skip" starts a new count over a vocable; "reveal"; "A"; "X"; "drop";
  // "end" ends the round as a drop does, without the X button.
  struct Case {
    const char* name;
    std::vector<std::string> steps;
    std::vector<Pair> missed;
    const char* selection = "source";
  };
  const Pair dog{"dog", "Hund"}, cat{"cat", "Katze"};
  const Case cases[] = {
      {"X after the answer", {"draw", "show 0", "reveal", "X"}, {dog}},
      {"nothing drawn before the end", {"draw", "end", "draw", "skip", "end"}, {}},
      {"a new draw gives it up", {"draw", "show 1", "draw"}, {cat}},
      {"a new count gives it up", {"draw", "show 0", "reveal", "skip", "skip", "end"}, {dog}},
      {"answered and dropped", {"draw", "show 0", "reveal", "A", "drop", "draw"}, {}},
      {"awarded, then taken back", {"draw", "show 0", "reveal", "A", "X"}, {dog}},
      {"each pair once, in the order missed",
       {"draw", "show 1", "reveal", "X", "draw", "show 0", "draw", "show 1", "draw"},
       {cat, dog}},
      {"kept as the list holds it", {"draw", "show 1", "reveal", "X"}, {cat}, "target"},
  };
  for (const Case& c : cases) {
    settings::selection = c.selection;
    start_team();
    for (const std::string& step : c.steps) {
      if (step == "draw") app->btnPlayer->clicked();
      if (step.starts_with("show ")) {
        chance = {std::stoul(step.substr(5))};
        app->btnVocable->clicked();
        seconds_until_vocable();
      }
      if (step == "skip") app->btnVocable->clicked();
      if (step == "reveal") app->btnTranslation->clicked();
      if (step == "A") app->btnTeamA->clicked();
      if (step == "X") app->btnNoTeam->clicked();
      if (step == "drop") drop(3);
      if (step == "end") app->on_btnNoTeam_clicked(app->btnNoTeam->gobj());
    }
    EXPECT_EQ(app->missed.pairs(), c.missed) << c.name;
  }
  // A new game starts with nothing missed.
  start_team();
  EXPECT_TRUE(app->missed.pairs().empty());
}

TEST_F(Quiz, TheVictoryWindowOffersTheReviewOnlyAfterAMissedRound) {
  for (bool miss : {true, false}) {
    start_team();
    if (miss) round_to(app->btnNoTeam);
    for (int column : {0, 1, 0, 1, 0, 1, 0}) {
      round_to(column == 0 ? app->btnTeamA : app->btnTeamB);
      drop(column);
    }
    ASSERT_EQ(testing_support::victory_windows().size(), 1u) << miss;
    GtkWindow* window = testing_support::victory_windows().front();
    auto* shown = static_cast<victory::Victory*>(form::tied_controller(window));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->btnVictoryReview->get_visible(), miss);
    if (miss) {
      EXPECT_EQ(shown->missed, (std::vector<Pair>{{"dog", "Hund"}}));
      shown->btnVictoryReview->clicked();
      ASSERT_EQ(review_windows().size(), 1u);
      EXPECT_EQ(gtk_window_get_transient_for(review_windows().front()), window);
      // The review stands over the victory window and closes first.
      gtk_window_close(review_windows().front());
      pump();
      EXPECT_TRUE(review_windows().empty());
      EXPECT_EQ(testing_support::victory_windows().size(), 1u);
    }
    gtk_window_close(window);
    pump();
    EXPECT_TRUE(testing_support::victory_windows().empty());
    EXPECT_TRUE(review_windows().empty());
  }
}

}  // namespace
