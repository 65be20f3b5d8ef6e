// The about dialog, the manual that ships with the program and the menu
// entries that lead to them.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "about/about.hpp"
#include "editor/editor.hpp"
#include "form/form.hpp"
#include "settings/paths.hpp"
#include "support/fixtures.hpp"

// Last: the X11 headers define macros that the other headers would trip on.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace fs = std::filesystem;
using testing_support::DialogAnswer;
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

// The requests to add or remove full screen that the program sends the
// window manager, seen on the display as the window manager would see them:
// under test no window manager answers them.
class FullScreenRequests {
 public:
  FullScreenRequests() : root_events_(gdk_window_get_events(gdk_get_default_root_window())) {
    gdk_window_set_events(gdk_get_default_root_window(),
                          static_cast<GdkEventMask>(root_events_ | GDK_SUBSTRUCTURE_MASK));
    gdk_window_add_filter(nullptr, &FullScreenRequests::filter, this);
  }
  ~FullScreenRequests() {
    gdk_window_remove_filter(nullptr, &FullScreenRequests::filter, this);
    gdk_window_set_events(gdk_get_default_root_window(), root_events_);
  }
  FullScreenRequests(const FullScreenRequests&) = delete;
  FullScreenRequests& operator=(const FullScreenRequests&) = delete;

  // "add" and "remove", in the order sent.
  std::vector<std::string> seen;

 private:
  static GdkFilterReturn filter(GdkXEvent* native, GdkEvent*, gpointer data) {
    const auto* event = static_cast<const XEvent*>(native);
    if (event->type != ClientMessage) return GDK_FILTER_CONTINUE;
    GdkDisplay* display = gdk_display_get_default();
    const XClientMessageEvent& message = event->xclient;
    if (message.message_type != gdk_x11_get_xatom_by_name_for_display(display, "_NET_WM_STATE") ||
        static_cast<Atom>(message.data.l[1]) !=
            gdk_x11_get_xatom_by_name_for_display(display, "_NET_WM_STATE_FULLSCREEN"))
      return GDK_FILTER_CONTINUE;
    static_cast<FullScreenRequests*>(data)->seen.push_back(message.data.l[0] == 1 ? "add" : "remove");
    return GDK_FILTER_CONTINUE;
  }
  GdkEventMask root_events_;
};

// The desktop's browser, as the user data folder names it: a script that
// notes the address it is handed.
class RecordingBrowser {
 public:
  RecordingBrowser() : folder_(fs::path(g_get_user_data_dir()) / "applications") {
    fs::create_directories(folder_);
    testing_support::write_text(script_, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + log_.string() + "'\n");
    fs::permissions(script_, fs::perms::owner_all);
    testing_support::write_text(folder_ / "dravonel-test-browser.desktop",
                                "[Desktop Entry]\nType=Application\nName=Browser\nExec=" + script_.string() +
                                    " %u\nMimeType=text/html;x-scheme-handler/file;\nNoDisplay=true\n");
    testing_support::write_text(folder_ / "mimeapps.list",
                                "[Default Applications]\ntext/html=dravonel-test-browser.desktop\n"
                                "x-scheme-handler/file=dravonel-test-browser.desktop\n");
  }
  ~RecordingBrowser() {
    std::error_code error;
    for (const fs::path& file : {folder_ / "dravonel-test-browser.desktop", folder_ / "mimeapps.list", script_, log_})
      fs::remove(file, error);
  }
  RecordingBrowser(const RecordingBrowser&) = delete;
  RecordingBrowser& operator=(const RecordingBrowser&) = delete;

  std::string opened() const { return fs::exists(log_) ? read_text(log_) : ""; }

 private:
  fs::path folder_;
  fs::path script_ = fs::path(g_get_user_data_dir()) / "dravonel-test-browser";
  fs::path log_ = fs::path(g_get_user_data_dir()) / "dravonel-test-browser.log";
};

// The ids of the entries in the main menu, in their order.
std::vector<std::string> menu_entries(game::Game& app) {
  std::vector<std::string> ids;
  std::function<void(GtkWidget*)> visit = [&](GtkWidget* widget) {
    if (GTK_IS_MODEL_BUTTON(widget)) {
      ids.push_back(gtk_buildable_get_name(GTK_BUILDABLE(widget)));
    } else if (GTK_IS_CONTAINER(widget)) {
      GList* list = gtk_container_get_children(GTK_CONTAINER(widget));
      for (GList* item = list; item; item = item->next) visit(GTK_WIDGET(item->data));
      g_list_free(list);
    }
  };
  visit(GTK_WIDGET(app.form->get<Gtk::Widget>("popMenu")->gobj()));
  return ids;
}

// The toplevel windows with this form identifier, shown or hidden.
std::vector<GtkWindow*> windows_of_form(const std::string& id) {
  std::vector<GtkWindow*> found;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* item = toplevels; item; item = item->next)
    if (GTK_IS_BUILDABLE(item->data) && gtk_buildable_get_name(GTK_BUILDABLE(item->data)) &&
        id == gtk_buildable_get_name(GTK_BUILDABLE(item->data)))
      found.push_back(GTK_WINDOW(item->data));
  g_list_free(toplevels);
  return found;
}

void close_window(const char* id) {
  for (GtkWindow* window : testing_support::windows_shown(id)) gtk_window_close(window);
  testing_support::pump_until([id] { return testing_support::windows_shown(id).empty(); });
}

// Each entry of the main menu, chosen from the open menu as a user does,
// does what it names; what it opened is closed again.
TEST_F(GameTest, EveryMenuEntryWorks) {
  using testing_support::pump_until;
  using testing_support::windows_shown;
  struct Entry {
    const char* id;
    std::function<void()> choose;  // chooses the entry and checks what it did
  };
  auto choose = [this](const char* id) {
    // The menu closed by the entry before fades out first: a click while it
    // still shows would close it rather than open it.
    ASSERT_TRUE(pump_until([this] { return !app->form->get<Gtk::Widget>("popMenu")->get_visible(); }));
    app->menbtnGame->clicked();
    ASSERT_TRUE(pump_until([this] { return app->form->get<Gtk::Widget>("popMenu")->get_mapped(); }));
    gtk_button_clicked(GTK_BUTTON(app->form->get<Gtk::Widget>(id)->gobj()));
  };
  FullScreenRequests full_screen;
  RecordingBrowser browser;
  const std::vector<Entry> entries = {
      {"menuNew",
       [&] {
         choose("menuNew");
         EXPECT_TRUE(pump_until([this] { return app->popOptions && app->popOptions->get_mapped(); }));
         game::close_popover(*app->popOptions);
         pump_until([this] { return !app->popOptions->get_visible(); });
       }},
      {"menuResetScore",
       [&] {
         app->score.meet("Owls", "Foxes");
         app->score.count_win_a();
         app->score.count_draw();
         choose("menuResetScore");
         pump();
         EXPECT_EQ(app->score.wins_a() + app->score.wins_b() + app->score.draws(), 0);
       }},
      {"menuFullscreen",
       [&] {
         choose("menuFullscreen");
         EXPECT_TRUE(pump_until([&] { return full_screen.seen == std::vector<std::string>{"add"}; }));
         // The window manager's answer; the entry then leaves full screen.
         GdkEvent* event = gdk_event_new(GDK_WINDOW_STATE);
         event->window_state.window = GDK_WINDOW(g_object_ref(app->winGame->get_window()->gobj()));
         event->window_state.changed_mask = GDK_WINDOW_STATE_FULLSCREEN;
         event->window_state.new_window_state = GDK_WINDOW_STATE_FULLSCREEN;
         gtk_widget_event(GTK_WIDGET(app->winGame->gobj()), event);
         ASSERT_TRUE(app->full_screen);
         choose("menuFullscreen");
         EXPECT_TRUE(pump_until([&] { return full_screen.seen == std::vector<std::string>{"add", "remove"}; }));
         event->window_state.new_window_state = static_cast<GdkWindowState>(0);
         gtk_widget_event(GTK_WIDGET(app->winGame->gobj()), event);
         gdk_event_free(event);
         EXPECT_FALSE(app->full_screen);
       }},
      {"menuAnswerView",
       [&] {
         // The test's display has one monitor: the entry asks first.
         DialogAnswer show_anyway(Gtk::RESPONSE_YES);
         choose("menuAnswerView");
         EXPECT_TRUE(pump_until([] { return !windows_shown("winAnswer").empty(); }));
         EXPECT_EQ(show_anyway.text(), "The class will see the answers on this screen.");
         close_window("winAnswer");
       }},
      {"menuSettings",
       [&] {
         choose("menuSettings");
         EXPECT_TRUE(pump_until([] { return !windows_shown("winSettings").empty(); }));
         close_window("winSettings");
       }},
      {"menuEditor",
       [&] {
         choose("menuEditor");
         EXPECT_TRUE(pump_until([] { return !windows_shown("winEditor").empty(); }));
         close_window("winEditor");
         // A closed editor stays for the next opening; ended for good, it
         // leaves no window of its form behind, its question included.
         if (editor::Editor* editor = editor::Editor::find()) form::close(*editor->winEditor);
         pump();
         EXPECT_TRUE(windows_of_form("winEditor").empty() && windows_of_form("dlgEditor").empty());
       }},
      {"menuHelp",
       [&] {
         choose("menuHelp");
         EXPECT_TRUE(pump_until([&] { return !browser.opened().empty(); }));
         EXPECT_NE(browser.opened().find("help/index.html"), std::string::npos) << browser.opened();
       }},
      {"menuShortcuts",
       [&] {
         choose("menuShortcuts");
         EXPECT_TRUE(pump_until([] { return !windows_shown("winShortcuts").empty(); }));
         for (GtkWindow* window : windows_shown("winShortcuts")) gtk_widget_hide(GTK_WIDGET(window));
       }},
      {"menuAbout",
       [&] {
         choose("menuAbout");
         EXPECT_TRUE(pump_until([] { return about_dialogs() == 1; }));
         for (Gtk::Window* window : Gtk::Window::list_toplevels())
           if (GTK_IS_ABOUT_DIALOG(window->gobj()))
             gtk_dialog_response(GTK_DIALOG(window->gobj()), GTK_RESPONSE_DELETE_EVENT);
         pump_until([] { return about_dialogs() == 0; });
       }},
      {"menuQuit",
       [&] {
         // Quitting saves the remembered names and lists, then the run ends.
         run_with([&] { choose("menuQuit"); });
         EXPECT_TRUE(fs::exists(settings::TEAMS_FILE));
         EXPECT_TRUE(fs::exists(settings::VOC_LISTS_FILE));
       }},
  };
  std::vector<std::string> tested;
  for (const Entry& entry : entries) tested.push_back(entry.id);
  ASSERT_EQ(menu_entries(program()), tested) << "every entry of the menu has its check here";
  for (const Entry& entry : entries) {
    SCOPED_TRACE(entry.id);
    entry.choose();
    EXPECT_TRUE(app->winGame->get_visible());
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
