// In every language the program ships, its windows build without a warning
// and show each text whole: no label is narrower than its text, and no empty
// entry than its placeholder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "editor/editor.hpp"
#include "game/app.hpp"
#include "game/board.hpp"
#include "game/options.hpp"
#include "settings/paths.hpp"
#include "settings/window.hpp"
#include "victory/victory.hpp"
#include "support/fixtures.hpp"

namespace {

using testing_support::pump_until;

// English and each language with a compiled catalogue in the build tree.
std::vector<std::string> languages() {
  settings::init_paths();
  std::vector<std::string> found{"en"};
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(settings::LOCALE_DIR, error))
    if (std::filesystem::exists(entry.path() / "LC_MESSAGES" / "dravonel.mo"))
      found.push_back(entry.path().filename().string());
  std::sort(found.begin(), found.end());
  return found;
}

// The texts of the labels below a widget, buttons' labels among them, that
// are cut: laid out wider than the label's allocation. Labels that wrap or
// shorten their text with an ellipsis fit by design.
void collect_cut(GtkWidget* widget, std::set<std::string>& cut) {
  if (!gtk_widget_is_drawable(widget)) return;
  if (GTK_IS_LABEL(widget)) {
    GtkLabel* label = GTK_LABEL(widget);
    if (!gtk_label_get_line_wrap(label) && gtk_label_get_ellipsize(label) == PANGO_ELLIPSIZE_NONE) {
      int width = 0;
      pango_layout_get_pixel_size(gtk_label_get_layout(label), &width, nullptr);
      const int room = gtk_widget_get_allocated_width(widget);
      if (width > room)
        cut.insert("\"" + std::string(gtk_label_get_text(label)) + "\" (" + std::to_string(width) + " px in " +
                   std::to_string(room) + ")");
    }
  }
  // An empty entry's placeholder says what to type: it must show whole.
  if (GTK_IS_ENTRY(widget) && gtk_entry_get_text_length(GTK_ENTRY(widget)) == 0) {
    const char* placeholder = gtk_entry_get_placeholder_text(GTK_ENTRY(widget));
    if (placeholder && *placeholder) {
      PangoLayout* layout = gtk_widget_create_pango_layout(widget, placeholder);
      int width = 0;
      pango_layout_get_pixel_size(layout, &width, nullptr);
      g_object_unref(layout);
      GdkRectangle room;
      gtk_entry_get_text_area(GTK_ENTRY(widget), &room);
      if (width > room.width)
        cut.insert("placeholder \"" + std::string(placeholder) + "\" (" + std::to_string(width) + " px in " +
                   std::to_string(room.width) + ")");
    }
  }
  if (GTK_IS_CONTAINER(widget))
    gtk_container_forall(
        GTK_CONTAINER(widget),
        [](GtkWidget* child, gpointer found) { collect_cut(child, *static_cast<std::set<std::string>*>(found)); },
        &cut);
}

// What is cut once the widget has been laid out: a window that has just
// changed is allocated at its next frame.
std::string cut_texts(Gtk::Widget& widget) {
  std::set<std::string> cut;
  pump_until([&] {
    cut.clear();
    collect_cut(widget.gobj(), cut);
    return cut.empty();
  });
  std::string listed;
  for (const std::string& text : cut) listed += "\n  " + text;
  return listed;
}

class TextsFit : public testing_support::GameTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void prepare_home() override { testing_support::use_language(GetParam().c_str()); }
  void TearDown() override {
    GameTest::TearDown();
    testing_support::use_language("en");
  }
};

TEST_P(TextsFit, InTheMainWindowItsMenuTheOptionsTheVictoryTheEditorAndTheSettings) {
  ASSERT_TRUE(pump_until([this] { return app->winGame->get_mapped(); }));
  EXPECT_EQ(cut_texts(*app->winGame), "") << "the main window at start";

  app->menbtnGame->set_active(true);
  ASSERT_TRUE(pump_until([this] { return app->menbtnGame->get_popover()->get_mapped(); }));
  EXPECT_EQ(cut_texts(*app->menbtnGame->get_popover()), "") << "the main menu";
  app->menbtnGame->set_active(false);
  ASSERT_TRUE(pump_until([this] { return !app->menbtnGame->get_popover()->get_visible(); }));

  const auto list = home / "words.csv";
  testing_support::write_text(list, "1,dog,Hund\n1,cat,Katze\n");
  app->btnNewGame->clicked();
  ASSERT_TRUE(pump_until([this] { return app->popOptions->get_mapped(); }));
  EXPECT_EQ(cut_texts(*app->popOptions), "") << "the options without a list";
  game::load_vocabulary_list(program(), list.string());
  for (int page : {2, 1, 0}) {
    app->noteOptions->set_current_page(page);
    EXPECT_EQ(cut_texts(*app->popOptions), "") << "page " << page << " of the options";
  }

  // A Team round with its vocable, its translation and the winner buttons.
  std::function<bool()> ticking;
  app->countdown.ticker = [&ticking](std::function<bool()> tick) -> std::function<void()> {
    ticking = std::move(tick);
    return [&ticking] { ticking = nullptr; };
  };
  app->btnListSelectAll->clicked();
  app->entTeamA->set_text("Owls");
  app->entTeamB->set_text("Foxes");
  program().options_form->get<Gtk::Button>("btnOptionsApply")->clicked();
  ASSERT_TRUE(pump_until([this] { return !app->popOptions->get_visible() && app->boxGameControl->get_mapped(); }));
  app->btnPlayer->clicked();
  app->btnVocable->clicked();
  for (int i = 0; i < 100 && ticking; ++i)
    if (!ticking()) ticking = nullptr;
  app->btnTranslation->clicked();
  EXPECT_EQ(cut_texts(*app->winGame), "") << "the main window in a Team round";

  for (bool won : {true, false}) {
    game::teamA->active = won;
    victory::Victory* victory = victory::Victory::open(*app->winGame, "Owls  1 : 0  Foxes");
    ASSERT_NE(victory, nullptr);
    ASSERT_TRUE(pump_until([victory] { return victory->winVictory->get_mapped(); }));
    EXPECT_EQ(cut_texts(*victory->winVictory), "") << (won ? "the winner's window" : "the draw's window");
    victory->winVictory->hide();
  }
  game::teamA->active = false;

  editor::Editor* editor = editor::Editor::present(*app->winGame);
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(pump_until([editor] { return editor->winEditor->get_mapped(); }));
  EXPECT_EQ(cut_texts(*editor->winEditor), "") << "the vocabulary editor";

  settings::Settings* window = settings::Settings::open(*app->winGame);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(pump_until([window] { return window->winSettings->get_mapped(); }));
  EXPECT_EQ(cut_texts(*window->winSettings), "") << "the settings window";
}

INSTANTIATE_TEST_SUITE_P(Languages, TextsFit, ::testing::ValuesIn(languages()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
