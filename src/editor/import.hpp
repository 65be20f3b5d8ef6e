// Reading a spreadsheet's CSV export into units and pairs. Spreadsheets quote
// fields, pick their own separator and often write the Windows code page;
// the list format knows none of this, so the import reads what they write
// and leaves texts that the list format can carry. Plain code, without widgets.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "list/vocabulary.hpp"

namespace editor {

enum class Separator { comma, semicolon, tab };
enum class Encoding { utf8, utf16, windows1252 };

// What the user fixed in the preview; anything left open is found from the
// file.
struct ImportOptions {
  std::optional<Separator> separator;
  std::optional<Encoding> encoding;
  std::optional<bool> titles;  // true: the first line holds column titles
};

struct ImportResult {
  // What the file was read with, found or as given.
  Separator separator = Separator::comma;
  Encoding encoding = Encoding::utf8;
  bool titles = false;
  // The units by first appearance, each with its pairs in file order.
  list::Units units;
  std::vector<std::string> unit_order;
  // The records as they are imported (unit, vocable, translation), in file
  // order, for the preview.
  std::vector<std::array<std::string, 3>> records;
  std::size_t pairs = 0;
  // Lines with fewer than three fields or an empty one among them; wholly
  // empty lines are not counted.
  std::size_t skipped_lines = 0;
  // Texts that held a separator or a line break, which were replaced.
  std::size_t replaced_texts = 0;
  // False when the bytes cannot be read in the chosen encoding.
  bool decoded = true;
};

// Reads the bytes of a CSV file. Records are the lines with at least three
// non-empty fields: unit, vocable, translation; further fields are ignored.
ImportResult import_spreadsheet(std::string_view bytes, const ImportOptions& options = {});

// The bytes as UTF-8 text, without a byte-order mark; the encoding is found
// when none is given. Answers nothing when they cannot be read so.
std::optional<std::string> decode_text(std::string_view bytes, std::optional<Encoding>& encoding);

// Fields of the lines of a text, split at one separator with the quoting
// spreadsheets use: a field that begins with a double quote runs to the next
// lone double quote and may hold separators and line breaks; "" inside it
// stands for one double quote.
std::vector<std::vector<std::string>> split_fields(std::string_view text, char separator);

// The separator that gives the most lines of three or more fields; on a tie
// the one least likely inside a text (tab, then semicolon, then comma).
Separator find_separator(std::string_view text);

// Whether a first line looks like column titles rather than a record.
bool looks_like_titles(const std::vector<std::vector<std::string>>& lines);

// A field as the list format can carry it: blanks at either end removed,
// every separator with the blanks around it becomes " / ", every line break
// with the blanks around it one blank. `replaced` tells whether anything was
// replaced.
std::string list_text(std::string_view field, bool& replaced);

char separator_char(Separator separator);

}  // namespace editor
