// The application object: owns the main window form and all its handlers.
#pragma once

#include <gtkmm.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "form/form.hpp"
#include "game/holes.hpp"
#include "game/missed.hpp"
#include "game/round.hpp"
#include "game/score.hpp"
#include "game/word_size.hpp"
#include "settings/ground.hpp"

namespace game {

class Game : public Gtk::Application {
 public:
  // Registers the program on the session bus. The first instance loads the
  // main window here; a later instance only hands over when it runs.
  static Glib::RefPtr<Game> create();
  ~Game() override;

  std::unique_ptr<form::Form> form;
  // The game options' form, loaded when they are first shown: the window
  // comes up faster without them.
  std::unique_ptr<form::Form> options_form;
  // Loads the options' form on first use; false, after telling the user, when
  // it cannot be loaded.
  bool load_options_form();
  // The keyboard shortcuts window's form, loaded when first asked for.
  std::unique_ptr<form::Form> shortcuts_form;

  // Main window and header bar.
  Gtk::Window* winGame = nullptr;
  Gtk::HeaderBar* headGame = nullptr;
  Gtk::Button* btnNewGame = nullptr;
  Gtk::MenuButton* menbtnGame = nullptr;

  // Board.
  Gtk::Box* boxGame = nullptr;
  Gtk::Grid* gridGameGrid = nullptr;
  std::array<Gtk::Button*, 7> position_buttons{};
  Holes holes;

  // Game control box.
  Gtk::Box* boxGameControl = nullptr;
  Gtk::Box* boxScore = nullptr;
  Gtk::Label* lblScoreTeamA = nullptr;
  Gtk::Label* lblScore = nullptr;
  Gtk::Label* lblScoreTeamB = nullptr;
  Gtk::Label* lblScoreDraws = nullptr;
  Gtk::Button* btnPlayer = nullptr;
  Gtk::Label* lblTopPlayer = nullptr;
  Gtk::Button* btnVocable = nullptr;
  Gtk::Label* lblVocable = nullptr;
  Gtk::Button* btnTranslation = nullptr;
  Gtk::Label* lblTranslation = nullptr;
  Gtk::Grid* gridWinner = nullptr;
  Gtk::Button* btnTeamA = nullptr;
  Gtk::Button* btnTeamB = nullptr;
  Gtk::Button* btnNoTeam = nullptr;

  // Disk popover.
  Gtk::Popover* popDisk = nullptr;

  // Options popover.
  Gtk::Popover* popOptions = nullptr;
  Gtk::Notebook* noteOptions = nullptr;
  Gtk::Box* boxTeamMode = nullptr;
  Gtk::Box* boxDuelMode = nullptr;
  Gtk::Box* boxClassicMode = nullptr;
  Gtk::Grid* gridVocabularyList = nullptr;
  Gtk::Grid* gridTeams = nullptr;
  Gtk::Label* lblListName = nullptr;
  Gtk::Box* boxUnits = nullptr;
  Gtk::Box* boxNoList = nullptr;
  Gtk::Button* btnNoListSamples = nullptr;
  Gtk::MenuButton* btnVocabularyRecent = nullptr;
  std::array<Gtk::ModelButton*, 4> recent_entries{};  // menuRecent1 ... menuRecent4
  Gtk::TreeView* treeUnits = nullptr;
  Gtk::ListStore* listUnits = nullptr;
  Gtk::Button* btnListSelectAll = nullptr;
  Gtk::Button* btnListDeselectAll = nullptr;
  Gtk::Button* btnListTop = nullptr;
  Gtk::Button* btnListUp = nullptr;
  Gtk::Button* btnListDown = nullptr;
  Gtk::Button* btnListBottom = nullptr;
  Gtk::Label* lblTeamA = nullptr;
  Gtk::Label* lblTeamB = nullptr;
  Gtk::Entry* entTeamA = nullptr;
  Gtk::Entry* entTeamB = nullptr;
  Gtk::ListStore* listTeamA = nullptr;
  Gtk::ListStore* listTeamB = nullptr;
  Gtk::Label* lblPlayerNo = nullptr;
  Gtk::ComboBox* cmbPlayerNo = nullptr;

  // Handlers named in game.ui.
  bool on_winGame_delete_event(GtkWidget* window, GdkEvent* event);
  void on_winGame_destroy(GtkWidget* window);
  void on_btnNewGame_clicked(GtkButton* button);
  void on_menuNew_clicked(GtkButton* entry);
  void on_menuQuit_clicked(GtkButton* entry);
  void on_menuEditor_clicked(GtkButton* entry);
  void on_btnPosition_clicked(GtkButton* button);
  void on_btnPlayer_clicked(GtkButton* button);
  void on_btnVocable_clicked(GtkButton* button);
  void on_btnTranslation_clicked(GtkButton* button);
  void on_btnTeamA_clicked(GtkButton* button);
  void on_btnTeamB_clicked(GtkButton* button);
  void on_btnNoTeam_clicked(GtkButton* button);
  void on_btnDiskTeamA_clicked(GtkButton* button);
  void on_btnDiskTeamB_clicked(GtkButton* button);
  void on_btnDiskDelete_clicked(GtkButton* button);
  void on_noteOptions_switch_page(GtkNotebook* notebook, GtkWidget* page, guint index);
  void on_btnVocabularyNew_clicked(GtkButton* button);
  void on_menuRecent_clicked(GtkButton* entry);
  void on_btnNoListSamples_clicked(GtkButton* button);
  void on_btnNoListEditor_clicked(GtkButton* button);
  void on_btnNoListImport_clicked(GtkButton* button);
  void on_btnListSelectAll_clicked(GtkButton* button);
  void on_btnListDeselectAll_clicked(GtkButton* button);
  void on_btnListTop_clicked(GtkButton* button);
  void on_btnListUp_clicked(GtkButton* button);
  void on_btnListDown_clicked(GtkButton* button);
  void on_btnListBottom_clicked(GtkButton* button);
  void on_treeUnits_row_activated(GtkTreeView* tree, GtkTreePath* path, GtkTreeViewColumn* column);
  void on_entTeam_icon_press(GtkEntry* entry, GtkEntryIconPosition position, GdkEvent* event);
  void on_btnOptionsApply_clicked(GtkButton* button);
  void on_menuFullscreen_clicked(GtkButton* entry);
  void on_menuSettings_clicked(GtkButton* entry);
  void on_menuAbout_clicked(GtkButton* entry);
  void on_menuHelp_clicked(GtkButton* entry);
  void on_menuShortcuts_clicked(GtkButton* entry);
  void on_menuAnswerView_clicked(GtkButton* entry);
  void on_menuResetScore_clicked(GtkButton* entry);
  bool on_winGame_key_press_event(GtkWidget* window, GdkEventKey* event);
  bool on_winGame_window_state_event(GtkWidget* window, GdkEventWindowState* event);
  bool on_winGame_configure_event(GtkWidget* window, GdkEventConfigure* event);

  // Connected by the board builder, not by the form.
  void on_btnDisk_clicked(GtkButton* button);

  // The window covers its monitor, as the window manager last reported.
  bool full_screen = false;

  // The monitor whose work area the board was last fitted to.
  GdkMonitor* fitted_monitor = nullptr;

  static const std::vector<form::Handler> handlers;

  // The quiz round's countdown and its source of chance; tests replace the
  // ticker and the random source.
  Countdown countdown;
  RandomIndex random = system_random();

  // The vocable and the translation, as large as their room allows.
  std::optional<WordLabel> vocable_size;
  std::optional<WordLabel> translation_size;

  // Wins and draws of the games of this run between the same two names.
  MatchScore score;

  // The pairs of this game that nobody answered, for the review at its end.
  MissedPairs missed;

  // The light and the disks of the main window's ground.
  std::optional<settings::Ground> ground;

 protected:
  Game();
  void on_startup() override;
  void on_activate() override;

 private:
  void load_main_window();
  void do_startup();
  void do_activate();
  // Asks a question over the main window; true for the affirmative answer.
  bool ask(const char* message, const char* affirmative);
  void save_and_quit();

  std::optional<std::string> startup_error_;
};

// One second of the countdown: answers true while it goes on. At zero it
// shows a vocable drawn from the game's units.
bool select_vocable(Game& app);
// Names the player and vocable buttons for screen readers after the round's
// state, which their labels alone do not tell.
void describe_quiz_controls(Game& app);

// Lets an open vocabulary editor ask about its unsaved changes before the
// program ends: true when the program may end.
bool editor_lets_program_end();

void share_widgets_with_settings(Game& app);
void setup_theme_and_headerbar(Game& app);
void setup_control_layout(Game& app);

// The side of the title bar that holds the window's close button: true when
// the decoration layout names "close" before its colon.
bool close_button_on_left(const std::string& decoration_layout);

void toggle_full_screen(Game& app);

// Asks the desktop to show the manual in the user's browser.
void open_manual(Gtk::Window& parent);

// True while a window that stands over `window` shows, such as a dialog.
bool dialog_open(Gtk::Window& window);

// Popovers animate on GTK 3.22 and newer and are plainly shown before it.
void open_popover(Gtk::Popover& popover);
void close_popover(Gtk::Popover& popover);

}  // namespace game
