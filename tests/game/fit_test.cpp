#include <gtest/gtest.h>

#include <string>

#include "form/form.hpp"
#include "form/screen.hpp"
#include "game/app.hpp"
#include "game/board.hpp"
#include "game/drops.hpp"
#include "game/fit.hpp"
#include "game/options.hpp"
#include "game/state.hpp"
#include "support/fixtures.hpp"
#include "victory/victory.hpp"

using game::Extent;
using testing_support::GameTest;
using testing_support::pump;
using testing_support::pump_until;
using testing_support::write_text;

namespace {

TEST(DiskGap, EightBesideTheBoardsOwnSizeAndInProportion) {
  struct Case {
    int disk, gap;
  };
  for (const Case& c : {Case{120, 8}, Case{97, 6}, Case{83, 6}, Case{60, 4}, Case{48, 3},
                        Case{150, 10}, Case{180, 12}, Case{10, 2}})
    EXPECT_EQ(game::disk_gap(c.disk), c.gap) << c.disk;
}

TEST(WindowExtent, SevenColumnsAndSixRowsWithTheirGaps) {
  EXPECT_EQ(game::window_extent({82, 176}, 120), (Extent{82 + 840 + 48, 176 + 720 + 48}));
  EXPECT_EQ(game::window_extent({406, 176}, 83), (Extent{406 + 581 + 36, 176 + 498 + 36}));
}

// Chromes as the main window measures them: before a game or in Classic mode
// (board alone), in a Team round, in a Team round in German with the larger
// font (a wider game control box), and the board alone in full screen, where
// the header bar hides.
constexpr Extent BOARD_ALONE{82, 176};
constexpr Extent TEAM{406, 176};
constexpr Extent TEAM_WIDE{560, 190};
constexpr Extent FULL_SCREEN{82, 128};

TEST(DiskSizeFor, ScreenSizesTimesLayouts) {
  struct Case {
    Extent area;
    Extent chrome;
    int largest;
    int size;
  };
  const Case cases[] = {
      // Where the board's own size fits, it holds.
      {{1920, 1080}, BOARD_ALONE, 120, 120},
      {{1920, 1080}, TEAM, 120, 120},
      {{1920, 1080}, TEAM_WIDE, 120, 120},
      {{1280, 1024}, BOARD_ALONE, 120, 120},
      // Too narrow: the width decides.
      {{1280, 1024}, TEAM, 120, 118},
      {{1024, 768}, TEAM, 120, 83},
      // Too low: the height decides.
      {{1280, 800}, BOARD_ALONE, 120, 97},
      {{1024, 768}, BOARD_ALONE, 120, 92},
      // Full screen grows beyond the board's own size, up to the screen's height.
      {{1920, 1080}, FULL_SCREEN, 1080, 148},
      // Never below the smallest size, even where that does not fit.
      {{640, 480}, TEAM, 120, 48},
      {{0, 0}, BOARD_ALONE, 120, 48},
  };
  for (const Case& c : cases)
    EXPECT_EQ(game::disk_size_for(c.area, c.chrome, c.largest), c.size)
        << c.area.width << "x" << c.area.height << " with chrome " << c.chrome.width << "x"
        << c.chrome.height;

  // Everywhere: the size found fits, and one pixel more would not (or would
  // pass the largest size).
  for (Extent area : {Extent{1024, 768}, Extent{1280, 720}, Extent{1280, 800}, Extent{1366, 768},
                      Extent{1440, 900}, Extent{1600, 900}, Extent{1920, 1080}}) {
    for (Extent chrome : {BOARD_ALONE, TEAM, TEAM_WIDE, FULL_SCREEN}) {
      for (int largest : {120, area.height}) {
        const int size = game::disk_size_for(area, chrome, largest);
        const std::string what = std::to_string(area.width) + "x" + std::to_string(area.height) +
                                 " chrome " + std::to_string(chrome.width) + " largest " +
                                 std::to_string(largest);
        ASSERT_GE(size, game::SMALLEST_DISK_SIZE) << what;
        ASSERT_LE(size, largest) << what;
        const Extent window = game::window_extent(chrome, size);
        EXPECT_LE(window.width, area.width) << what;
        EXPECT_LE(window.height, area.height) << what;
        if (size < largest) {
          const Extent larger = game::window_extent(chrome, size + 1);
          EXPECT_TRUE(larger.width > area.width || larger.height > area.height) << what;
        }
      }
    }
  }
}

// Where the program cannot move its windows (Wayland), the main window holds
// the room of a game from the start, so that it never grows; where it can
// (X11), it grows with the game and moves the least it must. The quiz panel
// shows without the score's line until the teams are named.
TEST(RoomForHiddenParts, X11AndWaylandTimesClassicAndTeam) {
  constexpr Extent BOARD{700, 600};
  constexpr Extent SMALL_BOARD{400, 300};
  constexpr Extent NONE{};
  constexpr Extent PANEL{300, 500};
  constexpr Extent PANEL_WITH_SCORE{300, 560};
  struct Case {
    const char* name;
    bool can_place;
    Extent board;
    Extent panel;  // as it shows; NONE while hidden
    bool drop_row_shows;
    Extent room;
  };
  const Case cases[] = {
      {"X11 before a game", true, BOARD, NONE, false, {}},
      {"X11 Classic game", true, BOARD, NONE, true, {}},
      {"X11 Team game", true, BOARD, PANEL, true, {}},
      {"Wayland before a game: panel and row", false, BOARD, NONE, false, {324, 60}},
      {"Wayland Classic game: the panel", false, BOARD, NONE, true, {324, 0}},
      {"Wayland Team game: all shows", false, BOARD, PANEL, true, {}},
      // A small board beside a taller panel: the panel sets the height.
      {"Wayland small board before a game", false, SMALL_BOARD, NONE, false, {324, 260}},
      {"Wayland small board in Classic", false, SMALL_BOARD, NONE, true, {324, 260}},
      {"Wayland small board in Team: the score's line", false, SMALL_BOARD, PANEL, true, {0, 60}},
      {"Wayland small board in Team with the score", false, SMALL_BOARD, PANEL_WITH_SCORE, true, {}},
  };
  for (const Case& c : cases) {
    const bool panel_shows = c.panel != NONE;
    const game::GameParts parts{.board = c.board,
                                .quiz_panel = c.panel,
                                .largest_quiz_panel = PANEL_WITH_SCORE,
                                .panel_gap = 24,
                                .drop_row = 60,
                                .panel_shows = panel_shows,
                                .drop_row_shows = c.drop_row_shows};
    EXPECT_EQ(game::room_for_hidden_parts(parts, c.can_place), c.room) << c.name;
  }
}

TEST(KeepInside, MovesTheLeastItTakes) {
  struct Case {
    Gdk::Rectangle window;
    Gdk::Rectangle area;
    int x, y;
  };
  const Gdk::Rectangle screen(0, 0, 1280, 800);
  const Case cases[] = {
      {{100, 100, 500, 400}, screen, 100, 100},    // inside: stays
      {{900, 50, 500, 400}, screen, 780, 50},      // over the right edge
      {{100, 600, 500, 400}, screen, 100, 400},    // over the bottom
      {{-50, -20, 500, 400}, screen, 0, 0},        // beyond the top left corner
      {{300, 200, 1400, 900}, screen, 0, 0},       // larger than the screen
      {{10, 0, 500, 400}, {0, 32, 1280, 768}, 10, 32},        // under a panel at the top
      {{1500, 100, 500, 400}, {1280, 0, 1920, 1080}, 1500, 100},  // on a second monitor
  };
  for (const Case& c : cases) {
    const Gdk::Point place = game::keep_inside(c.window, c.area);
    EXPECT_EQ(place.get_x(), c.x) << c.window.get_x() << "," << c.window.get_y();
    EXPECT_EQ(place.get_y(), c.y) << c.window.get_x() << "," << c.window.get_y();
  }
}

Extent minimum_size(Gtk::Widget& widget) {
  Gtk::Requisition minimum, natural;
  widget.get_preferred_size(minimum, natural);
  return {minimum.width, minimum.height};
}

Extent allocation(Gtk::Widget& widget) {
  return {widget.get_allocated_width(), widget.get_allocated_height()};
}

Gdk::Rectangle monitor_workarea(Gtk::Window& window) {
  GdkMonitor* monitor =
      gdk_display_get_monitor_at_window(gdk_display_get_default(), window.get_window()->gobj());
  GdkRectangle area;
  gdk_monitor_get_workarea(monitor, &area);
  return Gdk::Rectangle(&area);
}

// A Team round as it shows: the game control box with a player, a vocable,
// its translation and the winner buttons.
void start_team_round(game::Game& app) {
  ASSERT_TRUE(app.load_options_form());
  app.entTeamA->set_text("Owls");
  app.entTeamB->set_text("Foxes");
  ASSERT_TRUE(game::create_teams(app));
  game::set_player_number(app, false);
  game::setup_game(app, false);
  app.btnPlayer->set_label("7");
  app.lblVocable->set_text("the butterfly");
  app.lblTranslation->set_text("der Schmetterling");
  app.btnTeamA->set_label("A");
  app.btnTeamB->set_label("B");
  app.btnNoTeam->set_label("X");
}

void start_classic_game(game::Game& app) {
  app.btnNewGame->clicked();
  app.noteOptions->set_current_page(2);
  app.entTeamA->set_text("Owls");
  app.entTeamB->set_text("Foxes");
  app.options_form->get<Gtk::Button>("btnOptionsApply")->clicked();
}

struct Layout {
  int position_control;
  int position_arrows;
  bool larger_font;
};

std::string layout_name(const testing::TestParamInfo<Layout>& info) {
  return std::string(info.param.position_control ? "ControlRight" : "ControlLeft") +
         (info.param.position_arrows ? "ArrowsBelow" : "ArrowsAbove") +
         (info.param.larger_font ? "LargerFont" : "");
}

class FitLayout : public GameTest, public testing::WithParamInterface<Layout> {
 protected:
  void prepare_home() override {
    const Layout layout = GetParam();
    write_text(config_dir() / "config.ini",
               "[General]\nlarger_font = " + std::string(layout.larger_font ? "True" : "False") +
                   "\nposition_control = " + std::to_string(layout.position_control) +
                   "\nposition_arrows = " + std::to_string(layout.position_arrows) +
                   "\n[Vocabulary]\n");
  }
};

// The areas are given here; the window is not left to run, which would fit
// it to the monitor it is really on.
TEST_P(FitLayout, WindowFitsEveryClassroomScreenAndGrowsBack) {
  start_team_round(program());
  for (Extent area : {Extent{1024, 768}, Extent{1280, 720}, Extent{1280, 800}, Extent{1366, 768}}) {
    game::fit_board(program(), Gdk::Rectangle(0, 0, area.width, area.height));
    const Extent window = minimum_size(*app->winGame);
    EXPECT_LE(window.width, area.width) << area.width << "x" << area.height;
    EXPECT_LE(window.height, area.height) << area.width << "x" << area.height;
    EXPECT_LT(game::current_disk_size(), game::DISK_SIZE) << area.width << "x" << area.height;
    EXPECT_GE(game::current_disk_size(), game::SMALLEST_DISK_SIZE);
    EXPECT_EQ(app->gridGameGrid->get_row_spacing(),
              static_cast<unsigned>(game::disk_gap(game::current_disk_size())));
    for (const game::Disk& disk : game::disks) {
      int width = 0, height = 0;
      gtk_widget_get_size_request(disk.button, &width, &height);
      ASSERT_EQ(width, game::current_disk_size());
      ASSERT_EQ(height, game::current_disk_size());
    }
  }
  // A larger screen brings the board's own size back.
  EXPECT_TRUE(game::fit_board(program(), Gdk::Rectangle(0, 0, 2560, 1440)));
  EXPECT_EQ(game::current_disk_size(), game::DISK_SIZE);
  EXPECT_EQ(app->gridGameGrid->get_row_spacing(), 8u);
  EXPECT_FALSE(game::fit_board(program(), Gdk::Rectangle(0, 0, 2560, 1440)));
}

// The start counts the hidden row of drop buttons by a bound from its style;
// a bound below the row's height would let a window that fits only with it
// keep the board's full size.
TEST_P(FitLayout, HiddenDropRowIsBoundedFromItsStyle) {
  ASSERT_FALSE(game::position_buttons[0]->get_visible());
  const Extent measured = game::measure_chrome(program(), game::DropRow::measured);
  const Extent bound = game::measure_chrome(program(), game::DropRow::bound);
  EXPECT_EQ(bound.width, measured.width);
  EXPECT_GE(bound.height, measured.height);
  EXPECT_LE(bound.height, measured.height + 60) << "a loose bound shrinks boards that fit";
}

INSTANTIATE_TEST_SUITE_P(Layouts, FitLayout,
                         testing::Values(Layout{0, 0, false}, Layout{1, 1, false},
                                         Layout{0, 1, true}, Layout{1, 0, true}),
                         layout_name);

class Fit : public GameTest {
 protected:
  Gdk::Point position() const {
    int x = 0, y = 0;
    app->winGame->get_position(x, y);
    return {x, y};
  }
  // What the window draws on the screen: GTK's position of a window it
  // decorates itself lies inside the frame that it draws around it.
  Gdk::Rectangle drawn() const { return form::drawn_part(form::frame_of(*app->winGame)); }
  // Waits for the window to stand at its minimum size.
  bool settled() {
    return pump_until([this] {
      const Extent wanted = minimum_size(*app->winGame);
      return allocation(*app->winGame) == wanted;
    });
  }
};

TEST_F(Fit, OpensCentredOnTheWorkArea) {
  ASSERT_TRUE(settled());
  const Gdk::Rectangle area = monitor_workarea(*app->winGame);
  const Gdk::Rectangle window = drawn();
  EXPECT_NE(app->winGame->property_window_position().get_value(), Gtk::WIN_POS_CENTER_ALWAYS);
  EXPECT_NEAR(window.get_x(), area.get_x() + (area.get_width() - window.get_width()) / 2, 1);
  EXPECT_NEAR(window.get_y(), area.get_y() + (area.get_height() - window.get_height()) / 2, 1);
}

// The unit tests run on a real 1280x1024 screen, too narrow for a Team round
// with disks of 120.
TEST_F(Fit, TeamRoundFitsTheMonitorItRunsOn) {
  start_team_round(program());
  ASSERT_TRUE(settled());
  pump();
  const Gdk::Rectangle area = monitor_workarea(*app->winGame);
  const Gdk::Rectangle window = drawn();
  EXPECT_LE(game::current_disk_size(), game::DISK_SIZE);
  EXPECT_GE(window.get_x(), area.get_x());
  EXPECT_GE(window.get_y(), area.get_y());
  EXPECT_LE(window.get_x() + window.get_width(), area.get_x() + area.get_width());
  EXPECT_LE(window.get_y() + window.get_height(), area.get_y() + area.get_height());
}

TEST_F(Fit, GameStartAndEndKeepTheWindowWhereTheUserPutIt) {
  ASSERT_TRUE(settled());
  app->winGame->move(40, 30);
  ASSERT_TRUE(pump_until([this] { return position() == Gdk::Point(40, 30); }));
  // A Classic game leaves the window as narrow as before.
  start_classic_game(program());
  ASSERT_TRUE(settled());
  EXPECT_EQ(position(), Gdk::Point(40, 30));
  game::reset_game(program(), true);
  ASSERT_TRUE(settled());
  EXPECT_EQ(position(), Gdk::Point(40, 30));
}

TEST_F(Fit, WindowThatGrowsOverTheEdgeComesBackInside) {
  ASSERT_TRUE(settled());
  const Gdk::Rectangle area = monitor_workarea(*app->winGame);
  app->winGame->move(area.get_x() + area.get_width() - 200, 30);
  ASSERT_TRUE(pump_until([&] { return position().get_x() == area.get_x() + area.get_width() - 200; }));
  start_team_round(program());
  ASSERT_TRUE(settled());
  // Moved only as far as it must: its drawn right edge on the area's.
  ASSERT_TRUE(pump_until([&] {
    return drawn().get_x() + drawn().get_width() == area.get_x() + area.get_width();
  }));
  EXPECT_EQ(position().get_y(), 30);
}

// The window manager reports full screen; without one under test, the report
// is sent as it would send it.
void report_state(game::Game& app, GdkWindowState state) {
  GdkEvent* event = gdk_event_new(GDK_WINDOW_STATE);
  event->window_state.window = GDK_WINDOW(g_object_ref(app.winGame->get_window()->gobj()));
  event->window_state.changed_mask = GDK_WINDOW_STATE_FULLSCREEN;
  event->window_state.new_window_state = state;
  gtk_widget_event(GTK_WIDGET(app.winGame->gobj()), event);
  gdk_event_free(event);
}

// The board alone fits the test's screen with its own size, so full screen
// shows what it adds.
TEST_F(Fit, FullScreenGrowsTheBoardToTheScreenAndLeavingShrinksIt) {
  start_classic_game(program());
  ASSERT_TRUE(settled());
  const int windowed = game::current_disk_size();
  EXPECT_EQ(windowed, game::DISK_SIZE);

  report_state(program(), GDK_WINDOW_STATE_FULLSCREEN);
  EXPECT_TRUE(app->full_screen);
  GdkRectangle monitor;
  gdk_monitor_get_geometry(
      gdk_display_get_monitor_at_window(gdk_display_get_default(), app->winGame->get_window()->gobj()),
      &monitor);
  const int full = game::current_disk_size();
  EXPECT_GT(full, windowed);
  const Extent window = minimum_size(*app->winGame);
  EXPECT_LE(window.width, monitor.width);
  EXPECT_LE(window.height, monitor.height);
  // Grown as far as it goes: one pixel more would not fit.
  game::set_disk_size(program(), full + 1);
  const Extent larger = minimum_size(*app->winGame);
  EXPECT_TRUE(larger.width > monitor.width || larger.height > monitor.height);
  game::set_disk_size(program(), full);

  report_state(program(), static_cast<GdkWindowState>(0));
  EXPECT_FALSE(app->full_screen);
  EXPECT_EQ(game::current_disk_size(), windowed);
  EXPECT_TRUE(settled());
}

bool press(game::Game& app, guint key, GdkModifierType modifiers = static_cast<GdkModifierType>(0)) {
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  event->key.window = GDK_WINDOW(g_object_ref(app.winGame->get_window()->gobj()));
  event->key.keyval = key;
  event->key.state = modifiers;
  const bool handled = app.on_winGame_key_press_event(GTK_WIDGET(app.winGame->gobj()), &event->key);
  gdk_event_free(event);
  return handled;
}

TEST_F(Fit, F11SwitchesAndEscapeLeavesFullScreenWhenNoDialogIsOpen) {
  EXPECT_TRUE(press(program(), GDK_KEY_F11));
  EXPECT_FALSE(press(program(), GDK_KEY_F11, GDK_CONTROL_MASK));
  // Escape belongs to others while the window is not in full screen.
  EXPECT_FALSE(press(program(), GDK_KEY_Escape));

  report_state(program(), GDK_WINDOW_STATE_FULLSCREEN);
  game::teamA.emplace("Owls", game::COLOR_A);
  game::teamB.emplace("Foxes", game::COLOR_B);
  victory::Victory* dialog = victory::Victory::open(*app->winGame);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(game::dialog_open(*app->winGame));
  EXPECT_FALSE(press(program(), GDK_KEY_Escape));
  dialog->winVictory->hide();
  EXPECT_FALSE(game::dialog_open(*app->winGame));
  EXPECT_TRUE(press(program(), GDK_KEY_Escape));
  EXPECT_TRUE(press(program(), GDK_KEY_F11));
  report_state(program(), static_cast<GdkWindowState>(0));
}

// Full screen and back as the window manager reports it, from a window the
// user put somewhere: the board, the size and the place come back exactly.
TEST_F(Fit, FullScreenAndBackReturnsTheWindowAsItWas) {
  start_classic_game(program());
  ASSERT_TRUE(settled());
  app->winGame->move(40, 30);
  ASSERT_TRUE(pump_until([this] { return position() == Gdk::Point(40, 30); }));
  const Gdk::Rectangle before = drawn();
  const int disk = game::current_disk_size();

  game::toggle_full_screen(program());
  report_state(program(), GDK_WINDOW_STATE_FULLSCREEN);
  ASSERT_GT(game::current_disk_size(), disk);
  pump();
  game::toggle_full_screen(program());
  report_state(program(), static_cast<GdkWindowState>(0));
  EXPECT_EQ(game::current_disk_size(), disk);
  EXPECT_TRUE(pump_until([&] { return drawn() == before; }))
      << "the window stands at " << drawn().get_x() << "," << drawn().get_y() << " "
      << drawn().get_width() << "x" << drawn().get_height() << ", not at " << before.get_x() << ","
      << before.get_y() << " " << before.get_width() << "x" << before.get_height();
}

// Each window over the main window opens wholly inside the work area, also
// when the main window stands at its edge and the window grows after it
// shows, as the shortcuts window does.
TEST_F(Fit, SecondaryWindowsOpenInsideTheWorkArea) {
  ASSERT_TRUE(settled());
  const Gdk::Rectangle area = monitor_workarea(*app->winGame);
  const int inset = position().get_x() - drawn().get_x();
  app->winGame->move(area.get_x() + area.get_width() - drawn().get_width() + inset, area.get_y() + inset);
  ASSERT_TRUE(pump_until(
      [&] { return drawn().get_x() + drawn().get_width() == area.get_x() + area.get_width(); }));
  game::teamA.emplace("Owls", game::COLOR_A);
  game::teamB.emplace("Foxes", game::COLOR_B);
  struct Opening {
    const char* id;
    const char* entry;
  };
  for (const Opening& opening : {Opening{"winShortcuts", "menuShortcuts"},
                                 Opening{"winSettings", "menuSettings"},
                                 Opening{"abtdlg", "menuAbout"}, Opening{"winVictory", nullptr}}) {
    if (opening.entry)
      program().form->get<Gtk::Button>(opening.entry)->clicked();
    else
      victory::Victory::open(*app->winGame);
    std::vector<GtkWindow*> shown;
    ASSERT_TRUE(pump_until([&] {
      shown = testing_support::windows_shown(opening.id);
      return !shown.empty() && gtk_widget_get_mapped(GTK_WIDGET(shown.back()));
    })) << opening.id;
    Gtk::Window& window = *Glib::wrap(shown.back());
    auto inside = [&] {
      const Gdk::Rectangle box = form::drawn_part(form::frame_of(window));
      return box.get_x() >= area.get_x() && box.get_y() >= area.get_y() &&
             box.get_x() + box.get_width() <= area.get_x() + area.get_width() &&
             box.get_y() + box.get_height() <= area.get_y() + area.get_height();
    };
    // Settled: inside, and still so once the window has laid itself out.
    EXPECT_TRUE(pump_until(inside)) << opening.id;
    pump();
    const Gdk::Rectangle box = form::drawn_part(form::frame_of(window));
    EXPECT_TRUE(inside()) << opening.id << " at " << box.get_x() << "," << box.get_y() << " "
                          << box.get_width() << "x" << box.get_height();
    EXPECT_TRUE(box.intersects(drawn())) << opening.id << " is not over the main window";
    if (form::tied_controller(window.gobj()))
      form::close(window);
    else
      window.hide();
    pump();
  }
}

TEST_F(Fit, MenuHasTheFullScreenEntry) {
  auto* entry = program().form->get<Gtk::ModelButton>("menuFullscreen");
  EXPECT_EQ(entry->property_text().get_value(), "Full Screen");
  EXPECT_TRUE(entry->get_sensitive());
  EXPECT_TRUE(entry->is_ancestor(*program().form->get<Gtk::Widget>("popMenu")));
}

}  // namespace
