// Saving the editor's list to a list file, and the dialog that picks the file.
#pragma once

#include <gtkmm.h>

#include <memory>
#include <optional>
#include <string>

namespace editor {

// Writes the editor's units to a list file, the unit names sorted into
// natural order first. Every unit name is written with each of its complete
// pairs; the target is replaced only by a complete, flushed file. Answers an
// empty text on success, otherwise a translated message; the list then does
// not count as saved and the target is left as it was.
std::string write_vocabulary(const std::string& voc_file_path);

// The save dialog for a list, built but not shown.
std::unique_ptr<Gtk::FileChooserDialog> new_save_dialog(Gtk::Window& parent);

// The file name with ".csv" appended unless it already ends so in any case.
std::string with_csv_extension(const std::string& file_name);

// Asks whether an existing file may be replaced. Answers true for "Replace".
bool confirm_replace(Gtk::Window& parent, const std::string& path);

// Runs the save dialog and answers the path to write to, or nothing when the
// user cancelled.
std::optional<std::string> run_save_dialog(Gtk::Window& parent);

}  // namespace editor
