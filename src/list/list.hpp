// Reading vocabulary list files, and the dialogs that go with it.
#pragma once

#include <gtkmm.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "list/vocabulary.hpp"

namespace list {

// The result of reading a list file: an empty message on success, otherwise a
// translated reason and no units.
struct ReadResult {
  std::string secondary_text;
  Units units;
  std::vector<std::string> unit_order;  // unit names by first appearance
};

// Parses the text of a list file. Pure: no widgets, no files.
ReadResult parse_vocabulary(std::string_view text);

// The open dialog for a list, built but not shown.
std::unique_ptr<Gtk::FileChooserDialog> show_vocabulary_dialog(Gtk::Window& parent_window);

// Reads a list file into a unit model (emptied first, also on failure) and
// answers the message and the units.
std::pair<std::string, Units> get_vocabulary(Gtk::ListStore& list_store,
                                             const std::string& voc_file_path);

// Tells the user that a list could not be loaded, and waits for the answer.
void get_vocabulary_error(const std::string& voc_file_path, Gtk::Window& parent_window,
                          const std::string& secondary_text);

// The two file filters of the list dialogs.
Glib::RefPtr<Gtk::FileFilter> csv_filter();
Glib::RefPtr<Gtk::FileFilter> text_filter();

}  // namespace list
