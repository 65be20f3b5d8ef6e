// The folder where the list dialogs start and the list a new game loads.
#include "settings/config.hpp"
#include "settings/paths.hpp"
#include "settings/text.hpp"
#include "settings/window.hpp"

namespace settings {

void choose_default_folder(const std::string& filename) { default_folder = utf8_path(filename); }

void choose_default_file(const std::string& filename) {
  default_file = filename.empty() ? "" : utf8_path(filename);
}

void Settings::on_filbtnVocabularyFolder_file_set(GtkFileChooserButton*) {
  const std::string folder = filbtnVocabularyFolder->get_filename();
  if (!folder.empty()) choose_default_folder(folder);
}

void Settings::on_btnVocabularyFolderClear_clicked(GtkButton*) {
  default_folder = HOME_DIR;
  filbtnVocabularyFolder->set_filename(filename_of(HOME_DIR));
}

void Settings::on_filbtnVocabularyFile_file_set(GtkFileChooserButton*) {
  choose_default_file(filbtnVocabularyFile->get_filename());
}

void Settings::on_btnVocabularyFileClear_clicked(GtkButton*) {
  default_file = "";
  filbtnVocabularyFile->unselect_all();
}

}  // namespace settings
