// Saving the editor's list to a list file, and the dialog that picks the file.
#pragma once

#include <gtkmm.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "list/vocabulary.hpp"

namespace editor {

// Writes the editor's units to a list file, the unit names sorted into
// natural order first. Every unit name is written with each of its complete
// pairs; the target is replaced only by a complete, flushed file. Answers an
// empty text on success, otherwise a translated message; the list then does
// not count as saved and the target is left as it was.
std::string write_vocabulary(const std::string& voc_file_path);

// Writes these units to a list file in the order of `names`, with the
// same rules and messages as the editor's list, and leaves the editor's list
// alone.
std::string write_units(const std::string& path, const std::vector<std::string>& names,
                        const list::Units& units);

// The save dialog for a list, built but not shown; it offers `file_name`
// when one is given.
std::unique_ptr<Gtk::FileChooserDialog> new_save_dialog(Gtk::Window& parent,
                                                        const std::string& file_name = {});

// The file name with ".csv" appended unless it already ends so in any case.
std::string with_csv_extension(const std::string& file_name);

// Asks whether an existing file may be replaced. Answers true for "Replace".
bool confirm_replace(Gtk::Window& parent, const std::string& path);

// Runs the save dialog and answers the path to write to, or nothing when the
// user cancelled.
std::optional<std::string> run_save_dialog(Gtk::Window& parent);
// The same, offering a name for a new file.
std::optional<std::string> run_save_dialog_with_name(Gtk::Window& parent, const std::string& file_name);

}  // namespace editor
