#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <random>

#include "game/app.hpp"
#include "game/board.hpp"
#include "game/drops.hpp"
#include "game/names.hpp"
#include "game/options.hpp"
#include "game/state.hpp"
#include "settings/config.hpp"
#include "settings/paths.hpp"
#include "settings/text.hpp"
#include "support/fixtures.hpp"

namespace fs = std::filesystem;
using testing_support::DialogAnswer;
using testing_support::GameTest;
using testing_support::pump;
using testing_support::read_text;
using testing_support::write_text;

namespace {

enum Page { TEAM = 0, DUEL = 1, CLASSIC = 2 };

class Options : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    lists = home / "lists";
    write_text(lists / "animals.csv", "1,dog,Hund\n2,cat,Katze\n3,cow,Kuh\n2,owl,Eule\n");
    write_text(lists / "colours.csv", "red,red,rot\nblue,blue,blau\n");
    write_text(lists / "broken.csv", "no separators here\n");
    ASSERT_TRUE(program().load_options_form());
  }

  void open_options() { app->btnNewGame->clicked(); }
  void names(const std::string& a, const std::string& b) {
    app->entTeamA->set_text(a);
    app->entTeamB->set_text(b);
  }
  void apply() { program().options_form->get<Gtk::Button>("btnOptionsApply")->clicked(); }

  std::vector<std::string> column(int index) const {
    std::vector<std::string> values;
    for (Gtk::TreeRow row : app->listUnits->children()) {
      if (index == 0) {
        bool checked = false;
        row.get_value(0, checked);
        values.push_back(checked ? "x" : "-");
      } else {
        Glib::ustring text;
        row.get_value(index, text);
        values.push_back(text);
      }
    }
    return values;
  }
  std::vector<std::string> checked() const { return column(0); }

  void check_row(int index) {
    app->on_treeUnits_row_activated(app->treeUnits->gobj(),
                                    Gtk::TreePath(std::to_string(index)).gobj(), nullptr);
  }

  fs::path lists;
};

TEST_F(Options, NamesMustBeTwoDifferentTexts) {
  open_options();
  app->noteOptions->set_current_page(CLASSIC);
  struct Case {
    const char* a;
    const char* b;
    bool accepted;
  };
  for (const Case& c : {Case{"", "Foxes", false}, Case{"Owls", "", false}, Case{"Owls", "Owls", false},
                        Case{"owls", "Owls", true}}) {
    names(c.a, c.b);
    DialogAnswer ok(Gtk::RESPONSE_OK);
    apply();
    EXPECT_EQ(ok.answered(), !c.accepted) << c.a << "/" << c.b;
    if (!c.accepted) {
      EXPECT_EQ(ok.text(), "Please type in two different names!");
      EXPECT_EQ(ok.message_type(), Gtk::MESSAGE_WARNING);
      EXPECT_TRUE(game::team_names.empty());
      EXPECT_TRUE(app->btnNewGame->get_visible());
    }
  }
  EXPECT_EQ(game::teamA->name, "owls");
  EXPECT_EQ(game::teamB->name, "Owls");
  EXPECT_FALSE(app->btnNewGame->get_visible());
}

TEST_F(Options, ClassicNeedsNoListAndStartsWithTeamA) {
  open_options();
  EXPECT_TRUE(app->popOptions->get_visible());
  app->noteOptions->set_current_page(CLASSIC);
  EXPECT_EQ(app->gridTeams->get_parent(), app->boxClassicMode);
  EXPECT_EQ(app->gridVocabularyList->get_parent(), nullptr);
  EXPECT_EQ(app->lblTeamA->get_text(), "Player A");
  EXPECT_EQ(app->entTeamB->get_placeholder_text(), "Name of second player");
  EXPECT_FALSE(app->cmbPlayerNo->get_visible());
  names("Owls", "Foxes");
  apply();
  EXPECT_TRUE(testing_support::pump_until([this] { return !app->popOptions->get_visible(); }));
  EXPECT_FALSE(app->boxGameControl->get_visible());
  EXPECT_TRUE(game::teamA->active);
  for (Gtk::Button* button : game::position_buttons) {
    EXPECT_TRUE(button->get_sensitive());
    EXPECT_TRUE(button->get_style_context()->has_class("colorA"));
  }
  EXPECT_EQ(game::team_names, (std::vector<std::string>{"Owls", "Foxes"}));
  // A first start offers the sample lists; a Classic game leaves them alone.
  EXPECT_EQ(game::voc_lists, settings::sample_lists());
  EXPECT_FALSE(game::voc_list_current.has_value());
}

TEST_F(Options, QuizModeNeedsACheckedUnitButRemembersTheNamesFirst) {
  open_options();
  game::load_vocabulary_list(program(), (lists / "animals.csv").string());
  names("Owls", "Foxes");
  DialogAnswer ok(Gtk::RESPONSE_OK);
  apply();
  EXPECT_EQ(ok.text(), "You have to choose one unit at least.");
  EXPECT_EQ(game::team_names, (std::vector<std::string>{"Owls", "Foxes"}));
  EXPECT_EQ(game::teamA->name, "Owls");
  EXPECT_TRUE(app->popOptions->get_visible());
  EXPECT_TRUE(app->btnNewGame->get_visible());
}

TEST_F(Options, TeamModeStartsAQuizGame) {
  open_options();
  game::load_vocabulary_list(program(), (lists / "animals.csv").string());
  EXPECT_EQ(app->lblListName->get_text(), "animals.csv");
  EXPECT_EQ(column(1), (std::vector<std::string>{"Unit 1", "Unit 2", "Unit 3"}));
  EXPECT_TRUE(app->btnListSelectAll->get_sensitive());
  check_row(1);
  check_row(2);
  check_row(2);  // activating twice unchecks
  app->cmbPlayerNo->set_active(2);
  names("Owls", "Foxes");
  apply();
  EXPECT_EQ(game::player_number, 6);
  EXPECT_EQ(game::voc_active,
            (std::vector<list::Pair>{{"cat", "Katze"}, {"owl", "Eule"}}));
  EXPECT_TRUE(app->boxGameControl->get_visible());
  EXPECT_TRUE(app->btnPlayer->get_visible());
  EXPECT_TRUE(app->btnPlayer->get_sensitive());
  EXPECT_FALSE(app->btnVocable->get_sensitive());
  EXPECT_EQ(app->lblVocable->get_text(), "");
  EXPECT_FALSE(game::teamA->active);
  EXPECT_FALSE(game::teamB->active);
  for (Gtk::Button* button : game::position_buttons) {
    EXPECT_TRUE(button->get_visible());
    EXPECT_FALSE(button->get_sensitive());
    EXPECT_EQ(button->get_label(), "");
  }
  ASSERT_TRUE(game::voc_list_current.has_value());
  EXPECT_EQ(game::voc_list_current->units_active, std::vector<std::string>{"Unit 2"});
  std::vector<std::string> recent = settings::sample_lists();
  recent.insert(recent.begin(), (lists / "animals.csv").string());
  EXPECT_EQ(game::voc_lists, recent);
}

TEST_F(Options, DuelModeHasTwoPlayersAndTheVocableReady) {
  open_options();
  app->noteOptions->set_current_page(DUEL);
  EXPECT_EQ(app->gridVocabularyList->get_parent(), app->boxDuelMode);
  EXPECT_EQ(app->lblTeamB->get_text(), "Player B");
  game::load_vocabulary_list(program(), (lists / "animals.csv").string());
  app->btnListSelectAll->clicked();
  names("Ann", "Ben");
  apply();
  EXPECT_EQ(game::player_number, 2);
  EXPECT_FALSE(app->btnPlayer->get_visible());
  EXPECT_FALSE(app->lblTopPlayer->get_visible());
  EXPECT_TRUE(app->btnVocable->get_sensitive());
  EXPECT_EQ(app->lblVocable->get_text(), "?");
  EXPECT_EQ(game::voc_active.size(), 4u);
}

TEST_F(Options, PageSwitchesKeepTheListAndItsChecks) {
  open_options();
  game::load_vocabulary_list(program(), (lists / "animals.csv").string());
  check_row(0);
  app->noteOptions->set_current_page(CLASSIC);
  app->noteOptions->set_current_page(TEAM);
  EXPECT_EQ(app->gridVocabularyList->get_parent(), app->boxTeamMode);
  EXPECT_EQ(app->lblTeamA->get_text(), "Team A");
  EXPECT_EQ(app->entTeamA->get_placeholder_text(), "Name of first team");
  EXPECT_TRUE(app->cmbPlayerNo->get_visible());
  EXPECT_EQ(checked(), (std::vector<std::string>{"x", "-", "-"}));
  app->btnListDeselectAll->clicked();
  EXPECT_EQ(checked(), (std::vector<std::string>{"-", "-", "-"}));
}

TEST_F(Options, NextOpeningReloadsTheLastGameListWithItsUnits) {
  open_options();
  game::load_vocabulary_list(program(), (lists / "animals.csv").string());
  check_row(1);
  check_row(2);
  names("Owls", "Foxes");
  apply();
  // Unit 3 disappears from the file meanwhile; unit 4 is new.
  write_text(lists / "animals.csv", "1,dog,Hund\n2,cat,Katze\n4,bee,Biene\n");
  app->btnNewGame->show();
  open_options();
  EXPECT_EQ(column(1), (std::vector<std::string>{"Unit 1", "Unit 2", "Unit 4"}));
  EXPECT_EQ(checked(), (std::vector<std::string>{"-", "x", "-"}));
}

TEST_F(Options, PickingARecentListShowsItUncheckedAndForgetsTheLastGame) {
  game::voc_lists = {(lists / "colours.csv").string()};
  open_options();
  game::load_vocabulary_list(program(), (lists / "animals.csv").string());
  check_row(0);
  names("Owls", "Foxes");
  apply();
  app->btnNewGame->show();
  open_options();
  ASSERT_EQ(game::voc_lists.size(), 2u);
  EXPECT_EQ(app->recent_entries[1]->property_text().get_value(), "colours.csv");
  app->recent_entries[1]->clicked();
  EXPECT_EQ(app->lblListName->get_text(), "colours.csv");
  EXPECT_EQ(checked(), (std::vector<std::string>{"-", "-"}));
  EXPECT_FALSE(game::voc_list_current.has_value());
  app->btnNewGame->show();
  open_options();  // nothing to reload: the picked list stays
  EXPECT_EQ(app->lblListName->get_text(), "colours.csv");
}

TEST_F(Options, DefaultListIsLoadedWhileNoQuizGameWasSetUp) {
  settings::default_file = (lists / "colours.csv").string();
  game::load_vocabulary_list(program(), (lists / "animals.csv").string());
  open_options();
  EXPECT_EQ(app->lblListName->get_text(), "colours.csv");
  settings::default_file = (lists / "gone.csv").string();
  game::load_vocabulary_list(program(), (lists / "animals.csv").string());
  open_options();  // a missing default leaves the list part alone
  EXPECT_EQ(app->lblListName->get_text(), "animals.csv");
  settings::default_file = "";
}

TEST_F(Options, AFailedLoadEmptiesTheListAndSaysWhy) {
  open_options();
  game::load_vocabulary_list(program(), (lists / "animals.csv").string());
  DialogAnswer close(Gtk::RESPONSE_CLOSE);
  game::load_vocabulary_list(program(), (lists / "broken.csv").string());
  EXPECT_EQ(close.text(), "Vocabulary list 'broken.csv' could not be loaded!");
  EXPECT_EQ(close.secondary_text(), "The data has to be separated by comma, semicolon or tab.");
  EXPECT_EQ(app->lblListName->get_text(), "No list loaded.");
  EXPECT_TRUE(column(1).empty());
  EXPECT_TRUE(game::voc_units.empty());
  EXPECT_FALSE(app->btnListSelectAll->get_sensitive());
  EXPECT_FALSE(app->btnListBottom->get_sensitive());
  EXPECT_EQ(game::voc_file_path, (lists / "animals.csv").string());
}

TEST_F(Options, RecentListsPutTheNewListFirst) {
  std::vector<std::string> recent;
  for (const char* name : {"a.csv", "b.csv", "c.csv", "d.csv"}) {
    write_text(lists / name, "u,x,y\n");
    recent.push_back((lists / name).string());
  }
  game::voc_lists = recent;
  open_options();
  game::load_vocabulary_list(program(), (lists / "animals.csv").string());
  app->btnListSelectAll->clicked();
  names("Owls", "Foxes");
  apply();
  ASSERT_EQ(game::voc_lists.size(), 5u);
  EXPECT_EQ(game::voc_lists.front(), (lists / "animals.csv").string());
  app->btnNewGame->show();
  open_options();
  EXPECT_EQ(game::voc_lists.size(), 4u);
  app->btnNewGame->show();
  open_options();  // the same list again keeps the order
  app->btnListSelectAll->clicked();
  apply();
  EXPECT_EQ(game::voc_lists.front(), (lists / "animals.csv").string());
  EXPECT_EQ(game::voc_lists.size(), 4u);
}

TEST_F(Options, RecentListsMenuShowsUpToFourEntries) {
  std::vector<std::string> paths;
  for (int i = 1; i <= 6; ++i) {
    write_text(lists / ("l" + std::to_string(i) + ".csv"), "u,x,y\n");
    paths.push_back((lists / ("l" + std::to_string(i) + ".csv")).string());
  }
  // Entries after the clean-up, and how many menu entries show.
  struct Case {
    std::size_t given;
    std::size_t kept;
    std::size_t shown;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{1, 1, 1}, Case{2, 2, 2}, Case{3, 3, 3}, Case{4, 4, 4},
                        Case{5, 4, 4}, Case{6, 5, 3}}) {
    game::voc_lists.assign(paths.begin(), paths.begin() + c.given);
    game::show_voc_lists(program());
    EXPECT_EQ(game::voc_lists.size(), c.kept) << c.given;
    EXPECT_EQ(app->btnVocabularyRecent->get_visible(), c.kept > 0) << c.given;
    for (std::size_t k = 0; k < 4; ++k) {
      EXPECT_EQ(app->recent_entries[k]->get_visible(), k < c.shown) << c.given << " entry " << k;
      if (k < c.shown) {
        EXPECT_EQ(app->recent_entries[k]->property_text().get_value(), "l" + std::to_string(k + 1) + ".csv");
      }
    }
  }
  fs::remove(paths[0]);
  game::voc_lists = {paths[0], paths[1]};
  game::show_voc_lists(program());
  EXPECT_EQ(game::voc_lists, std::vector<std::string>{paths[1]});
}

TEST_F(Options, RememberedNamesAreOfferedWhileTyping) {
  game::team_names = {"Owls", "Foxes"};
  open_options();
  EXPECT_EQ(app->listTeamA->children().size(), 2u);
  EXPECT_EQ(app->listTeamB->children().size(), 2u);
  EXPECT_EQ(app->entTeamA->get_completion()->get_model()->gobj(), GTK_TREE_MODEL(app->listTeamA->gobj()));
  names("Owls", "Foxes");
  app->on_entTeam_icon_press(app->entTeamB->gobj(), GTK_ENTRY_ICON_SECONDARY, nullptr);
  EXPECT_EQ(app->entTeamB->get_text(), "");
  EXPECT_EQ(app->entTeamA->get_text(), "Owls");
}

TEST_F(Options, PlayerCountCoversAWholeClass) {
  auto* model = app->cmbPlayerNo->get_model().operator->();
  EXPECT_EQ(model->children().size(), 13u);  // 4 to 16 players per team
}

class RememberedFiles : public GameTest {
  void prepare_home() override {
    write_text(config_dir() / "teams.txt", "Blue\r\n\nRed\r  \n\xff\xfe bad\n");
    write_text(home / "kept.csv", "u,a,b\n");
    write_text(config_dir() / "voc_lists.txt", home.string() + "/gone.csv\n" + home.string() + "/kept.csv");
  }
};

TEST_F(RememberedFiles, AreReadAtStartAndWrittenOnTheWayOut) {
  EXPECT_EQ(game::team_names, (std::vector<std::string>{"Blue", "Red", "  "}));
  EXPECT_EQ(game::voc_lists, std::vector<std::string>{(home / "kept.csv").string()});
  game::team_names.push_back("apple");
  game::team_names.push_back("Äpfel");
  game::team_names.push_back("");  // renamed to nothing: gone after the next start
  game::save_team_names();
  game::save_voc_lists();
  EXPECT_EQ(read_text(config_dir() / "teams.txt"), "\n  \nBlue\nRed\napple\nÄpfel\n");
  EXPECT_EQ(read_text(config_dir() / "voc_lists.txt"), (home / "kept.csv").string() + "\n");
  game::get_team_names();
  EXPECT_EQ(game::team_names, (std::vector<std::string>{"  ", "Blue", "Red", "apple", "Äpfel"}));
}

// A name or path with a line break would come back as several entries;
// invisible characters pasted with a name would make two names look alike.
TEST_F(Options, RememberedEntriesAreSingleLines) {
  open_options();
  app->noteOptions->set_current_page(CLASSIC);
  names("\u200BRed\nFoxes\uFEFF", "Blue\r\nOwls\x07");
  apply();
  EXPECT_EQ(game::teamA->name, "Red Foxes");
  EXPECT_EQ(game::teamB->name, "Blue  Owls");
  game::team_names.push_back("Left\nOut");
  game::save_team_names();
  EXPECT_EQ(read_text(config_dir() / "teams.txt"), "Blue  Owls\nRed Foxes\n");

  const fs::path odd = lists / "two\nlines.csv";
  write_text(odd, "1,dog,Hund\n");
  game::voc_lists.clear();
  game::voc_file_path = odd.string();
  game::voc_units = {{"1", {{"dog", "Hund"}}}};
  app->btnNewGame->show();
  open_options();
  game::load_vocabulary_list(program(), odd.string());
  app->noteOptions->set_current_page(TEAM);
  check_row(0);
  names("Owls", "Foxes");
  apply();
  EXPECT_FALSE(app->btnNewGame->get_visible()) << "the game started";
  EXPECT_TRUE(game::voc_lists.empty());
}

// Whatever is typed as a team name is kept as one entry of teams.txt and
// read back as typed; so is any recent list's path that has one line.
TEST(RememberedEntries, ReadBackExactlyAsKept) {
  const std::vector<std::string> pieces = {"a", "Ö", " ", "\t", "\n", "\r", "\r\n", "\uFEFF", "\u200B", "\u2028",
                                           "\x01", "\xff", ",", "\"", "/", "#", "🙂", std::string(200, 'x')};
  for (unsigned seed = 1; seed <= 500; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    std::vector<std::string> names;
    std::vector<std::string> paths;
    for (int n = random() % 6; n > 0; --n) {
      std::string text;
      for (int p = random() % 6; p > 0; --p) text += pieces[random() % pieces.size()];
      const std::string name = game::team_name_text(text);
      EXPECT_TRUE(name.find_first_of("\r\n") == std::string::npos && settings::is_utf8(name));
      if (!name.empty()) names.push_back(name);
      paths.push_back("/home/" + text);
    }
    EXPECT_EQ(game::read_entries(game::entries_text(names)), names);
    std::vector<std::string> one_line_paths;
    for (const std::string& path : paths)
      if (path.find_first_of("\r\n") == std::string::npos && settings::is_utf8(path)) one_line_paths.push_back(path);
    EXPECT_EQ(game::read_entries(game::entries_text(paths)), one_line_paths);
  }
}

TEST_F(RememberedFiles, AFailedWriteLeavesTheOldFileAndGoesOn) {
  // A full disk: the child may write no byte at all.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{0, 0};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
    game::team_names = {"Owls"};
    game::save_team_names();
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(read_text(config_dir() / "teams.txt"), "Blue\r\n\nRed\r  \n\xff\xfe bad\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(config_dir()), fs::directory_iterator()), 3)
      << "no temporary file stays";
}

}  // namespace

namespace {

TEST_F(Options, AClassicGameIsPlayedFromTheNewGameButtonToTheVictoryWindow) {
  open_options();
  app->noteOptions->set_current_page(CLASSIC);
  names("Owls", "Foxes");
  apply();
  // Owls fill column 0, Foxes column 1: four above each other win.
  for (int column : {0, 1, 0, 1, 0, 1, 0}) game::position_buttons[column]->clicked();
  pump();
  GtkWindow* shown = nullptr;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* item = toplevels; item; item = item->next)
    if (gtk_widget_get_visible(GTK_WIDGET(item->data)) && GTK_WINDOW(item->data) != app->winGame->gobj() &&
        gtk_window_get_transient_for(GTK_WINDOW(item->data)) == app->winGame->gobj())
      shown = GTK_WINDOW(item->data);
  g_list_free(toplevels);
  ASSERT_NE(shown, nullptr);
  EXPECT_STREQ(gtk_header_bar_get_title(GTK_HEADER_BAR(gtk_window_get_titlebar(shown))), "Congratulations!");
  EXPECT_TRUE(app->btnNewGame->get_visible());
  gtk_widget_hide(GTK_WIDGET(shown));

  app->btnNewGame->clicked();
  EXPECT_TRUE(app->popOptions->get_visible());
  EXPECT_EQ(app->noteOptions->get_current_page(), CLASSIC);
  EXPECT_EQ(app->entTeamA->get_text(), "Owls");
  apply();
  EXPECT_TRUE(game::teamA->active);
  for (const game::Disk& disk : game::disks) EXPECT_FALSE(disk.dropped);
}

}  // namespace
