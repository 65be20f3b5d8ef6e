// The program in a right-to-left language: the window reads from the right,
// the board keeps its columns from the left, as the keys 1 to 7 do, and the
// texts of either direction keep their own.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/app.hpp"
#include "game/board.hpp"
#include "game/options.hpp"
#include "game/score.hpp"
#include "game/state.hpp"
#include "settings/config.hpp"
#include "settings/text.hpp"
#include "settings/window.hpp"
#include "support/fixtures.hpp"

namespace {

using testing_support::accessible_name;
using testing_support::cell;
using testing_support::has_class;
using testing_support::left_in_window;
using testing_support::pump_until;

// A key pressed and let go, as the display hands both to the window.
void type_key(Gtk::Window& window, guint keyval) {
  GdkDisplay* display = gdk_display_get_default();
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count);
  for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    event->key.window = GDK_WINDOW(g_object_ref(window.get_window()->gobj()));
    event->key.keyval = keyval;
    event->key.hardware_keycode = count > 0 ? static_cast<guint16>(keys[0].keycode) : 0;
    event->key.time = GDK_CURRENT_TIME;
    gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
    gtk_main_do_event(event);
    gdk_event_free(event);
  }
  g_free(keys);
}

// The direction in which a label's first line runs, as Pango laid it out.
PangoDirection line_direction(Gtk::Label& label) {
  return static_cast<PangoDirection>(pango_layout_get_line_readonly(label.get_layout()->gobj(), 0)->resolved_dir);
}

class RightToLeft : public testing_support::GameTest {
 protected:
  void prepare_home() override { testing_support::use_language("ar"); }
  void SetUp() override {
    GameTest::SetUp();
    app->countdown.ticker = [this](std::function<bool()> tick) -> std::function<void()> {
      ticking = std::move(tick);
      return [this] { ticking = nullptr; };
    };
  }
  void TearDown() override {
    GameTest::TearDown();
    settings::position_control = 0;
    testing_support::use_language("en");
  }

  // A game on a page of the options: an Arabic and an English name, and
  // Arabic vocables with English translations.
  void start(int page) {
    const auto list = home / "words.csv";
    testing_support::write_text(list, "الحيوانات,كلب,dog\nالحيوانات,قطة,cat\n");
    app->btnNewGame->clicked();
    ASSERT_TRUE(pump_until([this] { return app->popOptions->get_mapped(); }));
    app->noteOptions->set_current_page(page);
    game::load_vocabulary_list(program(), list.string());
    app->btnListSelectAll->clicked();
    app->entTeamA->set_text("النسور");
    app->entTeamB->set_text("Foxes");
    program().options_form->get<Gtk::Button>("btnOptionsApply")->clicked();
    ASSERT_TRUE(pump_until([this] { return !app->popOptions->get_visible(); }));
    laid_out();
  }
  // Waits until the main window has laid out what it shows now.
  void laid_out() {
    ASSERT_TRUE(pump_until([] { return gtk_widget_get_allocated_width(cell(6, 0).button) > 1; }));
    testing_support::pump();
  }
  void run_countdown() {
    for (int i = 0; i < 100 && ticking; ++i)
      if (!ticking()) ticking = nullptr;
  }

  std::function<bool()> ticking;
};

TEST_F(RightToLeft, TheBoardKeepsColumnOneOnTheLeftWhereKeyOneDrops) {
  ASSERT_EQ(gtk_widget_get_default_direction(), GTK_TEXT_DIR_RTL) << "GTK reads Arabic from the right";
  start(2);  // Classic: team A drops at once
  for (int column = 0; column < 7; ++column) {
    EXPECT_EQ(left_in_window(*game::position_buttons[column]), left_in_window(cell(column, 5).button))
        << "drop button " << column + 1 << " stands over its column";
    if (column == 6) continue;
    EXPECT_LT(left_in_window(cell(column, 0).button), left_in_window(cell(column + 1, 0).button))
        << "column " << column + 1 << " left of column " << column + 2;
  }
  EXPECT_EQ(accessible_name(*game::position_buttons[0]), "إسقاط في العمود 1");
  EXPECT_EQ(accessible_name(cell(0, 0).button), "العمود 1, الصف 1, فارغ");

  type_key(*app->winGame, GDK_KEY_1);
  ASSERT_TRUE(cell(0, 0).dropped) << "key 1 drops into column 1";
  EXPECT_TRUE(has_class(cell(0, 0).button, "colorA"));
  EXPECT_EQ(accessible_name(cell(0, 0).button), "العمود 1, الصف 1, الفريق A");
  for (int column = 1; column < 7; ++column) EXPECT_FALSE(cell(column, 0).dropped);
  type_key(*app->winGame, GDK_KEY_7);
  EXPECT_TRUE(cell(6, 0).dropped) << "key 7 drops into the rightmost column";
  EXPECT_EQ(accessible_name(cell(6, 0).button), "العمود 7, الصف 1, الفريق B");
}

TEST_F(RightToLeft, TheWindowReadsFromTheRight) {
  laid_out();
  // The header bar's first button stands on the right.
  const bool new_game_first =
      app->headGame->child_property_pack_type(*app->btnNewGame).get_value() == Gtk::PACK_START;
  EXPECT_EQ(left_in_window(*app->btnNewGame) > left_in_window(*app->menbtnGame), new_game_first);

  start(0);
  EXPECT_GT(left_in_window(*app->boxGameControl), left_in_window(*app->gridGameGrid))
      << "the quiz card starts the line, on the right of the board";
  EXPECT_GT(left_in_window(*app->lblScoreTeamA), left_in_window(*app->lblScoreTeamB));
  EXPECT_GT(left_in_window(*app->btnTeamA), left_in_window(*app->btnTeamB));

  // An Arabic vocable and its English translation each run their own way.
  app->btnPlayer->clicked();
  app->btnVocable->clicked();
  run_countdown();
  app->btnTranslation->clicked();
  const std::string vocable = app->lblVocable->get_text();
  ASSERT_TRUE(vocable == "كلب" || vocable == "قطة") << vocable;
  EXPECT_EQ(line_direction(*app->lblVocable), PANGO_DIRECTION_RTL);
  EXPECT_EQ(app->lblTranslation->get_text(), vocable == "كلب" ? "dog" : "cat");
  EXPECT_EQ(line_direction(*app->lblTranslation), PANGO_DIRECTION_LTR);
  EXPECT_EQ(line_direction(*app->lblScoreTeamB), PANGO_DIRECTION_LTR) << "Foxes";
}

TEST_F(RightToLeft, TheSettingsNameTheSideOfTheScreenTheQuizCardGoesTo) {
  start(0);
  settings::Settings* window = settings::Settings::open(*app->winGame);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(pump_until([window] { return window->winSettings->get_mapped(); }));
  testing_support::pump();
  Gtk::RadioButton* first = window->btnGameControlLeft;
  Gtk::RadioButton* second = window->btnGameControlRight;
  EXPECT_GT(left_in_window(*first), left_in_window(*second)) << "the first choice stands on the right";
  EXPECT_EQ(first->get_label(), "يمين");
  EXPECT_EQ(second->get_label(), "يسار");

  const auto card_on_the_left = [this] {
    return left_in_window(*app->boxGameControl) < left_in_window(*app->gridGameGrid);
  };
  second->clicked();
  EXPECT_TRUE(pump_until(card_on_the_left)) << "the quiz card goes to the left, as its button says";
  first->clicked();
  EXPECT_TRUE(pump_until([&] { return !card_on_the_left(); })) << "and back to the right";
}

// A user's text beside text of the other direction is set apart.
TEST(UserText, IsIsolatedWhereRightToLeftWritingIsInvolved) {
  const std::string fsi = "\u2068";
  const std::string pdi = "\u2069";
  struct Case {
    GtkTextDirection window;
    const char* format;
    const char* value;
    std::string shown;
  };
  const Case cases[] = {
      {GTK_TEXT_DIR_LTR, "Unit {}", "Food", "Unit Food"},
      {GTK_TEXT_DIR_LTR, "Unit {}", "طعام", "Unit " + fsi + "طعام" + pdi},
      {GTK_TEXT_DIR_LTR, "الوحدة {}", "Food", "الوحدة " + fsi + "Food" + pdi},
      {GTK_TEXT_DIR_RTL, "الوحدة {}", "طعام", "الوحدة " + fsi + "طعام" + pdi},
      {GTK_TEXT_DIR_RTL, "Unit {}", "Food 2", "Unit " + fsi + "Food 2" + pdi},
      {GTK_TEXT_DIR_LTR, "Saved as {}", "שלום.csv", "Saved as " + fsi + "שלום.csv" + pdi},
      {GTK_TEXT_DIR_LTR, "Unit {}", "", "Unit "},
  };
  for (const Case& c : cases) {
    gtk_widget_set_default_direction(c.window);
    EXPECT_EQ(settings::fill_isolated(c.format, c.value), c.shown) << c.format << " / " << c.value;
  }
  // Both names of a score line stand apart; the score between them follows
  // the window.
  game::MatchScore score;
  score.meet("النسور", "Foxes");
  score.count_win_a();
  EXPECT_EQ(game::score_line(score), fsi + "النسور" + pdi + "  1 : 0  " + fsi + "Foxes" + pdi);
  gtk_widget_set_default_direction(GTK_TEXT_DIR_LTR);
  score.meet("Owls", "Foxes");
  EXPECT_EQ(game::score_line(score), "Owls  0 : 0  Foxes");
}

}  // namespace
