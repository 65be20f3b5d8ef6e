// Rules for the texts that the editor lets the user enter: unit names and
// the two sides of a vocable pair. Plain code, without widgets.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

// How many characters a user may type into a vocable or translation. Longer
// texts loaded from a file stay as they are.
inline constexpr std::size_t PAIR_TEXT_CAP = 25;

// What the name entry tells about the text typed into it.
enum class NameState {
  empty,      // no name yet: a warning, nothing can be confirmed
  unchanged,  // the selected unit's own name: the tables can be used
  taken,      // another unit's name: a warning, nothing can be confirmed
  new_name,   // a name that can be confirmed
};

NameState name_state(const std::string& text, const std::string& selected_name,
                     const std::vector<std::string>& unit_names);

// True for the characters that separate the fields of a list file or end its
// lines; none of them may enter a name or a pair text.
bool is_separator(char c);

// The text as a field of a list file holds it: without separators and line
// ends, and only visible characters (no control characters, no invisible
// format characters such as a pasted byte-order mark).
std::string field_text(std::string_view text);

// What of an insertion into a text of `current_length` characters may go in:
// the inserted text as a field holds it, cut so that the whole stays within
// `cap` characters (counted as UTF-8 characters). A cap of 0 means none. A
// text that is already longer than the cap keeps its length but takes no
// more characters.
std::string filter_insertion(std::string_view inserted, std::size_t current_length, std::size_t cap);

}  // namespace editor
