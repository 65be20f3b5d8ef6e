/*
 * Reduces entered text to what a list file's field can hold and classifies unit names. Insertions
 * pass through field_text before the cap is applied, so removed characters use up no room.
 */
#include "editor/text_rules.hpp"

#include <glib.h>

#include <algorithm>

#include "settings/text.hpp"

namespace editor {

NameState name_state(const std::string& text, const std::string& selected_name,
                     const std::vector<std::string>& unit_names) {
  if (text.empty()) return NameState::empty;
  // Tested before the search, since the selected name is itself in unit_names.
  if (text == selected_name) return NameState::unchanged;
  if (std::find(unit_names.begin(), unit_names.end(), text) != unit_names.end()) return NameState::taken;
  return NameState::new_name;
}

bool is_separator(char c) { return c == ',' || c == ';' || c == '\t' || c == '\n' || c == '\r'; }

std::string field_text(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (char c : text)
    if (!is_separator(c)) result += c;
  return settings::visible_text(result);
}

std::string filter_insertion(std::string_view inserted, std::size_t current_length, std::size_t cap) {
  std::string result = field_text(inserted);
  if (cap == 0) return result;
  const std::size_t room = current_length >= cap ? 0 : cap - current_length;
  if (!g_utf8_validate(result.data(), static_cast<gssize>(result.size()), nullptr)) return "";
  if (static_cast<std::size_t>(g_utf8_strlen(result.data(), static_cast<gssize>(result.size()))) <= room)
    return result;
  // Cuts at a character boundary, so no UTF-8 sequence is split.
  const char* end = g_utf8_offset_to_pointer(result.data(), static_cast<glong>(room));
  result.resize(static_cast<std::size_t>(end - result.data()));
  return result;
}

}  // namespace editor
