#include "settings/window.hpp"

#include <algorithm>

#include "game/names.hpp"
#include "game/state.hpp"
#include "settings/config.hpp"
#include "settings/language.hpp"
#include "settings/text.hpp"

namespace settings {

// The constructor hands this table to the form together with settings.ui, so a new handler needs
// an entry here besides its declaration.
const std::vector<form::Handler> Settings::handlers = {
    FORM_HANDLER(Settings, on_winSettings_show),
    FORM_HANDLER(Settings, on_winSettings_delete_event),
    FORM_HANDLER(Settings, on_swtDarkTheme_activated),
    FORM_HANDLER(Settings, on_swtLargerFont_activated),
    FORM_HANDLER(Settings, on_btnGameControl_toggled),
    FORM_HANDLER(Settings, on_btnArrow_toggled),
    FORM_HANDLER(Settings, on_swtSound_activated),
    FORM_HANDLER(Settings, on_spnbtnTimerLength_value_changed),
    FORM_HANDLER(Settings, on_btnSelection_toggled),
    FORM_HANDLER(Settings, on_filbtnVocabularyFolder_file_set),
    FORM_HANDLER(Settings, on_btnVocabularyFolderClear_clicked),
    FORM_HANDLER(Settings, on_filbtnVocabularyFile_file_set),
    FORM_HANDLER(Settings, on_btnVocabularyFileClear_clicked),
    FORM_HANDLER(Settings, on_treeTeams_row_activated),
    FORM_HANDLER(Settings, on_cellTeamName_editing_started),
    FORM_HANDLER(Settings, on_cellTeamName_edited),
};

Settings* Settings::open(Gtk::Window& transient_window) {
  // One window at a time: two would each save their own view on closing.
  if (Settings* shown = find_open()) {
    shown->winSettings->present();
    return shown;
  }
  try {
    // Not leaked: the window it is tied to owns the controller. If the constructor throws, the
    // language frees the memory and the caller gets a null pointer.
    return new Settings(transient_window);
  } catch (const form::FormError& error) {
    g_printerr("%s\n", error.what());
    return nullptr;
  }
}

// The cast relies on the constructor having tied a Settings, and nothing else, to the window of
// this name; a null result stays null.
Settings* Settings::find_open() { return static_cast<Settings*>(form::tied_controller("winSettings")); }

Settings::Settings(Gtk::Window& transient_window)
    : form(std::make_unique<form::Form>("settings.ui", handlers, this)) {
  const form::Form& f = *form;
  FORM_EXPOSE(f, winSettings);
  FORM_EXPOSE(f, swtDarkTheme);
  FORM_EXPOSE(f, swtLargerFont);
  FORM_EXPOSE(f, btnGameControlLeft);
  FORM_EXPOSE(f, btnGameControlRight);
  FORM_EXPOSE(f, btnArrowTop);
  FORM_EXPOSE(f, btnArrowBottom);
  FORM_EXPOSE(f, swtSound);
  FORM_EXPOSE(f, spnbtnTimerLength);
  FORM_EXPOSE(f, btnSelectionSource);
  FORM_EXPOSE(f, btnSelectionTarget);
  FORM_EXPOSE(f, btnSelectionBoth);
  FORM_EXPOSE(f, filbtnVocabularyFolder);
  FORM_EXPOSE(f, btnVocabularyFolderClear);
  FORM_EXPOSE(f, filbtnVocabularyFile);
  FORM_EXPOSE(f, btnVocabularyFileClear);
  FORM_EXPOSE(f, gridSettingsTeams);
  FORM_EXPOSE(f, treeTeams);
  FORM_EXPOSE(f, listTeams);
  FORM_EXPOSE(f, treecolTeamName);
  FORM_EXPOSE(f, cellTeamName);
  FORM_EXPOSE(f, treecolTeamRemove);
  form::tie_to(*winSettings, this);
  // The quiz controls' first place is the start of the line: the right of
  // the board in a right-to-left window, where the first button stands on the
  // right too. Each button names the side it puts them on.
  if (winSettings->get_direction() == Gtk::TEXT_DIR_RTL) {
    const Glib::ustring left = btnGameControlLeft->get_label();
    btnGameControlLeft->set_label(btnGameControlRight->get_label());
    btnGameControlRight->set_label(left);
  }
  add_keyboard_accelerators(*this);
  set_filter_for_file_button(*filbtnVocabularyFile);
  winSettings->set_transient_for(transient_window);
  winSettings->show();
}

void add_keyboard_accelerators(Settings& controller) {
  // The reference stays valid because the controller lives as long as its window. The close
  // handler ignores both its arguments, so a null event will do.
  form::close_on_escape(*controller.winSettings, [&controller] {
    controller.on_winSettings_delete_event(GTK_WIDGET(controller.winSettings->gobj()), nullptr);
  });
}

void set_filter_for_file_button(Gtk::FileChooser& filebutton) {
  auto csv = Gtk::FileFilter::create();
  csv->set_name("CSV");  // format names, the same in every language
  csv->add_mime_type("text/csv");
  // The brackets accept either case, such as LIST.CSV; a file passes the filter when either its
  // type or its name matches.
  csv->add_pattern("*.[Cc][Ss][Vv]");
  filebutton.add_filter(csv);
  auto text = Gtk::FileFilter::create();
  text->set_name("Text");
  text->add_mime_type("text/plain");
  text->add_pattern("*.[Tt][Xx][Tt]");
  filebutton.add_filter(text);
}

void Settings::on_winSettings_show(GtkWidget*) {
  // Each control's handler runs when its state changes here, as for a user.
  swtDarkTheme->set_active(dark_theme);
  swtLargerFont->set_active(larger_font);
  (position_control == 0 ? btnGameControlLeft : btnGameControlRight)->set_active(true);
  (position_arrows == 0 ? btnArrowTop : btnArrowBottom)->set_active(true);
  swtSound->set_active(sound);
  spnbtnTimerLength->set_value(timer_length);
  // An else-if chain, because activating a button can run on_btnSelection_toggled(), which writes
  // selection while it is being examined here. Any other value leaves the form's own choice
  // standing.
  if (selection == "source")
    btnSelectionSource->set_active(true);
  else if (selection == "target")
    btnSelectionTarget->set_active(true);
  else if (selection == "both")
    btnSelectionBoth->set_active(true);
  filbtnVocabularyFolder->set_filename(filename_of(default_folder));
  // Without a default list the button is left with no file chosen.
  if (!default_file.empty()) filbtnVocabularyFile->set_filename(filename_of(default_file));
  fill_team_names();
}

void Settings::fill_team_names() {
  // With no remembered names the whole team section is hidden, and the list store is left as it
  // is.
  if (game::team_names.empty()) {
    gridSettingsTeams->hide();
    return;
  }
  gridSettingsTeams->show();
  listTeams->clear();
  // Byte order of UTF-8 is code point order: capitals before small letters.
  std::sort(game::team_names.begin(), game::team_names.end());
  // Each row carries the exact remembered name, since renaming and removing look the entry up by
  // the row's text.
  for (const std::string& name : game::team_names)
    (*listTeams->append()).set_value(0, Glib::ustring(name));
}

bool Settings::on_winSettings_delete_event(GtkWidget*, GdkEvent*) {
  // Saving comes first, as closing destroys the window and this controller; no member may be used
  // after it.
  save_config_file(winSettings);
  game::save_team_names();
  // A closed settings window is never shown again: the menu builds a new one.
  form::close(*winSettings);
  // True tells GTK that the event is dealt with, so its default of destroying the window does not
  // follow.
  return true;
}

void close_open_settings() {
  if (Settings* open = Settings::find_open())
    open->on_winSettings_delete_event(GTK_WIDGET(open->winSettings->gobj()), nullptr);
}

}  // namespace settings
