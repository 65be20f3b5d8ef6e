// The settings window over the running main window: filling, every control's
// effect, saving on close, and the remembered team names.
#include <gtest/gtest.h>
#include <gtkmm.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "game/names.hpp"
#include "game/state.hpp"
#include "settings/config.hpp"
#include "settings/paths.hpp"
#include "settings/style.hpp"
#include "settings/text.hpp"
#include "settings/window.hpp"
#include "support/fixtures.hpp"

namespace fs = std::filesystem;
using testing_support::DialogAnswer;
using testing_support::GameTest;
using testing_support::pump;
using testing_support::pump_until;
using testing_support::read_text;
using testing_support::write_text;

namespace {

// Adds to the running application of GameTest the steps these tests share. The checks compare
// three places that have to agree: the values in settings:: and game::, the widgets of the
// settings window, and the widgets of the main window behind app.
class SettingsWindow : public GameTest {
 protected:
  // A classic game, so that the drop buttons show.
  void start_classic_game() {
    // A failed ASSERT in a helper leaves just the helper, so the calling test would go on without
    // a game.
    ASSERT_TRUE(program().load_options_form());
    app->entTeamA->set_text("Owls");
    app->entTeamB->set_text("Foxes");
    app->noteOptions->set_current_page(2);
    app->on_btnOptionsApply_clicked(nullptr);
    pump();
  }

  // Throws instead of returning null, so a window that does not open fails the test rather than
  // crashing it. Once the window is closed and the events are pumped, find_open() gives null;
  // tests do not use the reference after that point and call open() again.
  settings::Settings& open() {
    settings::Settings* window = settings::Settings::open(*app->winGame);
    if (window == nullptr) throw std::runtime_error("no settings window");
    pump();
    return *window;
  }

  // Reads column 0 of the list model, so the result has the order of the rows on screen, which can
  // differ from the order in game::team_names after a rename.
  std::vector<std::string> rows(settings::Settings& window) {
    std::vector<std::string> names;
    for (const auto& row : window.listTeams->children()) {
      Glib::ustring name;
      row.get_value(0, name);
      names.push_back(name);
    }
    return names;
  }

  // The grid row a drop button is attached to: 0 when the arrows are on top, 7 when they are below
  // the board.
  int arrow_row(int column) {
    return app->gridGameGrid->child_property_top_attach(*game::position_buttons[column]).get_value();
  }

  // The font size of the drop buttons, which the stylesheet scales; they
  // are restyled while they show.
  int drop_button_font_size() {
    // Pending events come first, so that a style change already queued counts in the size that is
    // read.
    pump();
    GtkStyleContext* style = gtk_widget_get_style_context(GTK_WIDGET(game::position_buttons[0]->gobj()));
    PangoFontDescription* font = nullptr;
    // The style context hands out its own copy of the font description, which has to be freed
    // here. The size is in Pango units and serves for comparing two readings only.
    gtk_style_context_get(style, gtk_style_context_get_state(style), GTK_STYLE_PROPERTY_FONT, &font,
                          nullptr);
    const int size = pango_font_description_get_size(font);
    pango_font_description_free(font);
    return size;
  }
};

TEST_F(SettingsWindow, FormHasTheWholeInventoryAndEveryHandlerIsUsed) {
  settings::Settings& window = open();
  // The name after << is evaluated only when the check fails, which is when the list has a first
  // element.
  EXPECT_TRUE(window.form->unused_handlers.empty()) << window.form->unused_handlers.front();
  EXPECT_NE(window.treecolTeamName->get_title(), "");
  // The remove column has no title, while the name column must have one.
  EXPECT_EQ(window.treecolTeamRemove->get_title(), "");
  EXPECT_EQ(window.treeTeams->get_selection()->get_mode(), Gtk::SELECTION_SINGLE);
  EXPECT_EQ(window.filbtnVocabularyFolder->get_action(), Gtk::FILE_CHOOSER_ACTION_SELECT_FOLDER);
  EXPECT_EQ(window.filbtnVocabularyFile->get_action(), Gtk::FILE_CHOOSER_ACTION_OPEN);
  EXPECT_TRUE(window.winSettings->get_visible());
  EXPECT_EQ(window.winSettings->get_transient_for(), app->winGame);
  // The countdown runs from one to ten seconds, a second at a time.
  double lower = 0, upper = 0, step = 0, page = 0;
  // Range and increments are read back from the built widget, so a changed form shows up here even
  // if no handler changed.
  window.spnbtnTimerLength->get_range(lower, upper);
  window.spnbtnTimerLength->get_increments(step, page);
  EXPECT_EQ(lower, 1);
  EXPECT_EQ(upper, 10);
  EXPECT_EQ(step, 1);
  // The filters of the list dialogs, CSV first.
  auto filters = window.filbtnVocabularyFile->list_filters();
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_EQ(filters[0]->get_name(), "CSV");
  EXPECT_EQ(filters[1]->get_name(), "Text");
}

// One set of values to store before the window opens, with the selection button that must then be
// active. The button is given separately because an unknown selection word has no button of its
// own.
struct Filling {
  const char* name;
  bool dark, larger, sound;
  int control, arrows, timer;
  const char* selection;
  const char* active_selection;  // the identifier of the active button
};

class SettingsFilling : public SettingsWindow, public ::testing::WithParamInterface<Filling> {};

TEST_P(SettingsFilling, ControlsShowTheValues) {
  const Filling& c = GetParam();
  // The values are set before open(), because filling takes them from settings:: at that time. The
  // main window already exists from SetUp, so for control 1 or arrows 1 its layout can match only
  // if filling passed the new state on.
  settings::dark_theme = c.dark;
  settings::larger_font = c.larger;
  settings::sound = c.sound;
  settings::position_control = c.control;
  settings::position_arrows = c.arrows;
  settings::timer_length = c.timer;
  settings::selection = c.selection;
  settings::Settings& window = open();
  EXPECT_EQ(window.swtDarkTheme->get_active(), c.dark);
  EXPECT_EQ(window.swtLargerFont->get_active(), c.larger);
  EXPECT_EQ(window.swtSound->get_active(), c.sound);
  EXPECT_EQ(window.btnGameControlLeft->get_active(), c.control == 0);
  EXPECT_EQ(window.btnArrowTop->get_active(), c.arrows == 0);
  EXPECT_EQ(window.spnbtnTimerLength->get_value_as_int(), c.timer);
  // The button is looked up by its identifier in the form, which lets the table name it as plain
  // text.
  EXPECT_EQ(window.form->get<Gtk::RadioButton>(c.active_selection)->get_active(), true);
  // Filling runs the handlers only where a control changed: an unknown word
  // stays as it is.
  EXPECT_EQ(settings::selection, c.selection);
  EXPECT_EQ(settings::timer_length, c.timer);
  // Controls filled with a new state moved the main window's controls.
  EXPECT_EQ(app->boxGame->child_property_pack_type(*app->boxGameControl).get_value(),
            c.control == 0 ? Gtk::PACK_START : Gtk::PACK_END);
  // Column 3 stands for the whole row of buttons here; the layout test checks each column.
  EXPECT_EQ(arrow_row(3), c.arrows == 0 ? 0 : 7);
}

// The timers 1 and 10 are the two ends of the spin button's range. "random" is no known selection:
// the source button shows as active, yet the stored word must stay "random", so filling may not
// write the button's meaning back.
const Filling FILLINGS[] = {
    {"Defaults", false, false, true, 0, 0, 5, "source", "btnSelectionSource"},
    {"EverythingOtherwise", true, true, false, 1, 1, 9, "target", "btnSelectionTarget"},
    {"Both", false, false, true, 1, 0, 1, "both", "btnSelectionBoth"},
    {"UnknownSelectionWord", false, false, true, 0, 1, 10, "random", "btnSelectionSource"},
};
// The table's names become part of the test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Values, SettingsFilling, ::testing::ValuesIn(FILLINGS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsWindow, LayoutControlsMoveTheMainWindowAtOnce) {
  settings::Settings& window = open();
  // No pump follows the click: the handler has to change both the value and the main window before
  // set_active() returns.
  window.btnGameControlRight->set_active(true);
  EXPECT_EQ(settings::position_control, 1);
  EXPECT_EQ(app->boxGame->child_property_pack_type(*app->boxGameControl).get_value(), Gtk::PACK_END);
  window.btnGameControlLeft->set_active(true);
  EXPECT_EQ(settings::position_control, 0);
  EXPECT_EQ(app->boxGame->child_property_pack_type(*app->boxGameControl).get_value(), Gtk::PACK_START);

  // During a game, with a column full: every button moves and points up.
  start_classic_game();
  // A column holds six disks, so six clicks fill it and its button turns insensitive. The
  // assertion below makes sure of that state, since the loops are meant to cover a disabled button
  // as well.
  for (int i = 0; i < 6; ++i) game::position_buttons[2]->clicked();
  ASSERT_FALSE(game::position_buttons[2]->get_sensitive());
  // The label has to change along with the row: below the board the arrows point up to it, on top
  // they point down.
  window.btnArrowBottom->set_active(true);
  EXPECT_EQ(settings::position_arrows, 1);
  for (int column = 0; column < 7; ++column) {
    EXPECT_EQ(arrow_row(column), 7) << column;
    EXPECT_EQ(game::position_buttons[column]->get_label(), "▲") << column;
  }
  window.btnArrowTop->set_active(true);
  EXPECT_EQ(settings::position_arrows, 0);
  for (int column = 0; column < 7; ++column) {
    EXPECT_EQ(arrow_row(column), 0) << column;
    EXPECT_EQ(game::position_buttons[column]->get_label(), "▼") << column;
  }
}

TEST_F(SettingsWindow, SwitchesSpinButtonAndSelectionChangeTheValues) {
  settings::Settings& window = open();
  // These are the toolkit's settings for the whole process, not for one window, so the dark theme
  // is checked there as well as in settings::. The test switches it on and then off again.
  auto toolkit = Gtk::Settings::get_default();
  window.swtDarkTheme->set_active(true);
  EXPECT_TRUE(settings::dark_theme);
  EXPECT_TRUE(toolkit->property_gtk_application_prefer_dark_theme().get_value());
  window.swtDarkTheme->set_active(false);
  EXPECT_FALSE(settings::dark_theme);
  EXPECT_FALSE(toolkit->property_gtk_application_prefer_dark_theme().get_value());
  window.swtSound->set_active(false);
  EXPECT_FALSE(settings::sound);
  window.spnbtnTimerLength->set_value(3);
  EXPECT_EQ(settings::timer_length, 3);
  // The radio buttons are visited so that each click activates a button that was inactive;
  // activating the active one would run no handler. It starts from the default, "source".
  window.btnSelectionTarget->set_active(true);
  EXPECT_EQ(settings::selection, "target");
  window.btnSelectionBoth->set_active(true);
  EXPECT_EQ(settings::selection, "both");
  window.btnSelectionSource->set_active(true);
  EXPECT_EQ(settings::selection, "source");
}

TEST_F(SettingsWindow, LargerFontRestylesTheMainWindowAndBackWithOneStylesheet) {
  start_classic_game();
  // Measured before the settings window opens, as the size to which the main window must return.
  const int before = drop_button_font_size();
  settings::Settings& window = open();
  GObject* first = G_OBJECT(settings::installed_stylesheet()->gobj());
  // A weak pointer holds no reference: GObject sets first to null when the stylesheet is
  // destroyed. That shows whether anything, such as the screen, still keeps the old one.
  g_object_add_weak_pointer(first, reinterpret_cast<gpointer*>(&first));
  // The toolkit restyles the window in its next frame.
  window.swtLargerFont->set_active(true);
  // The result of the wait is not used; if the two seconds run out, the size checks below report
  // the failure.
  testing_support::pump_until([&] { return drop_button_font_size() != before; });
  EXPECT_TRUE(settings::larger_font);
  EXPECT_GT(drop_button_font_size(), before);
  window.swtLargerFont->set_active(false);
  testing_support::pump_until([&] { return drop_button_font_size() == before; });
  EXPECT_FALSE(settings::larger_font);
  EXPECT_EQ(drop_button_font_size(), before);
  // The first stylesheet was taken off the screen, not buried under others.
  EXPECT_EQ(first, nullptr);
  // If the stylesheet is still alive, the weak pointer must be taken back, because it refers to a
  // local variable that ends with this test.
  if (first) g_object_remove_weak_pointer(first, reinterpret_cast<gpointer*>(&first));
}

TEST_F(SettingsWindow, StylesheetThatFailsToLoadKeepsTheLookAndTheSwitch) {
  start_classic_game();
  const int before = drop_button_font_size();
  settings::Settings& window = open();
  // Kept to check below that the very same stylesheet object is still installed, not an equal one
  // loaded anew.
  auto installed = settings::installed_stylesheet();
  const std::string ui_dir = settings::UI_DIR;
  // Points the program at a folder that does not exist, so loading the larger stylesheet must
  // fail. The real folder is put back before the checks.
  settings::UI_DIR = (home / "nothing").string();
  {
    // Must exist before the switch is moved: the error dialog runs its own main loop, so
    // set_active() does not return until the timer of this object has answered it.
    DialogAnswer error(Gtk::RESPONSE_CLOSE);
    window.swtLargerFont->set_active(true);
    EXPECT_TRUE(error.answered());
    EXPECT_EQ(error.text(), "Could not load the stylesheet.");
    EXPECT_EQ(error.message_type(), Gtk::MESSAGE_ERROR);
  }
  settings::UI_DIR = ui_dir;
  EXPECT_FALSE(settings::larger_font);
  // The switch has to go back too, or it would show a larger font that is not in use.
  EXPECT_FALSE(window.swtLargerFont->get_active());
  EXPECT_EQ(settings::installed_stylesheet(), installed);
  EXPECT_EQ(drop_button_font_size(), before);
  EXPECT_TRUE(window.winSettings->get_visible());
}

TEST_F(SettingsWindow, ClearingGivesHomeFolderAndNoList) {
  const fs::path lists = home / "lists";
  write_text(lists / "words.csv", "1,a,b\n");
  // Both values are set before the window opens, so that each clear button has something to clear.
  settings::default_folder = lists.string();
  settings::default_file = (lists / "words.csv").string();
  settings::Settings& window = open();
  window.btnVocabularyFolderClear->clicked();
  // Clearing differs for the two: the folder goes back to the home folder, while the file becomes
  // an empty string, which means no list.
  EXPECT_EQ(settings::default_folder, settings::HOME_DIR);
  window.btnVocabularyFileClear->clicked();
  EXPECT_EQ(settings::default_file, "");
  EXPECT_EQ(window.filbtnVocabularyFile->get_filename(), "");
}

// A folder whose name is not UTF-8 is kept as UTF-8 text, so the file stays
// readable and every other value with it.
TEST_F(SettingsWindow, ChosenPathsAreKeptAsUtf8) {
  // The byte 0xFF does not occur in valid UTF-8, so this name is legal for the file system but not
  // as text.
  const std::string folder = (home / "Listen \xff").string();
  fs::create_directories(folder);
  settings::choose_default_folder(folder);
  settings::choose_default_file(folder + "/words.csv");
  EXPECT_TRUE(settings::is_utf8(settings::default_folder));
  EXPECT_TRUE(settings::is_utf8(settings::default_file));
  settings::timer_length = 7;
  // Takes the values through the file: one unreadable path in it must not cost the timer value
  // stored beside it.
  ASSERT_TRUE(settings::save_config_file());
  settings::get_settings();
  EXPECT_EQ(settings::timer_length, 7);

  // A name that is already valid UTF-8, here with an umlaut, must come through unchanged. An empty
  // file is accepted as well, since it means no list.
  settings::choose_default_folder((home / "Wörter").string());
  EXPECT_EQ(settings::default_folder, (home / "Wörter").string());
  settings::choose_default_file("");
  EXPECT_EQ(settings::default_file, "");

  // config.ini keeps one value a line, without blanks at the ends: a path
  // it could not give back is refused and the old value stays.
  for (const std::string odd : {"Zwei\nZeilen", "Zeile\r", "Leer am Ende "}) {
    const std::string path = (home / odd).string();
    // The folder really exists, so the refusal comes from its name and not from a missing folder.
    // The three names have a line break inside, a carriage return at the end and a blank at the
    // end.
    fs::create_directories(path);
    EXPECT_FALSE(settings::choose_default_folder(path)) << odd;
    EXPECT_FALSE(settings::choose_default_file(path + "/" + odd)) << odd;
  }
  EXPECT_EQ(settings::default_folder, (home / "Wörter").string());
  EXPECT_EQ(settings::default_file, "");
}

// The parameter is the way the window gets closed; both ways must save and destroy it alike.
class SettingsClosing : public SettingsWindow, public ::testing::WithParamInterface<const char*> {};

TEST_P(SettingsClosing, SavesValuesAndNamesAndGoesAway) {
  // Given in unsorted order on purpose: teams.txt must hold "Foxes" before "Owls", the order that
  // opening the window brings about.
  game::team_names = {"Owls", "Foxes"};
  settings::Settings& window = open();
  window.spnbtnTimerLength->set_value(3);
  window.btnSelectionTarget->set_active(true);
  GtkWidget* shown = GTK_WIDGET(window.winSettings->gobj());
  // Turns shown into null when the widget is destroyed. A window that was merely hidden would
  // leave it set and fail the check below.
  g_object_add_weak_pointer(G_OBJECT(shown), reinterpret_cast<gpointer*>(&shown));
  if (std::string(GetParam()) == "Escape")
    gtk_accel_groups_activate(G_OBJECT(shown), GDK_KEY_Escape, static_cast<GdkModifierType>(0));
  else
    gtk_window_close(GTK_WINDOW(shown));
  // gtk_window_close() only queues the close request, so saving and destroying happen while these
  // events are handled.
  pump();
  EXPECT_EQ(shown, nullptr) << "the window is still there";
  EXPECT_EQ(settings::Settings::find_open(), nullptr);
  const std::string config = read_text(settings::CONFIG_FILE);
  EXPECT_NE(config.find("timer_length = 3\n"), std::string::npos) << config;
  EXPECT_NE(config.find("selection = target\n"), std::string::npos) << config;
  EXPECT_EQ(read_text(settings::TEAMS_FILE), "Foxes\nOwls\n");
  // Two entries are config.ini and teams.txt; a third would be a temporary file left over from
  // saving.
  EXPECT_EQ(std::distance(fs::directory_iterator(settings::CONFIG_DIR), fs::directory_iterator()), 2)
      << "no temporary file stays beside config.ini and teams.txt";
}

INSTANTIATE_TEST_SUITE_P(How, SettingsClosing, ::testing::Values("Escape", "CloseButton"));

TEST_F(SettingsWindow, RefusedConfigFileIsReportedOverTheWindowAndNamesAreStillSaved) {
  game::team_names = {"Owls"};
  settings::Settings& window = open();
  window.spnbtnTimerLength->set_value(8);
  // Read before the path is changed, to compare with the real file at the end.
  const std::string old = read_text(settings::CONFIG_FILE);
  // A folder that refuses the new file: read-only bits stop everybody but
  // root, a folder that is not there stops root too.
  const std::string config_file = settings::CONFIG_FILE;
  // The path has to stay wrong until the events are pumped, because the window saves only then. It
  // is restored before the checks, which read the real file.
  settings::CONFIG_FILE = (home / "gone" / "config.ini").string();
  // Made before the close request, since the error dialog blocks inside pump() until it is
  // answered.
  DialogAnswer error(Gtk::RESPONSE_CLOSE);
  window.winSettings->close();
  pump();
  settings::CONFIG_FILE = config_file;
  EXPECT_TRUE(error.answered());
  EXPECT_EQ(error.text(), "Could not save configuration file: No write permissions.");
  // A failed save does not keep the window open, and the new value stays in memory although the
  // file still has the old one.
  EXPECT_EQ(settings::Settings::find_open(), nullptr);
  EXPECT_EQ(read_text(settings::TEAMS_FILE), "Owls\n");
  EXPECT_EQ(read_text(settings::CONFIG_FILE), old);
  EXPECT_EQ(settings::timer_length, 8);
}

TEST_F(SettingsWindow, ReadOnlyConfigFolderKeepsTheOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root; the test above covers it";
  const std::string old = read_text(settings::CONFIG_FILE);
  // Without the write bit no file can be created or replaced in the folder, while the old one can
  // still be read for the comparison.
  fs::permissions(settings::CONFIG_DIR, fs::perms::owner_read | fs::perms::owner_exec);
  settings::timer_length = 9;
  // No settings window is open here and save_config_file() is called directly, so the message is
  // looked for on standard error.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(settings::save_config_file());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("No write permissions"), std::string::npos);
  EXPECT_EQ(read_text(settings::CONFIG_FILE), old);
}

// Written through a temporary file: a write that fails half-way leaves the
// old file whole.
TEST_F(SettingsWindow, FailedConfigWriteLeavesTheOldFileIntact) {
  settings::timer_length = 4;
  ASSERT_TRUE(settings::save_config_file());
  const std::string old = read_text(settings::CONFIG_FILE);
  // Changed before the fork, so that the child tries to save 6 over a file that holds 4.
  settings::timer_length = 6;
  // A full disk: the child may write no byte at all.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Going over the file size limit raises SIGXFSZ, which would end the child. With the signal
    // ignored, the write returns an error instead, and save_config_file() has to deal with it.
    std::signal(SIGXFSZ, SIG_IGN);
    // The limit applies to the child process alone, so the parent can save normally afterwards.
    const rlimit limit{0, 0};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
    // Exit code 0 means that the save failed as wanted, 1 that it went through, 10 that the limit
    // could not be set. _exit() skips the exit handlers and buffered output the child has
    // inherited from the test program.
    _exit(settings::save_config_file() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write did not fail";
  EXPECT_EQ(read_text(settings::CONFIG_FILE), old);
  // The same value that failed in the child is saved without the limit, which shows that the
  // failed attempt does not block a later one.
  ASSERT_TRUE(settings::save_config_file());
  EXPECT_NE(read_text(settings::CONFIG_FILE).find("timer_length = 6\n"), std::string::npos);
}

TEST_F(SettingsWindow, OneWindowAtATime) {
  settings::Settings& first = open();
  // A second call must give back the window that is already open, not build another; the menu item
  // must do the same.
  settings::Settings* again = settings::Settings::open(*app->winGame);
  EXPECT_EQ(again, &first);
  app->on_menuSettings_clicked(nullptr);
  pump();
  EXPECT_EQ(settings::Settings::find_open(), &first);
  int windows = 0;
  // Counts what is on screen by title, because find_open() returns a single window and would not
  // reveal a second one.
  for (Gtk::Window* window : Gtk::Window::list_toplevels())
    if (window->get_visible() && window->get_title() == first.winSettings->get_title()) ++windows;
  EXPECT_EQ(windows, 1);
}

TEST_F(SettingsWindow, QuittingWithTheWindowOpenSavesItsChanges) {
  game::team_names = {"Owls"};
  // The application really runs here, and the quit handler is called while the settings window is
  // still open. run_with() returns after the run has ended, so the files are read when everything
  // has been saved.
  run_with([this] {
    settings::Settings& window = open();
    window.spnbtnTimerLength->set_value(2);
    window.btnArrowBottom->set_active(true);
    app->on_menuQuit_clicked(nullptr);
  });
  const std::string config = read_text(settings::CONFIG_FILE);
  EXPECT_NE(config.find("timer_length = 2\n"), std::string::npos) << config;
  EXPECT_NE(config.find("position_arrows = 1\n"), std::string::npos) << config;
  EXPECT_EQ(read_text(settings::TEAMS_FILE), "Owls\n");
}

TEST_F(SettingsWindow, TeamNamesAreSortedOrHiddenWhenThereAreNone) {
  settings::Settings& empty = open();
  // With no names the whole section is hidden, not shown as an empty list.
  EXPECT_FALSE(empty.gridSettingsTeams->get_visible());
  empty.winSettings->close();
  pump();
  // Set after the first window is gone, because the rows are filled when a window opens.
  game::team_names = {"owls", "Foxes", "Äpfel", "Bears"};
  settings::Settings& window = open();
  EXPECT_TRUE(window.gridSettingsTeams->get_visible());
  // The expected order is that of the bytes, not of a dictionary: "Äpfel" begins with the byte
  // 0xC3, which is above every ASCII letter, so it comes last.
  const std::vector<std::string> sorted = {"Bears", "Foxes", "owls", "Äpfel"};
  EXPECT_EQ(rows(window), sorted);
  // Opening the window sorts the remembered names themselves, not just the rows.
  EXPECT_EQ(game::team_names, sorted);
}

TEST_F(SettingsWindow, RenamingTakesTheTextAsTyped) {
  game::team_names = {"Bears", "Foxes", "Owls"};
  settings::Settings& window = open();
  // path is the row being edited and text what was typed; names and rows are the expected list and
  // rows afterwards. Each case starts from the result of the one before.
  struct Case {
    const char* path;
    const char* text;
    std::vector<std::string> names;
    std::vector<std::string> rows;
  };
  // The first equal name changes, so the list and the rows hold the same
  // names, if not always in the same places.
  const Case cases[] = {
      {"1", "Wolves", {"Bears", "Wolves", "Owls"}, {"Bears", "Wolves", "Owls"}},
      {"0", "Owls", {"Owls", "Wolves", "Owls"}, {"Owls", "Wolves", "Owls"}},  // a duplicate is kept
      {"2", "", {"", "Wolves", "Owls"}, {"Owls", "Wolves", ""}},              // so is an empty name
      // One line of visible characters: a pasted line break becomes a blank,
      // invisible characters go.
      {"1", "Grey\nWolves\uFEFF\x1b", {"", "Grey Wolves", "Owls"}, {"Owls", "Grey Wolves", ""}},
  };
  // In the third case row 2, "Owls", is emptied. The list is then {"Owls", "Wolves", "Owls"}, its
  // first "Owls" is at 0, and so the list becomes {"", "Wolves", "Owls"} while the rows become
  // {"Owls", "Wolves", ""}.
  for (const Case& c : cases) {
    // Calls the handler directly, with the C arguments the toolkit passes when an edit is
    // finished.
    window.on_cellTeamName_edited(window.cellTeamName->gobj(), c.path, c.text);
    EXPECT_EQ(game::team_names, c.names) << c.text;
    EXPECT_EQ(rows(window), c.rows) << c.text;
  }
  window.winSettings->close();
  pump();
  // The empty name is saved too, as the empty line at the start.
  EXPECT_EQ(read_text(settings::TEAMS_FILE), "\nGrey Wolves\nOwls\n");
}

// The game options fill their name lists from the remembered names each
// time they open.
TEST_F(SettingsWindow, GameOptionsOfferTheChangedNames) {
  game::team_names = {"Bears", "Foxes", "Owls"};
  settings::Settings& window = open();
  // Row 1 turns from "Foxes" into "Wolves" and row 2, "Owls", is removed, which leaves "Bears" and
  // "Wolves".
  window.on_cellTeamName_edited(window.cellTeamName->gobj(), "1", "Wolves");
  window.treeTeams->row_activated(Gtk::TreePath("2"), *window.treecolTeamRemove);
  window.winSettings->close();
  pump();
  app->btnNewGame->clicked();
  pump();
  // Both teams must be offered the same names, in the same order.
  for (Gtk::ListStore* store : {app->listTeamA, app->listTeamB}) {
    std::vector<std::string> offered;
    for (const auto& row : store->children()) {
      Glib::ustring name;
      row.get_value(0, name);
      offered.push_back(name);
    }
    EXPECT_EQ(offered, (std::vector<std::string>{"Bears", "Wolves"}));
  }
}

TEST_F(SettingsWindow, NamesAreCutAtTwentyCharacters) {
  game::team_names = {"Owls"};
  settings::Settings& window = open();
  // Plays the part of the entry that the toolkit puts over a cell during editing; the handler sets
  // the limit on it.
  Gtk::Entry entry;
  window.on_cellTeamName_editing_started(GTK_CELL_RENDERER(window.cellTeamName->gobj()),
                                         GTK_CELL_EDITABLE(entry.gobj()), "0");
  EXPECT_EQ(entry.get_max_length(), settings::TEAM_NAME_LIMIT);
  // The text has 23 characters, five times "Äöüß" and "xyz", and is cut to 20. These 20 take 40
  // bytes in UTF-8, so a limit counted in bytes would cut earlier.
  entry.set_text("Äöüßäöüßäöüßäöüßäöüßxyz");
  EXPECT_EQ(entry.get_text(), "Äöüßäöüßäöüßäöüßäöüß");
}

TEST_F(SettingsWindow, ActivatingTheRemoveColumnForgetsTheName) {
  game::team_names = {"Bears", "Foxes", "Owls"};
  settings::Settings& window = open();
  // Emits the signal that a double click or the Enter key on a row would send; the column decides
  // between removing and editing.
  window.treeTeams->row_activated(Gtk::TreePath("1"), *window.treecolTeamRemove);
  EXPECT_EQ(game::team_names, (std::vector<std::string>{"Bears", "Owls"}));
  EXPECT_EQ(rows(window), (std::vector<std::string>{"Bears", "Owls"}));
  // Path 0 twice, because the rows move up: the first call removes "Bears", the second "Owls",
  // which is then at 0.
  window.treeTeams->row_activated(Gtk::TreePath("0"), *window.treecolTeamRemove);
  window.treeTeams->row_activated(Gtk::TreePath("0"), *window.treecolTeamRemove);
  EXPECT_TRUE(game::team_names.empty());
  // The emptied section stays until the window opens again.
  EXPECT_TRUE(window.gridSettingsTeams->get_visible());
}

TEST_F(SettingsWindow, ActivatingTheNameColumnStartsEditing) {
  game::team_names = {"Bears", "Foxes"};
  settings::Settings& window = open();
  window.treeTeams->row_activated(Gtk::TreePath("1"), *window.treecolTeamName);
  pump();
  Gtk::TreePath cursor;
  Gtk::TreeViewColumn* column = nullptr;
  // Editing puts the cursor on the edited cell, so row and column tell where it began.
  window.treeTeams->get_cursor(cursor, column);
  EXPECT_EQ(cursor.to_string(), "1");
  EXPECT_EQ(column, window.treecolTeamName);
  // Activating the name column must not remove the row.
  EXPECT_EQ(game::team_names.size(), 2u);
}

// The list may change behind the window's back: a row whose name is gone
// changes nothing.
TEST_F(SettingsWindow, RowsWhoseNameIsGoneChangeNothing) {
  game::team_names = {"Bears", "Foxes"};
  settings::Settings& window = open();
  // Replaces the list while the open window still shows "Bears" and "Foxes". The handlers find the
  // name by its text, so neither row has a match, and both the list and the rows must stay as they
  // are.
  game::team_names = {"Owls"};
  window.on_cellTeamName_edited(window.cellTeamName->gobj(), "0", "Wolves");
  window.treeTeams->row_activated(Gtk::TreePath("1"), *window.treecolTeamRemove);
  EXPECT_EQ(game::team_names, std::vector<std::string>{"Owls"});
  EXPECT_EQ(rows(window), (std::vector<std::string>{"Bears", "Foxes"}));
  // The functions behind the handlers report a missing name by returning false.
  EXPECT_FALSE(settings::rename_team_name("Bears", "x"));
  EXPECT_FALSE(settings::remove_team_name("Bears"));
  // A path past the rows is ignored as well.
  window.on_cellTeamName_edited(window.cellTeamName->gobj(), "7", "Wolves");
}

}  // namespace
