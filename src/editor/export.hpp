// Handing a list back to the programs teachers also use: a CSV file that
// spreadsheet programs open right, or a KVTML 2 file for the vocabulary
// trainers.
#pragma once

#include <gtkmm.h>

#include <optional>
#include <string>
#include <vector>

#include "editor/import.hpp"
#include "list/vocabulary.hpp"

namespace editor {

enum class ExportFormat { csv, kvtml };

struct ExportTarget {
  std::string path;
  ExportFormat format = ExportFormat::csv;
  Separator separator = Separator::comma;  // for CSV
};

// A list as CSV for spreadsheets: UTF-8 with a byte-order mark (without it
// spreadsheet programs take the file for the Windows code page), a title
// line, then unit, vocable and translation of every complete pair, units in
// the order of `names`. Every field is quoted, quotes doubled. Answers
// nothing when no pair is complete.
std::optional<std::string> write_csv(const std::vector<std::string>& names, const list::Units& units,
                                     Separator separator);

// The separator that spreadsheets expect in the program's language:
// semicolon where the decimal mark is a comma, as in German.
Separator default_csv_separator();

// Writes the list to the target at once or not at all. Answers an empty
// text on success, otherwise a translated message; the target is then as
// it was.
std::string export_list(const ExportTarget& target, const std::vector<std::string>& names,
                        const list::Units& units);

// The path with the format's extension appended unless it ends so already.
std::string with_export_extension(const std::string& path, ExportFormat format);

// Asks for the file, the format and the separator, offering `file_name`
// (without extension); nothing when the user cancels.
std::optional<ExportTarget> run_export_dialog(Gtk::Window& parent, const std::string& file_name);

}  // namespace editor
