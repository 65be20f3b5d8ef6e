// The folder where the list dialogs start and the list a new game loads.
#include "game/options.hpp"
#include "settings/config.hpp"
#include "settings/language.hpp"
#include "settings/paths.hpp"
#include "settings/text.hpp"
#include "settings/window.hpp"

namespace settings {

namespace {

// Stores a path for both functions below, but only one that parse_ini would read back unchanged; a
// refusal leaves the old value in place.
bool take_path(std::string& value, const std::string& filename) {
  const std::string path = filename.empty() ? "" : utf8_path(filename);
  if (!fits_config_line(path)) return false;
  value = path;
  return true;
}

void refuse_path(Gtk::Window& parent) {
  game::show_warning_dialog(
      parent, _("This name cannot be remembered: it holds a line break or begins or ends with a blank."));
}

}  // namespace

// Changes the value in memory only; config.ini is not written here.
bool choose_default_folder(const std::string& filename) { return take_path(default_folder, filename); }

bool choose_default_file(const std::string& filename) { return take_path(default_file, filename); }

void Settings::on_filbtnVocabularyFolder_file_set(GtkFileChooserButton*) {
  const std::string folder = filbtnVocabularyFolder->get_filename();
  // An empty name is dropped here, before it could replace the stored folder.
  if (folder.empty() || choose_default_folder(folder)) return;
  // The button already shows the refused folder, so it is set back to the stored one.
  filbtnVocabularyFolder->set_filename(filename_of(default_folder));
  refuse_path(*winSettings);
}

void Settings::on_btnVocabularyFolderClear_clicked(GtkButton*) {
  // Clearing means the home folder, as in default_settings, not an empty value.
  default_folder = HOME_DIR;
  filbtnVocabularyFolder->set_filename(filename_of(HOME_DIR));
}

void Settings::on_filbtnVocabularyFile_file_set(GtkFileChooserButton*) {
  // An empty name is passed on, unlike for the folder, as default_file may be empty.
  if (choose_default_file(filbtnVocabularyFile->get_filename())) return;
  if (default_file.empty())
    filbtnVocabularyFile->unselect_all();
  else
    filbtnVocabularyFile->set_filename(filename_of(default_file));
  refuse_path(*winSettings);
}

void Settings::on_btnVocabularyFileClear_clicked(GtkButton*) {
  default_file = "";
  filbtnVocabularyFile->unselect_all();
}

}  // namespace settings
