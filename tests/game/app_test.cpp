#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "form/form.hpp"
#include "game/app.hpp"
#include "game/board.hpp"
#include "game/names.hpp"
#include "game/state.hpp"
#include "settings/config.hpp"
#include "settings/paths.hpp"
#include "support/fixtures.hpp"
#include "victory/victory.hpp"

namespace fs = std::filesystem;
using testing_support::DialogAnswer;
using testing_support::GameTest;
using testing_support::pump;
using testing_support::read_text;
using testing_support::write_text;

namespace {

class FormContract : public testing_support::TempHome {};

// A form that declares a handler its controller lacks does not load at all;
// a table entry that no form declares is a stale handler.
TEST_F(GameTest, EveryHandlerOfTheFormsIsBoundAndUsed) {
  // The main window's table serves its own form and the game options' form.
  ASSERT_TRUE(app->load_options_form());
  for (const std::string& handler : app->form->unused_handlers)
    EXPECT_EQ(std::find(app->options_form->unused_handlers.begin(),
                        app->options_form->unused_handlers.end(), handler),
              app->options_form->unused_handlers.end())
        << handler << " is in no form";
  victory::Victory* window = victory::Victory::open(*app->winGame);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->form->unused_handlers.empty()) << window->form->unused_handlers.front();
}

TEST_F(FormContract, MissingHandlerIsAnError) {
  const std::vector<form::Handler> too_few = {FORM_HANDLER(victory::Victory, on_winVictory_show)};
  EXPECT_THROW(form::Form("victory.ui", too_few, nullptr), form::FormError);
}

TEST_F(FormContract, MissingFormNamesTheFile) {
  try {
    form::Form("nothing.ui", {}, nullptr);
    FAIL() << "no error";
  } catch (const form::FormError& error) {
    EXPECT_NE(std::string(error.what()).find("nothing.ui"), std::string::npos);
  }
}

TEST_F(GameTest, MainWindowFormHasTheWholeInventory) {
  struct Object {
    const char* id;
    GType kind;
  };
  const Object inventory[] = {
      {"winGame", GTK_TYPE_WINDOW},
      {"headGame", GTK_TYPE_HEADER_BAR},
      {"btnNewGame", GTK_TYPE_BUTTON},
      {"menbtnGame", GTK_TYPE_MENU_BUTTON},
      {"menuNew", GTK_TYPE_MODEL_BUTTON},
      {"menuSettings", GTK_TYPE_MODEL_BUTTON},
      {"menuEditor", GTK_TYPE_MODEL_BUTTON},
      {"menuHelp", GTK_TYPE_MODEL_BUTTON},
      {"menuAbout", GTK_TYPE_MODEL_BUTTON},
      {"menuQuit", GTK_TYPE_MODEL_BUTTON},
      {"boxGame", GTK_TYPE_BOX},
      {"gridGameGrid", GTK_TYPE_GRID},
      {"boxGameControl", GTK_TYPE_BOX},
      {"btnPlayer", GTK_TYPE_BUTTON},
      {"lblTopPlayer", GTK_TYPE_LABEL},
      {"btnVocable", GTK_TYPE_BUTTON},
      {"lblVocable", GTK_TYPE_LABEL},
      {"btnTranslation", GTK_TYPE_BUTTON},
      {"lblTranslation", GTK_TYPE_LABEL},
      {"gridWinner", GTK_TYPE_GRID},
      {"btnTeamA", GTK_TYPE_BUTTON},
      {"btnTeamB", GTK_TYPE_BUTTON},
      {"btnNoTeam", GTK_TYPE_BUTTON},
      {"popDisk", GTK_TYPE_POPOVER},
      {"btnDiskTeamA", GTK_TYPE_BUTTON},
      {"btnDiskTeamB", GTK_TYPE_BUTTON},
      {"btnDiskDelete", GTK_TYPE_BUTTON},
  };
  const Object options_inventory[] = {
      {"popOptions", GTK_TYPE_POPOVER},
      {"noteOptions", GTK_TYPE_NOTEBOOK},
      {"boxTeamMode", GTK_TYPE_BOX},
      {"boxDuelMode", GTK_TYPE_BOX},
      {"boxClassicMode", GTK_TYPE_BOX},
      {"gridVocabularyList", GTK_TYPE_GRID},
      {"gridTeams", GTK_TYPE_GRID},
      {"lblListName", GTK_TYPE_LABEL},
      {"btnVocabularyNew", GTK_TYPE_BUTTON},
      {"btnVocabularyRecent", GTK_TYPE_MENU_BUTTON},
      {"boxUnits", GTK_TYPE_BOX},
      {"boxNoList", GTK_TYPE_BOX},
      {"lblNoList", GTK_TYPE_LABEL},
      {"btnNoListOpen", GTK_TYPE_BUTTON},
      {"btnNoListSamples", GTK_TYPE_BUTTON},
      {"btnNoListEditor", GTK_TYPE_BUTTON},
      {"btnNoListImport", GTK_TYPE_BUTTON},
      {"treeUnits", GTK_TYPE_TREE_VIEW},
      {"listUnits", GTK_TYPE_LIST_STORE},
      {"btnListSelectAll", GTK_TYPE_BUTTON},
      {"btnListDeselectAll", GTK_TYPE_BUTTON},
      {"btnListTop", GTK_TYPE_BUTTON},
      {"btnListUp", GTK_TYPE_BUTTON},
      {"btnListDown", GTK_TYPE_BUTTON},
      {"btnListBottom", GTK_TYPE_BUTTON},
      {"lblTeamA", GTK_TYPE_LABEL},
      {"lblTeamB", GTK_TYPE_LABEL},
      {"entTeamA", GTK_TYPE_ENTRY},
      {"entTeamB", GTK_TYPE_ENTRY},
      {"listTeamA", GTK_TYPE_LIST_STORE},
      {"listTeamB", GTK_TYPE_LIST_STORE},
      {"lblPlayerNo", GTK_TYPE_LABEL},
      {"cmbPlayerNo", GTK_TYPE_COMBO_BOX},
      {"btnOptionsApply", GTK_TYPE_BUTTON},
  };
  auto check = [](const form::Form& form, const auto& objects) {
    for (const Object& object : objects) {
      GObject* found = gtk_builder_get_object(form.builder->gobj(), object.id);
      ASSERT_NE(found, nullptr) << object.id;
      EXPECT_TRUE(g_type_is_a(G_OBJECT_TYPE(found), object.kind)) << object.id;
    }
  };
  check(*app->form, inventory);
  ASSERT_TRUE(app->load_options_form());
  check(*app->options_form, options_inventory);
  for (int i = 0; i < 7; ++i) {
    Gtk::Button* button = game::position_buttons[i];
    EXPECT_EQ(button->get_name(), "btnPosition" + std::to_string(i));
    EXPECT_EQ(app->gridGameGrid->child_property_left_attach(*button).get_value(), i);
  }
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(app->recent_entries[i]->get_name(), "menuRecent" + std::to_string(i + 1));
  // Identified widgets carry their identifier for assistive tools.
  EXPECT_STREQ(atk_object_get_accessible_id(app->btnNewGame->get_accessible()->gobj()),
               "btnNewGame");
}

TEST_F(GameTest, StartsInTheStateOfAFullReset) {
  EXPECT_TRUE(app->winGame->get_visible());
  EXPECT_TRUE(app->btnNewGame->get_visible());
  EXPECT_FALSE(app->boxGameControl->get_visible());
  for (Gtk::Button* button : game::position_buttons) EXPECT_FALSE(button->get_visible());
  EXPECT_EQ(app->btnPlayer->get_label(), "?");
  EXPECT_EQ(app->lblTranslation->get_text(), "");
  for (Gtk::Button* button : {app->btnTranslation, app->btnTeamA, app->btnTeamB, app->btnNoTeam})
    EXPECT_FALSE(button->get_sensitive());
  for (Gtk::Button* button : {app->btnTeamA, app->btnTeamB, app->btnNoTeam})
    EXPECT_EQ(button->get_label(), "");
  EXPECT_EQ(app->btnTranslation->get_label(), "Translation");
  // The options are built when they are first needed, to start faster.
  EXPECT_EQ(app->options_form, nullptr);
  ASSERT_TRUE(app->load_options_form());
  EXPECT_FALSE(app->btnListSelectAll->get_sensitive());
  EXPECT_EQ(app->noteOptions->get_current_page(), 0);
  EXPECT_EQ(app->gridTeams->get_parent(), app->boxTeamMode);
  EXPECT_EQ(app->get_windows().size(), 1u);
  EXPECT_EQ(Glib::get_application_name(), "Dravonel");
}

TEST_F(GameTest, BoardHas42DisksInBoardOrderOnGridRowsOneToSix) {
  ASSERT_EQ(game::disks.size(), 42u);
  for (std::size_t i = 0; i < game::disks.size(); ++i) {
    const game::Disk& disk = game::disks[i];
    EXPECT_EQ(static_cast<int>(i), (5 - disk.y) * 7 + disk.x);
    Gtk::Widget* button = Glib::wrap(disk.button);
    EXPECT_EQ(app->gridGameGrid->child_property_left_attach(*button).get_value(), disk.x);
    EXPECT_EQ(app->gridGameGrid->child_property_top_attach(*button).get_value(), 6 - disk.y);
    EXPECT_FALSE(button->get_sensitive());
    EXPECT_TRUE(button->get_style_context()->has_class("buttonDisk"));
    int width = 0, height = 0;
    button->get_size_request(width, height);
    EXPECT_EQ(width, 120);
    EXPECT_EQ(height, 120);
  }
}

TEST(HeaderBar, CloseButtonSideFromDecorationLayout) {
  struct Case {
    const char* layout;
    bool left;
  };
  for (const Case& c : {Case{"close,minimize,maximize:", true}, Case{"menu:minimize,maximize,close", false},
                        Case{"close", true}, Case{"", false}, Case{"icon:close", false},
                        Case{"appmenu,close:menu", true}})
    EXPECT_EQ(game::close_button_on_left(c.layout), c.left) << c.layout;
}

TEST_F(GameTest, HeaderBarFollowsTheCloseButton) {
  auto toolkit = Gtk::Settings::get_default();
  const Glib::ustring before = toolkit->property_gtk_decoration_layout();
  toolkit->property_gtk_decoration_layout() = "close,minimize,maximize:";
  game::setup_theme_and_headerbar(program());
  EXPECT_EQ(app->headGame->child_property_pack_type(*app->menbtnGame).get_value(), Gtk::PACK_START);
  EXPECT_EQ(app->headGame->child_property_pack_type(*app->btnNewGame).get_value(), Gtk::PACK_END);
  toolkit->property_gtk_decoration_layout() = before;
}

TEST_F(GameTest, HeaderBarKeepsTheFormPlacementWithCloseOnTheRight) {
  EXPECT_EQ(app->headGame->child_property_pack_type(*app->menbtnGame).get_value(), Gtk::PACK_END);
  EXPECT_EQ(app->headGame->child_property_pack_type(*app->btnNewGame).get_value(), Gtk::PACK_START);
}

class GameWithControlsMoved : public GameTest {
  void prepare_home() override {
    write_text(config_dir() / "config.ini",
               "[General]\ndark_theme = True\nposition_control = 1\nposition_arrows = 1\n"
               "[Vocabulary]\n");
  }
};

TEST_F(GameWithControlsMoved, ControlsStartWhereTheSettingsPutThem) {
  EXPECT_EQ(app->boxGame->child_property_pack_type(*app->boxGameControl).get_value(), Gtk::PACK_END);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(app->gridGameGrid->child_property_top_attach(*game::position_buttons[i]).get_value(), 7);
    EXPECT_EQ(app->gridGameGrid->child_property_left_attach(*game::position_buttons[i]).get_value(), i);
  }
  EXPECT_TRUE(Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme().get_value());
  Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme() = false;
}

TEST_F(GameTest, ControlsStayAsTheFormHasThemByDefault) {
  EXPECT_EQ(app->boxGame->child_property_pack_type(*app->boxGameControl).get_value(), Gtk::PACK_START);
  for (Gtk::Button* button : game::position_buttons)
    EXPECT_EQ(app->gridGameGrid->child_property_top_attach(*button).get_value(), 0);
}

TEST_F(GameTest, OptionsPagesShareOneHeight) {
  ASSERT_TRUE(app->load_options_form());
  int width = 0, duel = 0, classic = 0;
  app->boxDuelMode->get_size_request(width, duel);
  app->boxClassicMode->get_size_request(width, classic);
  EXPECT_GT(duel, 0);
  EXPECT_EQ(duel, classic);
}

// A game runs exactly while the new-game button is hidden.
void pretend_game_runs(game::Game& app) { app.btnNewGame->hide(); }

TEST_F(GameTest, ClosingWithoutAGameClosesWithoutAQuestion) {
  game::team_names = {"Owls"};
  EXPECT_FALSE(app->on_winGame_delete_event(GTK_WIDGET(app->winGame->gobj()), nullptr));
}

TEST_F(GameTest, ClosingDuringAGameAsksAndBackKeepsTheWindow) {
  pretend_game_runs(program());
  DialogAnswer back(Gtk::RESPONSE_NO);
  EXPECT_TRUE(app->on_winGame_delete_event(GTK_WIDGET(app->winGame->gobj()), nullptr));
  EXPECT_EQ(back.text(), "Do you want to quit the application?");
  EXPECT_EQ(back.message_type(), Gtk::MESSAGE_QUESTION);
  EXPECT_FALSE(app->btnNewGame->get_visible());

  DialogAnswer escape(Gtk::RESPONSE_DELETE_EVENT);
  EXPECT_TRUE(app->on_winGame_delete_event(GTK_WIDGET(app->winGame->gobj()), nullptr));
  EXPECT_TRUE(escape.answered());

  DialogAnswer quit(Gtk::RESPONSE_YES);
  EXPECT_FALSE(app->on_winGame_delete_event(GTK_WIDGET(app->winGame->gobj()), nullptr));
}

TEST_F(GameTest, DestroyingTheWindowWritesNamesAndLists) {
  game::team_names = {"Zebra", "apple", "Äpfel"};
  run_with([this] { app->on_winGame_destroy(GTK_WIDGET(app->winGame->gobj())); });
  EXPECT_EQ(read_text(settings::TEAMS_FILE), "Zebra\napple\nÄpfel\n");
  EXPECT_TRUE(fs::exists(settings::VOC_LISTS_FILE));
}

// The main window's wrapper keeps it alive after the program object is gone;
// an event that the display sends late must find no handler of it.
TEST_F(GameTest, LateEventsOfTheMainWindowOutliveNoHandler) {
  run_with([] {});
  Gtk::Window* window = app->winGame;
  window->hide();  // which lets the application go
  app.reset();
  GdkEvent* event = gdk_event_new(GDK_WINDOW_STATE);
  event->window_state.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(GTK_WIDGET(window->gobj()))));
  event->window_state.changed_mask = GDK_WINDOW_STATE_FULLSCREEN;
  event->window_state.new_window_state = GDK_WINDOW_STATE_FULLSCREEN;
  gtk_widget_event(GTK_WIDGET(window->gobj()), event);
  gdk_event_free(event);
  form::close(*window);
}

TEST_F(GameTest, ClosingTheWindowEndsTheProgramAndWritesBothFiles) {
  game::team_names = {"Owls"};
  run_with([this] {
    app->winGame->close();  // as the title bar's close button does
    testing_support::pump_until([] { return fs::exists(settings::TEAMS_FILE); });
  });
  EXPECT_EQ(read_text(settings::TEAMS_FILE), "Owls\n");
  EXPECT_TRUE(fs::exists(settings::VOC_LISTS_FILE));
}

TEST_F(GameTest, QuitFromTheMenuAsksDuringAGame) {
  game::team_names = {"Owls", "Bats"};
  pretend_game_runs(program());
  {
    DialogAnswer back(Gtk::RESPONSE_NO);
    app->on_menuQuit_clicked(nullptr);
    EXPECT_TRUE(back.answered());
    EXPECT_FALSE(fs::exists(settings::TEAMS_FILE));
  }
  DialogAnswer quit(Gtk::RESPONSE_YES);
  run_with([this] { app->on_menuQuit_clicked(nullptr); });
  EXPECT_EQ(quit.text(), "Do you want to quit the application?");
  EXPECT_EQ(read_text(settings::TEAMS_FILE), "Bats\nOwls\n");
  EXPECT_TRUE(app->winGame->get_visible());  // this path leaves the window alone
}

TEST_F(GameTest, QuitFromTheMenuWithoutAGameAsksNothing) {
  run_with([this] { app->on_menuQuit_clicked(nullptr); });
  EXPECT_TRUE(fs::exists(settings::TEAMS_FILE));
  EXPECT_TRUE(fs::exists(settings::VOC_LISTS_FILE));
}

TEST_F(GameTest, NewGameFromTheMenuAsksDuringAGame) {
  pretend_game_runs(program());
  {
    DialogAnswer back(Gtk::RESPONSE_NO);
    app->on_menuNew_clicked(nullptr);
    EXPECT_EQ(back.text(), "Do you want to abort the current game?");
    EXPECT_FALSE(app->btnNewGame->get_visible());
    EXPECT_TRUE(app->popOptions == nullptr || !app->popOptions->get_visible());
  }
  DialogAnswer abort(Gtk::RESPONSE_YES);
  app->on_menuNew_clicked(nullptr);
  EXPECT_TRUE(abort.answered());
  EXPECT_TRUE(app->btnNewGame->get_visible());
  EXPECT_TRUE(app->popOptions->get_visible());
}

TEST_F(GameTest, NewGameFromTheMenuWithoutAGameOpensTheOptions) {
  app->on_menuNew_clicked(nullptr);
  EXPECT_TRUE(app->popOptions->get_visible());
}

TEST_F(GameTest, QuestionsMarkTheAffirmativeButtonDestructive) {
  pretend_game_runs(program());
  bool destructive = false;
  guint source = g_timeout_add(20, [](gpointer found) -> gboolean {
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* item = toplevels; item; item = item->next) {
      if (!GTK_IS_DIALOG(item->data) || !gtk_widget_get_visible(GTK_WIDGET(item->data))) continue;
      GtkWidget* quit = gtk_dialog_get_widget_for_response(GTK_DIALOG(item->data), GTK_RESPONSE_YES);
      GtkWidget* back = gtk_dialog_get_widget_for_response(GTK_DIALOG(item->data), GTK_RESPONSE_NO);
      *static_cast<bool*>(found) =
          gtk_style_context_has_class(gtk_widget_get_style_context(quit), "destructive-action") &&
          std::string(gtk_button_get_label(GTK_BUTTON(quit))) == "Quit" &&
          std::string(gtk_button_get_label(GTK_BUTTON(back))) == "Back";
      gtk_dialog_response(GTK_DIALOG(item->data), GTK_RESPONSE_NO);
      g_list_free(toplevels);
      return G_SOURCE_REMOVE;
    }
    g_list_free(toplevels);
    return G_SOURCE_CONTINUE;
  }, &destructive);
  app->on_winGame_delete_event(GTK_WIDGET(app->winGame->gobj()), nullptr);
  EXPECT_TRUE(destructive);
  (void)source;
}

}  // namespace
