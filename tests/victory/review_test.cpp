// The review window: the missed pairs listed, and saved as a list file that
// the game reads back.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/state.hpp"
#include "form/form.hpp"
#include "list/list.hpp"
#include "support/fixtures.hpp"
#include "victory/review.hpp"

using list::Pair;
using testing_support::DialogAnswer;
using testing_support::GameTest;
using testing_support::pump;

namespace {

using testing_support::UnitColumns;

const std::vector<Pair> MISSED = {{"dog", "Hund"}, {"<b>owl</b> & co", "Eule"}, {"cat", "Katze"}};
const std::string DATE = "2026-12-15";

class ReviewWindow : public GameTest {
 protected:
  void TearDown() override {
    editor::unit_names.clear();
    editor::voc_units.settle({});
    GameTest::TearDown();
  }

  victory::Review& open() {
    victory::Review* review = victory::Review::open(*app->winGame, MISSED, DATE);
    EXPECT_NE(review, nullptr);
    review->choose_save_path = [this](Gtk::Window&, const std::string& name) -> std::optional<std::string> {
      offered.push_back(name);
      return answer;
    };
    return *review;
  }

  std::vector<Pair> rows(victory::Review& review) {
    std::vector<Pair> shown;
    for (const Gtk::TreeRow& row : review.listReview->children()) {
      Glib::ustring vocable, translation;
      row.get_value(0, vocable);
      row.get_value(1, translation);
      shown.push_back({vocable, translation});
    }
    return shown;
  }

  std::optional<std::string> answer;
  std::vector<std::string> offered;
};

TEST_F(ReviewWindow, ListsThePairsAsTheListHoldsThem) {
  victory::Review& review = open();
  EXPECT_TRUE(review.form->unused_handlers.empty());
  EXPECT_TRUE(review.winReview->get_visible());
  EXPECT_EQ(review.winReview->get_transient_for(), app->winGame);
  EXPECT_EQ(rows(review), MISSED);
  EXPECT_EQ(review.treeReview->get_column(0)->get_title(), "Vocable");
  EXPECT_EQ(review.treeReview->get_column(1)->get_title(), "Translation");
  EXPECT_EQ(review.btnReviewSave->get_label(), "Save as List …");
}

TEST_F(ReviewWindow, SavesOneUnitNamedByTheDayThatReadsBack) {
  // The editor's own list stays as it was.
  editor::unit_names = {"Tiere"};
  editor::voc_units.change() = {{"Tiere", {{"Hund", "dog"}}}};
  const auto path = home / "Review 2026-12-15.csv";
  answer = path.string();
  victory::Review& review = open();
  review.btnReviewSave->clicked();
  EXPECT_EQ(offered, std::vector<std::string>{"Review 2026-12-15.csv"});
  EXPECT_EQ(review.headReview->get_subtitle(), "Saved as Review 2026-12-15.csv");

  UnitColumns columns;
  auto store = Gtk::ListStore::create(columns);
  const auto [message, units] = list::get_vocabulary(*store.operator->(), path.string());
  EXPECT_EQ(message, "");
  EXPECT_EQ(units, (list::Units{{DATE, MISSED}}));
  EXPECT_EQ(editor::unit_names, std::vector<std::string>{"Tiere"});
  EXPECT_EQ(editor::voc_units.units().size(), 1u);
  EXPECT_TRUE(editor::voc_units.orig().empty());
}

TEST_F(ReviewWindow, ACancelledDialogWritesNothingAndAFailureIsShown) {
  victory::Review& review = open();
  answer.reset();
  review.btnReviewSave->clicked();
  EXPECT_EQ(offered.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(home / "Review 2026-12-15.csv"));

  answer = (home / "missing" / "review.csv").string();
  {
    DialogAnswer error(Gtk::RESPONSE_CLOSE);
    review.btnReviewSave->clicked();
    EXPECT_TRUE(error.answered());
    EXPECT_EQ(error.message_type(), Gtk::MESSAGE_ERROR);
    EXPECT_EQ(error.text(), "Could not save vocabulary list: No write permissions.");
  }
  EXPECT_FALSE(std::filesystem::exists(home / "missing"));
  EXPECT_EQ(review.headReview->get_subtitle(), "Words nobody knew");
}

TEST_F(ReviewWindow, ClosingDestroysTheWindowWithItsController) {
  for (bool escape : {true, false}) {
    victory::Review& review = open();
    pump();
    GtkWindow* window = review.winReview->gobj();
    ASSERT_EQ(form::tied_controller(window), &review);
    bool gone = false;
    g_object_weak_ref(G_OBJECT(window), [](gpointer flag, GObject*) { *static_cast<bool*>(flag) = true; }, &gone);
    if (escape)
      EXPECT_TRUE(gtk_accel_groups_activate(G_OBJECT(window), GDK_KEY_Escape, static_cast<GdkModifierType>(0)));
    else
      gtk_window_close(window);
    pump();
    EXPECT_TRUE(gone) << escape;
  }
}

}  // namespace
