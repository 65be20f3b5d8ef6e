// Reading the word lists of other programs into units and pairs: the CSV
// exports of spreadsheets and the term/definition exports of flashcard
// programs. They quote fields, pick their own separator, often write the
// Windows code page, may hold HTML and begin with "#" header lines; the list
// format knows none of this, so the import reads what they write and leaves
// texts that the list format can carry. Plain code, without widgets.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "list/vocabulary.hpp"

namespace editor {

enum class Separator { comma, semicolon, tab, space, pipe, colon };
enum class Encoding { utf8, utf16, windows1252 };

// Which column of the file holds what, counted from 0. Without a unit
// column every pair goes to one unit.
struct Columns {
  std::optional<std::size_t> unit;
  std::size_t vocable = 0;
  std::size_t translation = 1;
  bool operator==(const Columns&) const = default;
};

// What the "#" header lines at the top of a file say, as flashcard programs
// write them ("#separator:tab", "#html:true", "#columns:Front<TAB>Back",
// "#deck column:3" …). Column numbers there count from 1; here from 0.
struct FileHeader {
  std::optional<Separator> separator;
  std::optional<bool> html;
  std::string columns;  // the names of the columns, still joined
  std::string deck;     // the deck every note goes to
  std::optional<std::size_t> deck_column;
  // Columns that hold no text of a note.
  std::vector<std::size_t> other_columns;
  std::size_t lines = 0;
};

// What the user fixed in the preview; anything left open is found from the
// file.
struct ImportOptions {
  std::optional<Separator> separator;
  std::optional<Encoding> encoding;
  std::optional<bool> titles;  // true: the first line holds column titles
  std::optional<bool> html;    // true: fields hold HTML
  std::optional<Columns> columns;
  // The unit of every pair when no column names units: the file's name
  // without its extension.
  std::string unit_name;
};

struct ImportResult {
  // What the file was read with, found or as given.
  Separator separator = Separator::comma;
  Encoding encoding = Encoding::utf8;
  bool titles = false;
  bool html = false;
  Columns columns;
  // The most fields in a line, and the names the file gives its columns
  // (header or title line), as far as it gives them.
  std::size_t column_count = 0;
  std::vector<std::string> column_names;
  // The units by first appearance, each with its pairs in file order.
  list::Units units;
  std::vector<std::string> unit_order;
  // The records as they are imported (unit, vocable, translation), in file
  // order, for the preview.
  std::vector<std::array<std::string, 3>> records;
  std::size_t pairs = 0;
  // Lines without a unit (when a column holds units), a vocable or a
  // translation; wholly empty lines are not counted. For a KVTML file, its
  // entries without a text on either chosen side.
  std::size_t skipped_lines = 0;
  // Texts that held a separator or a line break, which were replaced.
  std::size_t replaced_texts = 0;
  // False when the bytes cannot be read in the chosen encoding.
  bool decoded = true;
};

// Reads the bytes of a CSV or text file. Records are the lines whose chosen
// columns hold a unit (when a column holds units), a vocable and a
// translation; other columns are ignored. Without a choice, a file of three
// or more columns gives unit, vocable and translation in that order, and a
// file of two columns vocable and translation for one unit.
ImportResult import_spreadsheet(std::string_view bytes, const ImportOptions& options = {});

// Takes the "#" header lines from the top of a text; answers what they say.
FileHeader take_header(std::string_view& text);

// The columns the import takes when the user chose none.
Columns default_columns(const FileHeader& header, std::size_t column_count);

// Gives the only unit of an import another name. Nothing happens when the
// import has several units or none.
void rename_single_unit(ImportResult& result, const std::string& name);

// The file name without its folder and its last extension.
std::string file_stem(const std::string& path);
// The same as a unit name.
std::string unit_name_of_file(const std::string& path);

// The bytes as UTF-8 text, without a byte-order mark; the encoding is found
// when none is given. Answers nothing when they cannot be read so.
std::optional<std::string> decode_text(std::string_view bytes, std::optional<Encoding>& encoding);

// Fields of the lines of a text, split at one separator with the quoting
// spreadsheets use: a field that begins with a double quote runs to the next
// lone double quote and may hold separators and line breaks; "" inside it
// stands for one double quote.
std::vector<std::vector<std::string>> split_fields(std::string_view text, char separator);

// Of tab, semicolon and comma, the separator that splits the most lines into
// the same number of fields, two or more; on a tie the one least likely
// inside a text (tab, then semicolon, then comma).
Separator find_separator(std::string_view text);

// Whether a first line looks like column titles rather than a record, with
// the columns as chosen (by default unit, vocable, translation).
bool looks_like_titles(const std::vector<std::vector<std::string>>& lines, const Columns& columns = {0, 1, 2});

// A field as the list format can carry it: blanks at either end removed,
// every separator with the blanks around it becomes " / ", every line break
// with the blanks around it one blank. `replaced` tells whether anything was
// replaced.
std::string list_text(std::string_view field, bool& replaced);

char separator_char(Separator separator);

}  // namespace editor
