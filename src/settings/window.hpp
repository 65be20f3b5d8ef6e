// The settings window: changes the nine values and the remembered team names
// while the program runs. Every change applies at once; closing the window
// writes config.ini and teams.txt.
#pragma once

#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "form/form.hpp"

namespace settings {

class Settings {
 public:
  // Opens a new settings window over the main window, or presents the one
  // already open. The window owns its controller: closing the window saves
  // and destroys both. Answers nothing when the form cannot be loaded.
  static Settings* open(Gtk::Window& transient_window);

  // The controller of the settings window on screen, if one is open.
  static Settings* find_open();

  std::unique_ptr<form::Form> form;
  Gtk::Window* winSettings = nullptr;
  Gtk::Switch* swtDarkTheme = nullptr;
  Gtk::Switch* swtLargerFont = nullptr;
  Gtk::RadioButton* btnGameControlLeft = nullptr;
  Gtk::RadioButton* btnGameControlRight = nullptr;
  Gtk::RadioButton* btnArrowTop = nullptr;
  Gtk::RadioButton* btnArrowBottom = nullptr;
  Gtk::Switch* swtSound = nullptr;
  Gtk::SpinButton* spnbtnTimerLength = nullptr;
  Gtk::RadioButton* btnSelectionSource = nullptr;
  Gtk::RadioButton* btnSelectionTarget = nullptr;
  Gtk::RadioButton* btnSelectionBoth = nullptr;
  Gtk::FileChooserButton* filbtnVocabularyFolder = nullptr;
  Gtk::Button* btnVocabularyFolderClear = nullptr;
  Gtk::FileChooserButton* filbtnVocabularyFile = nullptr;
  Gtk::Button* btnVocabularyFileClear = nullptr;
  Gtk::Grid* gridSettingsTeams = nullptr;
  Gtk::TreeView* treeTeams = nullptr;
  Gtk::ListStore* listTeams = nullptr;
  Gtk::TreeViewColumn* treecolTeamName = nullptr;
  Gtk::CellRendererText* cellTeamName = nullptr;
  Gtk::TreeViewColumn* treecolTeamRemove = nullptr;

  // Handlers named in settings.ui.
  void on_winSettings_show(GtkWidget* window);
  bool on_winSettings_delete_event(GtkWidget* window, GdkEvent* event);
  void on_swtDarkTheme_activated(GtkSwitch* control, GParamSpec* property);
  void on_swtLargerFont_activated(GtkSwitch* control, GParamSpec* property);
  void on_btnGameControl_toggled(GtkToggleButton* button);
  void on_btnArrow_toggled(GtkToggleButton* button);
  void on_swtSound_activated(GtkSwitch* control, GParamSpec* property);
  void on_spnbtnTimerLength_value_changed(GtkSpinButton* button);
  void on_btnSelection_toggled(GtkToggleButton* button);
  void on_filbtnVocabularyFolder_file_set(GtkFileChooserButton* button);
  void on_btnVocabularyFolderClear_clicked(GtkButton* button);
  void on_filbtnVocabularyFile_file_set(GtkFileChooserButton* button);
  void on_btnVocabularyFileClear_clicked(GtkButton* button);
  void on_treeTeams_row_activated(GtkTreeView* tree, GtkTreePath* path, GtkTreeViewColumn* column);
  void on_cellTeamName_editing_started(GtkCellRenderer* cell, GtkCellEditable* editable,
                                       const gchar* path);
  void on_cellTeamName_edited(GtkCellRendererText* cell, const gchar* path, const gchar* text);

  static const std::vector<form::Handler> handlers;

 private:
  explicit Settings(Gtk::Window& transient_window);
  void fill_team_names();
};

void add_keyboard_accelerators(Settings& controller);

// Adds the filters of the vocabulary list dialogs, CSV and then Text.
void set_filter_for_file_button(Gtk::FileChooser& filebutton);

// Saves and closes the settings window still open, as its close button does:
// changes made in it are kept when the program ends.
void close_open_settings();

// The changes the window makes, each on the values and the running main
// window; tests call them directly.
void apply_dark_theme(bool dark);
// Answers false, with an error dialog over `parent`, when the stylesheet
// cannot be loaded again; the value and the look then stay as they were.
bool apply_larger_font(bool larger, Gtk::Window* parent);
void apply_control_position(int position);
void apply_arrow_position(int position);
// The folder or list chosen in a file chooser (file system encoding), kept
// as UTF-8. A path that config.ini could not give back as it is (a line
// break or a blank at either end) is refused: answers false, nothing changes.
bool choose_default_folder(const std::string& filename);
bool choose_default_file(const std::string& filename);

// Rename or forget the first remembered name equal to `name`; answer false,
// changing nothing, when no such name is remembered.
bool rename_team_name(const std::string& name, const std::string& new_name);
bool remove_team_name(const std::string& name);

// Longest team name the window lets a user type.
inline constexpr int TEAM_NAME_LIMIT = 20;

}  // namespace settings
