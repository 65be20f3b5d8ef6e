#include "game/app.hpp"

#include "form/screen.hpp"
#include "game/answer_view.hpp"
#include "game/board.hpp"
#include "game/drops.hpp"
#include "game/fit.hpp"
#include "game/names.hpp"
#include "game/options.hpp"
#include "game/state.hpp"
#include "settings/config.hpp"
#include "settings/paths.hpp"
#include "settings/style.hpp"
#include "settings/window.hpp"

namespace game {

const std::vector<form::Handler> Game::handlers = {
    FORM_HANDLER(Game, on_winGame_delete_event),
    FORM_HANDLER(Game, on_winGame_destroy),
    FORM_HANDLER(Game, on_btnNewGame_clicked),
    FORM_HANDLER(Game, on_menuNew_clicked),
    FORM_HANDLER(Game, on_menuQuit_clicked),
    FORM_HANDLER(Game, on_menuEditor_clicked),
    FORM_HANDLER(Game, on_btnPosition_clicked),
    FORM_HANDLER(Game, on_btnPlayer_clicked),
    FORM_HANDLER(Game, on_btnVocable_clicked),
    FORM_HANDLER(Game, on_btnTranslation_clicked),
    FORM_HANDLER(Game, on_btnTeamA_clicked),
    FORM_HANDLER(Game, on_btnTeamB_clicked),
    FORM_HANDLER(Game, on_btnNoTeam_clicked),
    FORM_HANDLER(Game, on_btnDiskTeamA_clicked),
    FORM_HANDLER(Game, on_btnDiskTeamB_clicked),
    FORM_HANDLER(Game, on_btnDiskDelete_clicked),
    FORM_HANDLER(Game, on_noteOptions_switch_page),
    FORM_HANDLER(Game, on_btnVocabularyNew_clicked),
    FORM_HANDLER(Game, on_menuRecent_clicked),
    FORM_HANDLER(Game, on_btnNoListSamples_clicked),
    FORM_HANDLER(Game, on_btnNoListEditor_clicked),
    FORM_HANDLER(Game, on_btnNoListImport_clicked),
    FORM_HANDLER(Game, on_btnListSelectAll_clicked),
    FORM_HANDLER(Game, on_btnListDeselectAll_clicked),
    FORM_HANDLER(Game, on_btnListTop_clicked),
    FORM_HANDLER(Game, on_btnListUp_clicked),
    FORM_HANDLER(Game, on_btnListDown_clicked),
    FORM_HANDLER(Game, on_btnListBottom_clicked),
    FORM_HANDLER(Game, on_treeUnits_row_activated),
    FORM_HANDLER(Game, on_entTeam_icon_press),
    FORM_HANDLER(Game, on_btnOptionsApply_clicked),
    FORM_HANDLER(Game, on_menuFullscreen_clicked),
    FORM_HANDLER(Game, on_menuSettings_clicked),
    FORM_HANDLER(Game, on_menuAbout_clicked),
    FORM_HANDLER(Game, on_menuHelp_clicked),
    FORM_HANDLER(Game, on_menuShortcuts_clicked),
    FORM_HANDLER(Game, on_menuAnswerView_clicked),
    FORM_HANDLER(Game, on_menuResetScore_clicked),
    FORM_HANDLER(Game, on_winGame_key_press_event),
    FORM_HANDLER(Game, on_winGame_window_state_event),
    FORM_HANDLER(Game, on_winGame_configure_event),
};

Game::Game() : Gtk::Application(settings::APP_ID) {
  // GLib warns when the application name is set a second time, so it is set only when it differs.
  if (Glib::get_application_name() != "Dravonel") Glib::set_application_name("Dravonel");
  Glib::set_prgname(settings::APP_ID);
}

Game::~Game() = default;

Glib::RefPtr<Game> Game::create() {
  Glib::RefPtr<Game> app(new Game());
  // Registering emits the start-up in the first instance only, so a second
  // start never builds a window of its own before it hands over.
  app->register_application();
  // on_startup runs inside the registration above, so its failure is already known here and the
  // caller gets an exception instead of a half-built application.
  if (app->startup_error_) throw form::FormError(*app->startup_error_);
  return app;
}

void Game::on_startup() {
  // The base class comes first: it initialises the toolkit, which the window needs.
  Gtk::Application::on_startup();
  try {
    load_main_window();
    do_startup();
  } catch (const std::exception& error) {
    // Kept as text, since an exception should not pass through the toolkit's signal emission.
    startup_error_ = error.what();
  }
}

// After a failed start winGame may still be null, so activation does nothing.
void Game::on_activate() {
  if (!startup_error_) do_activate();
}

void Game::load_main_window() {
  // The theme and the stylesheet come first: the form shows the window as it
  // is built, so its first frame is drawn in the final look, without a
  // second pass over every widget.
  settings::apply_dark_theme(settings::dark_theme);
  const double start_scale = settings::get_start_scale_factor();
  settings::load_css_provider(start_scale);
  form::keep_secondary_windows_on_screen();
  form = std::make_unique<form::Form>("game.ui", handlers, this);
  const form::Form& f = *form;
  FORM_EXPOSE(f, winGame);
  FORM_EXPOSE(f, headGame);
  FORM_EXPOSE(f, btnNewGame);
  FORM_EXPOSE(f, menbtnGame);
  FORM_EXPOSE(f, boxGame);
  FORM_EXPOSE(f, gridGameGrid);
  FORM_EXPOSE(f, boxGameControl);
  FORM_EXPOSE(f, boxScore);
  FORM_EXPOSE(f, lblScoreTeamA);
  FORM_EXPOSE(f, lblScore);
  FORM_EXPOSE(f, lblScoreTeamB);
  FORM_EXPOSE(f, lblScoreDraws);
  FORM_EXPOSE(f, btnPlayer);
  FORM_EXPOSE(f, lblTopPlayer);
  FORM_EXPOSE(f, btnVocable);
  FORM_EXPOSE(f, lblVocable);
  FORM_EXPOSE(f, btnTranslation);
  FORM_EXPOSE(f, lblTranslation);
  FORM_EXPOSE(f, gridWinner);
  FORM_EXPOSE(f, btnTeamA);
  FORM_EXPOSE(f, btnTeamB);
  FORM_EXPOSE(f, btnNoTeam);
  FORM_EXPOSE(f, popDisk);
  // The board reads from the left in every language, as keys 1 to 7 do:
  // column 1 and its drop button stay leftmost in a right-to-left window.
  gridGameGrid->set_direction(Gtk::TEXT_DIR_LTR);
  ground.emplace(*winGame);
  ground->cast_shadow(*gridGameGrid);
  ground->cast_shadow(*boxGameControl);
  ground->paint_box(*gridGameGrid);
  ground->paint_box(*boxGameControl);
  for (int column = 0; column < 7; ++column)
    position_buttons[column] = f.get<Gtk::Button>(("btnPosition" + std::to_string(column)).c_str());
  // A window that opened on a monitor of another scale takes its sizes.
  if (const double scale = settings::get_scale_factor(*winGame); scale != start_scale)
    settings::load_css_provider(scale);
}

void Game::do_startup() {
  share_widgets_with_settings(*this);
  setup_theme_and_headerbar(*this);
  setup_control_layout(*this);
  build_disks(*this);
  describe_quiz_controls(*this);
  vocable_size.emplace(*lblVocable, WORD_ROOM_EM);
  translation_size.emplace(*lblTranslation, WORD_ROOM_EM);
  place_window(*this);
  // Shown once whole: a window on screen would lay itself out and redraw
  // for each of the 42 disks as they come.
  winGame->show();
  get_team_names();
  get_voc_lists();
}

// Activation can come more than once, as when the program is started again: the same window is
// then presented, and an answer view already open is presented rather than doubled.
void Game::do_activate() {
  add_window(*winGame);
  Gtk::Window::set_default_icon_name(settings::APP_ID);
  winGame->present();
  AnswerView::reopen_if_remembered(*this);
}

// Copies plain pointers that own nothing: they are valid only as long as the main window's form
// is.
void share_widgets_with_settings(Game& app) {
  game::boxGame = app.boxGame;
  game::boxGameControl = app.boxGameControl;
  game::gridGameGrid = app.gridGameGrid;
  game::position_buttons = app.position_buttons;
  game::winGame = app.winGame;
}

// The layout lists the left side's buttons, a colon, then the right side's. "close,minimize:menu"
// gives true, "menu:close" gives false, and a text without a colon counts as left as a whole.
bool close_button_on_left(const std::string& decoration_layout) {
  const std::string left = decoration_layout.substr(0, decoration_layout.find(':'));
  return left.find("close") != std::string::npos;
}

void setup_theme_and_headerbar(Game& app) {
  auto toolkit = Gtk::Settings::get_default();
  // Every setting of the property restyles the whole window, even to the
  // value it has: set it only when it changes.
  if (toolkit->property_gtk_application_prefer_dark_theme() != settings::dark_theme)
    toolkit->property_gtk_application_prefer_dark_theme() = settings::dark_theme;
  const Glib::ustring layout = toolkit->property_gtk_decoration_layout();
  // With the close button on the left, the menu button is packed from the start and the new game
  // button from the end; otherwise both stay as the form places them.
  if (close_button_on_left(layout)) {
    app.headGame->child_property_pack_type(*app.menbtnGame) = Gtk::PACK_START;
    app.headGame->child_property_pack_type(*app.btnNewGame) = Gtk::PACK_END;
  }
}

void setup_control_layout(Game& app) {
  // A value of 1 moves the control box to the end of its box; any other value keeps the form's
  // order.
  if (settings::position_control == 1)
    app.boxGame->child_property_pack_type(*app.boxGameControl) = Gtk::PACK_END;
  if (settings::position_arrows == 1) {
    for (int column = 0; column < 7; ++column) {
      Gtk::Button* button = position_buttons[column];
      // A widget can have only one parent, so it leaves the grid before it is attached again. The
      // form's builder still holds the button, so it survives in between. Row 7 lies below rows 0
      // to 6.
      app.gridGameGrid->remove(*button);
      app.gridGameGrid->attach(*button, column, 7, 1, 1);
    }
  }
}

void open_popover(Gtk::Popover& popover) {
  // gtk_check_version answers null when the running library is at least this version. The animated
  // popup exists from 3.22 on; older libraries show the popover directly.
  if (gtk_check_version(3, 22, 0) == nullptr)
    popover.popup();
  else
    popover.show_all();
}

void close_popover(Gtk::Popover& popover) {
  if (gtk_check_version(3, 22, 0) == nullptr)
    popover.popdown();
  else
    popover.hide();
}

// Takes untranslated texts, which callers mark with N_, and translates them here. Only the
// affirmative button answers true: "Back", Escape and closing the dialog all count as no.
bool Game::ask(const char* message, const char* affirmative) {
  Gtk::MessageDialog dialog(*winGame, _(message), false, Gtk::MESSAGE_QUESTION, Gtk::BUTTONS_NONE,
                            true);
  dialog.add_button(_("Back"), Gtk::RESPONSE_NO);
  Gtk::Button* yes = dialog.add_button(_(affirmative), Gtk::RESPONSE_YES);
  yes->get_style_context()->add_class("destructive-action");
  return dialog.run() == Gtk::RESPONSE_YES;
}

// Asks nothing, unlike the menu entry: the button is visible only when there is no running game to
// lose.
void Game::on_btnNewGame_clicked(GtkButton*) {
  reset_game(*this, true);
  show_game_options(*this);
}

void Game::on_menuNew_clicked(GtkButton*) {
  // A visible new game button means no game is running, so the question is skipped. During a game
  // it is asked, and "Back" leaves everything as it was.
  if (btnNewGame->get_visible() || ask(N_("Do you want to abort the current game?"), N_("Abort"))) {
    reset_game(*this, true);
    show_game_options(*this);
  }
}

// Answers true to keep the window open. The editor is asked first, and its refusal settles the
// matter before the game's own question appears.
bool Game::on_winGame_delete_event(GtkWidget* window, GdkEvent* event) {
  if (!editor_lets_program_end()) return true;
  // With no game running this is false without a question; during a game it is true when the user
  // goes back.
  const bool keep =
      !btnNewGame->get_visible() && !ask(N_("Do you want to quit the application?"), N_("Quit"));
  // gtkmm keeps the window of a wrapped form alive and only hides it, so its
  // destroy signal never comes: the closing window ends the program here. The
  // menu's quit entry asks without an event and does its own ending.
  if (!keep && event != nullptr) on_winGame_destroy(window);
  return keep;
}

void Game::on_winGame_destroy(GtkWidget*) { save_and_quit(); }

void Game::on_menuQuit_clicked(GtkButton*) {
  // The null event tells the handler only to ask. With a real event it would end the program
  // itself, and save_and_quit would run twice.
  if (!on_winGame_delete_event(GTK_WIDGET(winGame->gobj()), nullptr)) save_and_quit();
}

// The countdown is stopped before anything is taken down. The answer view is closed here while the
// main window it watches still exists, and this also records it as open for the next start. Names
// and lists are saved before quit, which comes last because it ends the main loop.
void Game::save_and_quit() {
  countdown.stop();
  settings::close_open_settings();
  AnswerView::close_for_program_end();
  save_team_names();
  save_voc_lists();
  quit();
}

}  // namespace game
