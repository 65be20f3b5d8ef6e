// The vocable and the translation are read from the back of a classroom:
// large for short words, shrunk only as far as long ones need to fit two
// lines, and never cut.
#include <gtest/gtest.h>

#include "game/answer_view.hpp"
#include "game/app.hpp"
#include "game/options.hpp"
#include "game/state.hpp"
#include "game/word_size.hpp"
#include "support/fixtures.hpp"

using testing_support::GameTest;
using testing_support::pump;
using testing_support::pump_until;
using testing_support::write_text;

namespace {

// 30 pt at the default font and scale 1.
constexpr int BACK_ROW_PX = 40;

class WordSize : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    write_text(home / "words.csv", "1,dog,Hund\n");
    app->btnNewGame->clicked();
    game::load_vocabulary_list(program(), (home / "words.csv").string());
    app->btnListSelectAll->clicked();
    app->entTeamA->set_text("Owls");
    app->entTeamB->set_text("Foxes");
    program().options_form->get<Gtk::Button>("btnOptionsApply")->clicked();
    pump();
    ASSERT_TRUE(app->boxGameControl->get_is_drawable());
  }

  // Shows the text and answers how the label lays it out.
  struct Shown {
    int px;
    int lines;
    int text_width;
    int label_width;
  };
  static Shown show(Gtk::Label& label, const game::WordLabel& size, const std::string& text) {
    label.set_text(text);
    pump_until([&] { return label.get_allocated_width() > 1; });
    pump();
    Glib::RefPtr<Pango::Layout> layout = label.get_layout();
    int width = 0;
    int height = 0;
    layout->get_pixel_size(width, height);
    EXPECT_EQ(layout->get_text(), text) << "nothing is left out";
    EXPECT_FALSE(layout->is_ellipsized()) << text;
    return {size.font_px(), layout->get_line_count(), width, label.get_allocated_width()};
  }

  // Whether the text would fit two lines of the label's width one pixel larger.
  static bool fits_one_larger(Gtk::Label& label, const std::string& text, int px) {
    Glib::RefPtr<Pango::Layout> layout = label.create_pango_layout(text);
    Pango::FontDescription font = label.get_style_context()->get_font(label.get_state_flags());
    font.set_absolute_size((px + 1) * PANGO_SCALE);
    layout->set_font_description(font);
    layout->set_width(label.get_allocated_width() * PANGO_SCALE);
    layout->set_wrap(Pango::WRAP_WORD);
    int width = 0;
    int height = 0;
    layout->get_pixel_size(width, height);
    return layout->get_line_count() <= 2 && width <= label.get_allocated_width();
  }

  void check_rules(Gtk::Label& label, const game::WordLabel& size) {
    EXPECT_GE(size.largest_px(), BACK_ROW_PX);
    for (const char* text : {"rot", "amarillo", "Kindergarten", "Wörterbücher", "the butterfly"}) {
      const Shown shown = show(label, size, text);
      EXPECT_GE(shown.px, BACK_ROW_PX) << text;
      EXPECT_LE(shown.lines, 2) << text;
      EXPECT_LE(shown.text_width, shown.label_width) << text;
    }
    const int height = label.get_allocated_height();
    // Up to the editor's 25 characters, and longer ones read from a file.
    for (const char* text : {"die Weltmeisterschaften x", "Donaudampfschifffahrtsges",
                             "the lighthouse keeper's cat and the seagulls of the harbour",
                             "der Schmetterling"}) {
      const Shown shown = show(label, size, text);
      EXPECT_LE(shown.lines, 2) << text;
      EXPECT_LE(shown.text_width, shown.label_width) << text << " is cut";
      EXPECT_GT(shown.px, 0) << text;
      if (shown.px < size.largest_px()) {
        EXPECT_FALSE(fits_one_larger(label, text, shown.px)) << text << " shrank more than it must";
      }
      EXPECT_EQ(label.get_allocated_height(), height) << text << ": the window keeps its layout";
    }
    // Beyond two lines of the smallest size a text takes more lines, still whole.
    const std::string endless(120, 'w');
    const Shown shown = show(label, size, endless);
    EXPECT_GT(shown.lines, 2);
    EXPECT_LE(shown.text_width, shown.label_width);
  }
};

TEST_F(WordSize, TheVocableReadsFromTheBackRow) { check_rules(*app->lblVocable, *app->vocable_size); }

TEST_F(WordSize, TheTranslationReadsFromTheBackRow) {
  check_rules(*app->lblTranslation, *app->translation_size);
}

TEST_F(WordSize, ThePlayersNumberGrowsButStaysBelowTheVocable) {
  auto font_px = [](Gtk::Widget& widget) {
    return game::font_pixels(widget.get_style_context()->get_font(widget.get_state_flags()), widget);
  };
  Gtk::Widget& player = *app->btnPlayer->get_child();
  EXPECT_GT(font_px(player), font_px(*app->btnVocable->get_child()));
  EXPECT_LT(font_px(player), app->vocable_size->largest_px());
}

TEST_F(WordSize, TheAnswerViewFollowsTheSameRule) {
  game::AnswerView::open(program(), true);
  game::AnswerView* view = game::AnswerView::find_open();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(pump_until([view] { return view->lblAnswerVocable->get_mapped(); }));
  check_rules(*view->lblAnswerVocable, *view->vocable_size());
}

TEST(FittingFontSize, ShrinksOnlyAsFarAsTheTextMust) {
  Gtk::Label label;
  Pango::FontDescription font("Sans Bold");
  struct Case {
    const char* text;
    int width;
    int expected_lines;
  };
  for (const Case& c : {Case{"rot", 300, 1}, Case{"die Weltmeisterschaften x", 300, 2},
                        Case{"a b c d e f g h i j k l m n o p", 60, 2}}) {
    Glib::RefPtr<Pango::Layout> layout = label.create_pango_layout(c.text);
    const int px = game::fitting_font_px(layout, font, c.width, 40, 4, 2);
    ASSERT_GT(px, 0) << c.text;
    EXPECT_LE(layout->get_line_count(), 2) << c.text;
    if (px < 40) EXPECT_EQ(game::fitting_font_px(layout, font, c.width, px + 1, px + 1, 2), 0) << c.text;
  }
  Glib::RefPtr<Pango::Layout> layout = label.create_pango_layout(std::string(80, 'w'));
  EXPECT_EQ(game::fitting_font_px(layout, font, 100, 40, 20, 2), 0) << "not even at the smallest size";
}

}  // namespace
