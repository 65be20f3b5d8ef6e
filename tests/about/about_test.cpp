// The about dialog, the manual that ships with the program and the menu
// entries that lead to them.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "about/about.hpp"
#include "settings/paths.hpp"
#include "support/fixtures.hpp"

namespace fs = std::filesystem;
using testing_support::GameTest;
using testing_support::pump;
using testing_support::read_text;

namespace {

int about_dialogs() {
  int count = 0;
  for (Gtk::Window* window : Gtk::Window::list_toplevels())
    if (GTK_IS_ABOUT_DIALOG(window->gobj())) ++count;
  return count;
}

TEST_F(GameTest, EveryMenuEntryWorks) {
  for (const char* id : {"menuNew", "menuFullscreen", "menuSettings", "menuHelp", "menuAbout", "menuQuit"}) {
    auto* entry = GTK_WIDGET(app->form->builder->get_object(id)->gobj());
    EXPECT_TRUE(gtk_widget_get_sensitive(entry)) << id;
  }
}

TEST_F(GameTest, AboutDialogShowsNameVersionAndLicence) {
  about::About* about = about::About::open(*app->winGame);
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(about->form->unused_handlers.empty());
  Gtk::AboutDialog& dialog = *about->abtdlg;
  EXPECT_TRUE(dialog.get_visible());
  EXPECT_FALSE(dialog.get_modal());
  EXPECT_EQ(dialog.get_transient_for(), app->winGame);
  EXPECT_EQ(dialog.get_version(), "1.1.0");
  EXPECT_EQ(dialog.get_program_name(), "Dravonel");
  EXPECT_NE(dialog.get_comments(), "");
  EXPECT_FALSE(dialog.get_authors().empty());
  EXPECT_EQ(dialog.get_license_type(), Gtk::LICENSE_GPL_3_0);
  EXPECT_TRUE(dialog.get_logo() || dialog.get_logo_icon_name() == settings::APP_ID);
}

TEST_F(GameTest, EachAboutEntryBuildsADialogAndClosingDestroysIt) {
  app->on_menuAbout_clicked(nullptr);
  app->on_menuAbout_clicked(nullptr);
  pump();
  EXPECT_EQ(about_dialogs(), 2);
  for (Gtk::Window* window : Gtk::Window::list_toplevels())
    if (GTK_IS_ABOUT_DIALOG(window->gobj())) {
      // Any other answer leaves the dialog; Escape and the close button
      // answer "delete event" and close it for good.
      gtk_dialog_response(GTK_DIALOG(window->gobj()), GTK_RESPONSE_OK);
      EXPECT_TRUE(window->get_visible());
      gtk_dialog_response(GTK_DIALOG(window->gobj()), GTK_RESPONSE_DELETE_EVENT);
    }
  pump();
  EXPECT_EQ(about_dialogs(), 0);
  EXPECT_TRUE(app->winGame->get_visible());
}

// The manual opens in the language the program speaks, and every edition
// ships with its pictures.
TEST_F(GameTest, ManualShipsInTheProgramsLanguageWithThePictures) {
  struct Edition {
    const char* language;
    fs::path page;  // below the help folder
    std::vector<std::string> sections;
  };
  const Edition editions[] = {
      {"en", "index.html", {"Your first lesson", "Team", "Duel", "Classic", "Vocabulary Editor", "Settings"}},
      {"de", "de/index.html", {"Die erste Stunde", "Team", "Duell", "Klassisch", "Vokabel-Editor", "Einstellungen"}},
  };
  for (const Edition& edition : editions) {
    SCOPED_TRACE(edition.language);
    g_setenv("LANGUAGE", edition.language, true);
    const std::string uri = settings::manual_uri();
    g_setenv("LANGUAGE", "en", true);
    const std::string prefix = "file://";
    ASSERT_EQ(uri.compare(0, prefix.size(), prefix), 0) << uri;
    gchar* filename = g_filename_from_uri(uri.c_str(), nullptr, nullptr);
    ASSERT_NE(filename, nullptr);
    const fs::path page = filename;
    g_free(filename);
    EXPECT_EQ(page, fs::path(settings::DATA_DIR) / "help" / edition.page);
    const std::string html = read_text(page);
    ASSERT_FALSE(html.empty());
    // Every picture and stylesheet the page names is there, and nothing is
    // fetched from the internet.
    const std::regex reference("(src|href)=\"([^\"#]+)\"");
    std::set<std::string> seen;
    for (auto match = std::sregex_iterator(html.begin(), html.end(), reference);
         match != std::sregex_iterator(); ++match) {
      const std::string target = (*match)[2];
      EXPECT_EQ(target.find("://"), std::string::npos) << target;
      EXPECT_TRUE(fs::exists(page.parent_path() / target)) << target;
      seen.insert(fs::path(target).filename().string());
    }
    EXPECT_TRUE(seen.count("manual.css"));
    EXPECT_TRUE(seen.count("settings.png"));
    for (const std::string& section : edition.sections)
      EXPECT_NE(html.find(section), std::string::npos) << section;
  }
}

}  // namespace
