// A teacher's first lesson: the sample lists stand in for the recent lists,
// the options come up with one of them ready to play, and an options page
// without a list says what to do.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "editor/editor.hpp"
#include "game/app.hpp"
#include "game/names.hpp"
#include "game/options.hpp"
#include "game/state.hpp"
#include "list/list.hpp"
#include "settings/config.hpp"
#include "settings/paths.hpp"
#include "settings/text.hpp"
#include "support/fixtures.hpp"

namespace fs = std::filesystem;
using testing_support::click;
using testing_support::GameTest;
using testing_support::pump;
using testing_support::pump_until;
using testing_support::write_text;

namespace {

std::vector<std::string> base_names(const std::vector<std::string>& paths) {
  std::vector<std::string> names;
  for (const std::string& path : paths) names.push_back(settings::base_name(path));
  return names;
}

// Without a pointer on the display a closed popover may keep its grab,
// which would take the next clicks.
void drop_stale_grab() {
  while (GtkWidget* grab = gtk_grab_get_current()) {
    if (gtk_widget_get_visible(grab)) break;
    gtk_grab_remove(grab);
  }
}

Gtk::Button& options_button(game::Game& app, const char* id) {
  return *app.options_form->get<Gtk::Button>(id);
}

// Answers the next file dialog with `response` from inside its own loop,
// remembering the folder it shows and its shortcuts.
class FileDialogAnswer {
 public:
  explicit FileDialogAnswer(int response) : response_(response) {
    source_ = g_timeout_add(20, &FileDialogAnswer::poll, this);
  }
  ~FileDialogAnswer() {
    if (source_) g_source_remove(source_);
  }
  // A file dialog may take a while to read its folder on a busy machine.
  bool wait() {
    for (int i = 0; i < 5 && !answered; ++i) pump_until([this] { return answered; });
    return answered;
  }
  bool answered = false;
  std::string title;
  GtkWindow* parent = nullptr;
  std::string folder;
  std::vector<std::string> shortcuts;

 private:
  static gboolean poll(gpointer data) {
    auto* self = static_cast<FileDialogAnswer*>(data);
    GtkWidget* found = nullptr;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* item = toplevels; item; item = item->next)
      if (GTK_IS_FILE_CHOOSER_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data)))
        found = GTK_WIDGET(item->data);
    g_list_free(toplevels);
    if (found == nullptr) return G_SOURCE_CONTINUE;
    // The dialog takes its folder once it has read it.
    gchar* folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(found));
    if (folder == nullptr) return G_SOURCE_CONTINUE;
    self->folder = folder;
    g_free(folder);
    self->title = gtk_window_get_title(GTK_WINDOW(found));
    self->parent = gtk_window_get_transient_for(GTK_WINDOW(found));
    GSList* shortcuts = gtk_file_chooser_list_shortcut_folders(GTK_FILE_CHOOSER(found));
    for (GSList* item = shortcuts; item; item = item->next) self->shortcuts.emplace_back(static_cast<char*>(item->data));
    g_slist_free_full(shortcuts, g_free);
    self->answered = true;
    self->source_ = 0;
    gtk_dialog_response(GTK_DIALOG(found), self->response_);
    return G_SOURCE_REMOVE;
  }
  int response_;
  guint source_ = 0;
};

// The first start: no recent list kept, nothing configured.
class FirstLesson : public GameTest {};

TEST_F(FirstLesson, SampleListsStandInForTheRecentLists) {
  const std::vector<std::string> samples = settings::sample_lists();
  EXPECT_EQ(base_names(samples),
            (std::vector<std::string>{"English-German.csv", "French-German.csv", "Spanish-German.csv"}));
  EXPECT_EQ(game::voc_lists, samples);
  ASSERT_TRUE(click(*app->btnNewGame));
  ASSERT_TRUE(pump_until([this] { return app->popOptions && app->popOptions->get_visible(); }));
  EXPECT_TRUE(app->btnVocabularyRecent->get_visible());
  for (std::size_t k = 0; k < samples.size(); ++k) {
    EXPECT_TRUE(app->recent_entries[k]->get_visible()) << k;
    EXPECT_EQ(app->recent_entries[k]->property_text().get_value(), settings::base_name(samples[k]));
  }
}

TEST_F(FirstLesson, TwoNamesAndApplyStartAQuizWithTheFirstSampleList) {
  ASSERT_TRUE(click(*app->btnNewGame));
  ASSERT_TRUE(pump_until([this] { return app->popOptions && app->popOptions->get_visible(); }));
  EXPECT_EQ(app->lblListName->get_text(), "English-German.csv");
  EXPECT_TRUE(app->boxUnits->get_visible());
  EXPECT_FALSE(app->boxNoList->get_visible());
  ASSERT_FALSE(app->listUnits->children().empty());
  bool first_checked = false;
  app->listUnits->children().begin()->get_value(list::UNIT_CHECKED, first_checked);
  EXPECT_TRUE(first_checked);

  app->entTeamA->set_text("Owls");
  app->entTeamB->set_text("Foxes");
  ASSERT_TRUE(click(options_button(program(), "btnOptionsApply")));
  ASSERT_TRUE(pump_until([this] { return !app->popOptions->get_visible(); }));
  EXPECT_FALSE(app->btnNewGame->get_visible()) << "a game runs";
  EXPECT_TRUE(app->boxGameControl->get_visible());

  // The game asks the first unit of the sample list, pair by pair.
  std::string text;
  ASSERT_TRUE(settings::read_file(settings::sample_lists().front(), text));
  const list::ReadResult sample = list::parse_vocabulary(text);
  ASSERT_TRUE(sample.secondary_text.empty());
  EXPECT_EQ(game::voc_active, sample.units.at(sample.unit_order.front()));

  drop_stale_grab();
  // The countdown's seconds pass when the test says so.
  std::function<bool()> second;
  app->countdown.ticker = [&second](std::function<bool()> tick) {
    second = std::move(tick);
    return std::function<void()>([&second] { second = nullptr; });
  };
  ASSERT_TRUE(click(*app->btnPlayer));
  ASSERT_TRUE(click(*app->btnVocable));
  for (int i = 0; i < 100 && second && second(); ++i) {
  }
  const std::string shown = app->lblVocable->get_text();
  EXPECT_TRUE(std::any_of(game::voc_active.begin(), game::voc_active.end(),
                          [&](const list::Pair& pair) { return pair.vocable == shown; }))
      << shown;
  // A quiz game puts the list first among the recent lists, where it was.
  EXPECT_EQ(game::voc_lists, settings::sample_lists());
}

class RecentLists : public testing_support::TempHome {};

TEST_F(RecentLists, SampleListsStandInUntilTheTeacherHasListsOfTheirOwn) {
  struct Case {
    const char* name;
    std::optional<std::string> file;  // voc_lists.txt, or none
    bool samples;
  };
  write_text(home / "own.csv", "1,dog,Hund\n");
  const std::string own = (home / "own.csv").string();
  const fs::path file = config_dir() / "voc_lists.txt";
  for (const Case& c : {Case{"no file", std::nullopt, true}, Case{"an empty file", "", true},
                        Case{"a deleted list", (home / "gone.csv").string() + "\n", true},
                        Case{"an own list", own + "\n", false}}) {
    fs::remove(file);
    if (c.file) write_text(file, *c.file);
    game::get_voc_lists();
    EXPECT_EQ(game::voc_lists, c.samples ? settings::sample_lists() : std::vector<std::string>{own}) << c.name;
  }
}

// A teacher who has played with a list of their own, and no list loaded.
class EmptyOptions : public GameTest {
 protected:
  void prepare_home() override {
    write_text(home / "own.csv", "1,dog,Hund\n");
    write_text(config_dir() / "voc_lists.txt", (home / "own.csv").string() + "\n");
  }
  void TearDown() override {
    if (editor::Editor* open = editor::Editor::find()) {
      // Its question dialog is a window of its own, which would outlive it.
      Gtk::Window* question = open->dlgEditor;
      form::close(*open->winEditor);
      form::close(*question);
    }
    GameTest::TearDown();
  }
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(click(*app->btnNewGame));
    ASSERT_TRUE(pump_until([this] { return app->popOptions && app->popOptions->get_visible(); }));
  }
};

TEST_F(EmptyOptions, SayWhatToDoInsteadOfAnEmptyBox) {
  EXPECT_EQ(game::voc_lists, std::vector<std::string>{(home / "own.csv").string()});
  EXPECT_EQ(app->lblListName->get_text(), "No list loaded.");
  EXPECT_FALSE(app->boxUnits->get_visible());
  EXPECT_FALSE(app->treeUnits->get_is_drawable());
  EXPECT_TRUE(app->boxNoList->get_is_drawable());
  EXPECT_EQ(app->options_form->get<Gtk::Label>("lblNoList")->get_text(),
            "The quiz asks the words of a vocabulary list. Open one of your lists, try a sample list, "
            "or make a new one.");
  for (const char* id : {"btnNoListOpen", "btnNoListSamples", "btnNoListEditor", "btnNoListImport"})
    EXPECT_TRUE(options_button(program(), id).get_is_drawable()) << id;

  // Once a list loads, its units take the place of the help; a failed load
  // brings it back.
  game::load_vocabulary_list(program(), (home / "own.csv").string());
  EXPECT_TRUE(app->boxUnits->get_visible());
  EXPECT_FALSE(app->boxNoList->get_visible());
  testing_support::DialogAnswer close(Gtk::RESPONSE_CLOSE);
  game::load_vocabulary_list(program(), (home / "gone.csv").string());
  EXPECT_TRUE(close.answered());
  EXPECT_FALSE(app->boxUnits->get_visible());
  EXPECT_TRUE(app->boxNoList->get_visible());
}

TEST_F(EmptyOptions, OpenAndSampleListsOpenTheListDialogInTheirFolders) {
  struct Case {
    const char* button;
    std::string folder;
  };
  for (const Case& c : {Case{"btnNoListOpen", settings::default_folder}, Case{"btnNoListSamples", settings::LISTS_DIR}}) {
    FileDialogAnswer cancel(Gtk::RESPONSE_CANCEL);
    ASSERT_TRUE(click(options_button(program(), c.button))) << c.button;
    ASSERT_TRUE(cancel.wait()) << c.button;
    EXPECT_EQ(cancel.title, "Load Vocabulary List");
    EXPECT_TRUE(fs::equivalent(cancel.folder, c.folder)) << c.button << ": " << cancel.folder;
    // The sample lists stay at hand in every open dialog.
    EXPECT_TRUE(std::any_of(cancel.shortcuts.begin(), cancel.shortcuts.end(),
                            [](const std::string& folder) { return fs::equivalent(folder, settings::LISTS_DIR); }))
        << c.button;
    EXPECT_EQ(app->lblListName->get_text(), "No list loaded.") << "cancelled: nothing loads";
    EXPECT_TRUE(app->popOptions->get_visible());
  }
}

TEST_F(EmptyOptions, WriteOpensTheEditor) {
  ASSERT_TRUE(click(options_button(program(), "btnNoListEditor")));
  editor::Editor* editor = editor::Editor::find();
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->winEditor->get_visible());
  EXPECT_TRUE(pump_until([this] { return !app->popOptions->get_visible(); }));
}

TEST_F(EmptyOptions, ImportOpensTheEditorsImport) {
  FileDialogAnswer cancel(Gtk::RESPONSE_CANCEL);
  ASSERT_TRUE(click(options_button(program(), "btnNoListImport")));
  ASSERT_TRUE(cancel.wait());
  EXPECT_EQ(cancel.title, "Import Vocabulary List");
  editor::Editor* editor = editor::Editor::find();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(cancel.parent, GTK_WINDOW(editor->winEditor->gobj())) << "the dialog stands over the editor";
  EXPECT_TRUE(pump_until([this] { return !app->popOptions->get_visible(); }));
}

}  // namespace
