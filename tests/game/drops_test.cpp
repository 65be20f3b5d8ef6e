/*
 * Plays games through the real main window by clicking its buttons, then compares disks, drop
 * buttons, sound cues and result windows with what the game should leave behind. The Drops fixture
 * starts Classic games and records cue names through game::sound_observer, while lay_out() fills
 * 41 cells directly so that one more drop ends the game. VictoryWindow needs no board: it opens
 * the result window from the active flags of the two teams. Board, teams and settings are globals
 * of the program, so start_classic() has to run before a test drops anything.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <canberra.h>

#include "form/form.hpp"
#include "game/app.hpp"
#include "game/board.hpp"
#include "game/drops.hpp"
#include "game/state.hpp"
#include "settings/config.hpp"
#include "settings/paths.hpp"
#include "support/fixtures.hpp"
#include "victory/victory.hpp"

using testing_support::GameTest;
using testing_support::accessible_name;
using testing_support::has_class;
using testing_support::pump;
using testing_support::victory_windows;

namespace {

// Both indices start at 0 and y = 0 is the bottom row, so the cell announced as "Column 4, row 1"
// is at(3, 0).
game::Disk& at(int x, int y) { return testing_support::cell(x, y); }

// Turns true when the object's last reference is gone.
std::shared_ptr<bool> watch_finalised(gpointer object) {
  auto finalised = std::make_shared<bool>(false);
  // GObject runs the destroy function when it clears the object's data on finalisation. It would
  // also run if the same key were set again, so watch an object only once or the first flag turns
  // true too early. The heap copy of the shared_ptr keeps the bool alive even if the test has
  // already let go of its own.
  g_object_set_data_full(G_OBJECT(object), "test-finalised", new std::shared_ptr<bool>(finalised),
                         [](gpointer data) {
                           auto* flag = static_cast<std::shared_ptr<bool>*>(data);
                           **flag = true;
                           delete flag;
                         });
  return finalised;
}

std::size_t toplevel_count() {
  GList* toplevels = gtk_window_list_toplevels();
  const std::size_t count = g_list_length(toplevels);
  // The list belongs to the caller but the windows in it do not, so only the list is freed. Hidden
  // toplevels are counted too, which is how a window that was closed but never destroyed shows up.
  g_list_free(toplevels);
  return count;
}

// Closing through the title bar's control and through Escape, as a user does.
struct CloseWay {
  const char* name;
  // A plain function pointer is enough because the lambdas below capture nothing.
  void (*close)(GtkWindow* window);
};
const CloseWay close_ways[] = {
    {"Escape",
     [](GtkWindow* window) {
       const auto no_modifier = static_cast<GdkModifierType>(0);
       // Returns true only if an accelerator for Escape is attached to the window, so a missing
       // binding fails here and not later as a window that stays open.
       EXPECT_TRUE(gtk_accel_groups_activate(G_OBJECT(window), GDK_KEY_Escape, no_modifier));
     }},
    {"close control", [](GtkWindow* window) { gtk_window_close(window); }},
};

// Records the cues of each test. The observer captures this fixture, so TearDown() clears it
// before the base class takes the program down; a cue played later would otherwise reach a
// destroyed object.
class Drops : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    game::sound_observer = [this](const std::string& cue) { cues.push_back(cue); };
  }
  void TearDown() override {
    game::sound_observer = nullptr;
    GameTest::TearDown();
  }

  // Starts a Classic game as a user does in the options.
  void start_classic() {
    // The click opens the options, so it comes before their page and fields are used; Apply comes
    // last because it starts the game with the names entered.
    app->btnNewGame->clicked();
    app->noteOptions->set_current_page(2);
    app->entTeamA->set_text("Owls");
    app->entTeamB->set_text("Foxes");
    program().options_form->get<Gtk::Button>("btnOptionsApply")->clicked();
    pump();
    // Forgets anything played while starting, so that a test sees only the cues of its own drops.
    cues.clear();
  }

  // clicked() emits the signal without asking whether the button is sensitive, so a test has to
  // choose a column that still has room.
  void drop(int column) { game::position_buttons[column]->clicked(); }

  // Lays out a board row by row from the bottom ("A", "B" per cell), leaving
  // the top cell of the last column free, as 41 drops would leave it.
  void lay_out(const std::vector<std::string>& rows_from_bottom) {
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 7; ++x) {
        // The last character of the top row is skipped and never read: the final disk takes the
        // colour of the team whose turn it is, whatever the string says there.
        if (x == 6 && y == 5) continue;
        const bool a = rows_from_bottom[y][x] == 'A';
        at(x, y).dropped = true;
        at(x, y).color = a ? game::COLOR_A : game::COLOR_B;
        gtk_style_context_add_class(gtk_widget_get_style_context(at(x, y).button), a ? "colorA" : "colorB");
      }
    // Cells written directly bypass the drop handler, so the full columns are marked and closed by
    // hand. Column 6 stays open for the last drop.
    for (int column = 0; column < 6; ++column) {
      game::column_full[column] = true;
      game::position_buttons[column]->set_sensitive(false);
    }
    // Paints the drop buttons for team A but does not change whose turn it is; that still depends
    // on the drops made before.
    game::color_position_buttons(true, false);
  }

  std::vector<std::string> cues;
};

TEST_F(Drops, ClassicGameStartsWithTeamAAndAlternates) {
  start_classic();
  EXPECT_FALSE(app->btnNewGame->get_visible());
  EXPECT_FALSE(app->boxGameControl->get_visible());
  for (Gtk::Button* button : game::position_buttons) {
    EXPECT_TRUE(button->get_visible());
    EXPECT_TRUE(button->get_sensitive());
    EXPECT_EQ(button->get_label(), "▼");
    EXPECT_TRUE(has_class(*button, "colorA"));
  }
  drop(3);
  EXPECT_TRUE(at(3, 0).dropped);
  EXPECT_TRUE(has_class(at(3, 0).button, "colorA"));
  EXPECT_EQ(accessible_name(at(3, 0).button), "Column 4, row 1, team A");
  EXPECT_TRUE(game::teamB->active);
  EXPECT_FALSE(game::teamA->active);
  EXPECT_TRUE(has_class(*game::position_buttons[0], "colorB"));
  EXPECT_FALSE(has_class(*game::position_buttons[0], "colorA"));
  // Compares the whole list, so a second cue for the same drop would fail as well.
  EXPECT_EQ(cues, std::vector<std::string>{"drop.wav"});

  drop(3);
  EXPECT_TRUE(at(3, 1).dropped);
  EXPECT_EQ(at(3, 1).color, game::COLOR_B);
  EXPECT_TRUE(has_class(at(3, 1).button, "colorB"));
  EXPECT_TRUE(game::teamA->active);
  EXPECT_EQ(accessible_name(GTK_WIDGET(game::position_buttons[6]->gobj())), "Drop into column 7");
}

TEST_F(Drops, AFullColumnIsMarkedAndStaysClosed) {
  start_classic();
  // The teams alternate, so the column fills as A, B, A, B, A, B without four in a row, and it is
  // team A's turn again.
  for (int i = 0; i < 6; ++i) drop(2);
  for (int y = 0; y < 6; ++y) EXPECT_TRUE(at(2, y).dropped) << y;
  Gtk::Button& full = *game::position_buttons[2];
  auto expect_closed = [&] {
    EXPECT_TRUE(game::column_full[2]);
    EXPECT_EQ(full.get_label(), "");
    EXPECT_FALSE(full.get_sensitive());
    EXPECT_FALSE(has_class(full, "colorA"));
    EXPECT_FALSE(has_class(full, "colorB"));
  };
  expect_closed();
  // A drop elsewhere passes the turn, then all drop buttons are enabled and repainted. Both steps
  // touch every column, and the full one has to stay closed through each of them.
  drop(0);
  game::change_position_buttons_sensitivity(true);
  game::color_position_buttons(true, false);
  expect_closed();
  EXPECT_TRUE(game::position_buttons[0]->get_sensitive());
}

TEST_F(Drops, ArrowsFollowTheSettingWhenPainted) {
  start_classic();
  settings::position_arrows = 1;
  game::color_position_buttons(false, true);
  EXPECT_EQ(game::position_buttons[0]->get_label(), "▲");
  settings::position_arrows = 0;
  // With neither team given, the buttons lose the colour they got from the call before.
  game::color_position_buttons(false, false);
  EXPECT_EQ(game::position_buttons[0]->get_label(), "");
  EXPECT_FALSE(has_class(*game::position_buttons[0], "colorB"));
}

TEST_F(Drops, WinOnTheLastCellNamesTheWinnerAndPlaysOnlyTheVictoryCue) {
  start_classic();
  // Column 6 reads B, B, A, A, A from the bottom, so team A's disk in row 5 completes four in rows
  // 2 to 5.
  lay_out({"BABABBB", "BAABAAB", "AAABBBA", "BBBABAA", "BAAABBA", "ABBAABA"});
  drop(6);
  ASSERT_EQ(victory_windows().size(), 1u);
  EXPECT_TRUE(game::teamA->active);
  EXPECT_EQ(cues, std::vector<std::string>{"victory.wav"});
  // The partial reset: the final position stays, nothing can be clicked.
  EXPECT_TRUE(app->btnNewGame->get_visible());
  for (const game::Disk& disk : game::disks) EXPECT_FALSE(gtk_widget_get_sensitive(disk.button));
  EXPECT_TRUE(has_class(at(6, 5).button, "colorA"));
  EXPECT_TRUE(has_class(at(0, 0).button, "colorB"));
  for (Gtk::Button* button : game::position_buttons) {
    EXPECT_TRUE(button->get_visible());
    EXPECT_FALSE(button->get_sensitive());
  }
  for (Gtk::Button* winner : {app->btnTeamA, app->btnTeamB, app->btnNoTeam})
    EXPECT_FALSE(winner->get_sensitive());
}

TEST_F(Drops, FullBoardWithoutFourIsADrawWithoutSound) {
  start_classic();
  // Team A's last disk at (6, 5) joins only (5, 4) on its diagonal, lies above a B and has a B to
  // its left, so the board is full without a winner.
  lay_out({"ABBBABA", "BAABABA", "BABBAAA", "AABABAB", "ABBBAAB", "ABABABB"});
  drop(6);
  ASSERT_EQ(victory_windows().size(), 1u);
  // Both teams inactive is how a draw is represented; the victory window reads the same flags.
  EXPECT_FALSE(game::teamA->active);
  EXPECT_FALSE(game::teamB->active);
  EXPECT_TRUE(cues.empty());
  EXPECT_TRUE(app->btnNewGame->get_visible());
}

TEST_F(Drops, SoundOffPlaysNothing) {
  start_classic();
  settings::sound = false;
  // This drop passes the turn, so the last disk below is team B's. It completes the diagonal (3,
  // 2), (4, 3), (5, 4), (6, 5), and a win is silent too.
  drop(0);
  lay_out({"BABABBB", "BAABAAB", "AAABBBA", "BBBABAA", "BAAABBA", "ABBAABA"});
  drop(6);
  settings::sound = true;
  EXPECT_TRUE(cues.empty());
}

TEST_F(Drops, TheGamesSettingAloneDecidesOverSound) {
  // Many desktops switch event sounds off; the cues are the game's own.
  // No sound device under test: the cue gets past the switch and fails
  // further on, quietly.
  Gtk::Settings::get_default()->property_gtk_enable_event_sounds() = false;
  const int answer = game::start_wav(settings::SOUNDS_DIR + "/drop.wav");
  // This is the code libcanberra gives when event sounds are disabled, so any other answer shows
  // that the desktop switch was passed over.
  EXPECT_NE(answer, CA_ERROR_DISABLED);
  EXPECT_NE(answer, CA_ERROR_NOTAVAILABLE) << "the sound library is loaded with the first cue";
  Gtk::Settings::get_default()->property_gtk_enable_event_sounds() = true;
  game::play_sound("drop.wav");
}

TEST_F(Drops, FullResetClearsTheBoardForTheNextGame) {
  start_classic();
  drop(0);
  drop(1);
  // The button is hidden while a game runs, so it is shown first to start anew from the middle of
  // one.
  app->btnNewGame->show();
  app->btnNewGame->clicked();
  EXPECT_TRUE(app->popOptions->get_visible());
  for (const game::Disk& disk : game::disks) {
    EXPECT_FALSE(disk.dropped);
    EXPECT_FALSE(disk.color.has_value());
    EXPECT_FALSE(has_class(disk.button, "colorA"));
    EXPECT_FALSE(has_class(disk.button, "colorB"));
  }
  for (Gtk::Button* button : game::position_buttons) EXPECT_FALSE(button->get_visible());
  EXPECT_FALSE(app->boxGameControl->get_visible());
  EXPECT_EQ(app->btnPlayer->get_label(), "?");
  EXPECT_EQ(app->btnTeamA->get_label(), "");
  EXPECT_FALSE(has_class(*app->btnTeamA, "colorA"));
}

TEST_F(Drops, ResetShrinksAWindowThatIsNotMaximised) {
  start_classic();
  auto width = [this] {
    int w = 0, h = 0;
    app->winGame->get_size(w, h);
    return w;
  };
  app->winGame->resize(1900, 1000);
  // Resizing goes through the windowing system and arrives later, so the width is awaited both
  // here and after the reset.
  ASSERT_TRUE(testing_support::pump_until([&] { return width() == 1900; }));
  game::reset_game(program(), true);
  EXPECT_TRUE(testing_support::pump_until([&] { return width() < 1900; }));
}

TEST_F(Drops, ClosedVictoryWindowsLeaveTheBoardAndDoNotPileUp) {
  std::size_t windows_after_first_game = 0;
  // Six games use each way of closing three times. The counter hides the namespace only as a plain
  // name: before :: the compiler looks for namespaces and types, so game::Disk still works.
  for (int game = 0; game < 6; ++game) {
    const CloseWay& way = close_ways[game % 2];
    start_classic();
    // Team A takes column 0 and team B column 1, so the seventh drop gives A four in rows 0 to 3.
    for (int column : {0, 1, 0, 1, 0, 1, 0}) drop(column);
    ASSERT_EQ(victory_windows().size(), 1u) << game;
    way.close(victory_windows().front());
    pump();
    EXPECT_TRUE(victory_windows().empty()) << way.name;
    // The finished board: four of A in column 0, three of B beside them.
    for (const game::Disk& disk : game::disks) {
      const bool a = disk.x == 0 && disk.y < 4;
      const bool b = disk.x == 1 && disk.y < 3;
      EXPECT_EQ(has_class(disk.button, "colorA"), a) << way.name << disk.x << disk.y;
      EXPECT_EQ(has_class(disk.button, "colorB"), b) << way.name << disk.x << disk.y;
      EXPECT_FALSE(gtk_widget_get_sensitive(disk.button));
    }
    for (Gtk::Button* button : game::position_buttons) EXPECT_FALSE(button->get_sensitive());
    EXPECT_TRUE(app->btnNewGame->get_visible());
    EXPECT_TRUE(app->winGame->get_visible());
    // The first game may create windows that are kept for later ones, so the count after it is the
    // baseline.
    if (game == 0) windows_after_first_game = toplevel_count();
    EXPECT_EQ(toplevel_count(), windows_after_first_game) << "after game " << game + 1;
  }
}

class VictoryWindow : public GameTest {
 protected:
  // Two inactive teams stand for a draw. The reference is good only until the window closes,
  // because the controller is destroyed with it.
  victory::Victory& open(bool a_active, bool b_active) {
    // The name holds markup characters on purpose: the label has to show them literally.
    game::teamA.emplace("Owls <b>&", game::COLOR_A);
    game::teamB.emplace("Foxes", game::COLOR_B);
    game::teamA->active = a_active;
    game::teamB->active = b_active;
    victory::Victory* window = victory::Victory::open(*app->winGame);
    EXPECT_NE(window, nullptr);
    return *window;
  }
};

TEST_F(VictoryWindow, ShowsTheWinnerOrTheDraw) {
  struct Case {
    bool a, b;
    const char* title;
    const char* top;
    const char* bottom;
    const char* style;
    bool image;
  };
  const Case cases[] = {
      {true, false, "Congratulations!", "Owls <b>&", "won the game!", "colorA", true},
      {false, true, "Congratulations!", "Foxes", "won the game!", "colorB", true},
      {false, false, "Game finished!", "The game", "ended in a draw!", nullptr, false},
  };
  for (const Case& c : cases) {
    victory::Victory& window = open(c.a, c.b);
    EXPECT_TRUE(window.winVictory->get_visible());
    EXPECT_EQ(window.winVictory->get_transient_for(), app->winGame);
    EXPECT_EQ(window.headVictory->get_title(), c.title);
    EXPECT_EQ(window.lblVictoryTop->get_text(), c.top);
    EXPECT_EQ(window.lblVictoryBottom->get_text(), c.bottom);
    EXPECT_EQ(window.imgVictory->get_visible(), c.image);
    // The null check comes first because a draw has no style, and a std::string must not be built
    // from a null pointer.
    EXPECT_EQ(has_class(*window.lblVictoryTop, "colorA"), c.style && std::string(c.style) == "colorA");
    EXPECT_EQ(has_class(*window.lblVictoryTop, "colorB"), c.style && std::string(c.style) == "colorB");
  }
}

TEST_F(VictoryWindow, EscapeAndTheCloseControlDestroyItWithItsController) {
  for (const CloseWay& way : close_ways) {
    victory::Victory& controller = open(true, false);
    pump();
    // Taken before closing, since the controller must not be touched once its window is gone.
    GtkWindow* window = controller.winVictory->gobj();
    ASSERT_EQ(form::tied_controller(window), &controller);
    auto window_gone = watch_finalised(window);
    // The form's builder goes only with the controller that owns it.
    auto controller_gone = watch_finalised(controller.form->builder->gobj());
    way.close(window);
    pump();
    EXPECT_TRUE(*window_gone) << way.name;
    EXPECT_TRUE(*controller_gone) << way.name;
    EXPECT_TRUE(victory_windows().empty()) << way.name;
    EXPECT_TRUE(app->winGame->get_visible()) << way.name;
  }
}

}  // namespace
