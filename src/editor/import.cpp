#include "editor/import.hpp"

#include "settings/text.hpp"

#include <glib.h>

#include <algorithm>
#include <iterator>
#include <map>

namespace editor {

namespace {

constexpr std::string_view UTF8_MARK = "\xEF\xBB\xBF";
constexpr std::string_view UTF16LE_MARK = "\xFF\xFE";
constexpr std::string_view UTF16BE_MARK = "\xFE\xFF";

bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool is_utf8(std::string_view text) {
  return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
}

std::optional<std::string> convert(std::string_view bytes, const char* from) {
  gsize written = 0;
  gchar* converted =
      g_convert(bytes.data(), static_cast<gssize>(bytes.size()), "UTF-8", from, nullptr, &written, nullptr);
  if (converted == nullptr) return std::nullopt;
  std::string text(converted, written);
  g_free(converted);
  return text;
}

// Five bytes have no character in Windows-1252, and the converter refuses a
// text holding any of them; they become the replacement character.
std::optional<std::string> from_windows1252(std::string_view bytes) {
  std::string text;
  std::size_t start = 0;
  while (start <= bytes.size()) {
    std::size_t stop = start;
    while (stop < bytes.size()) {
      const unsigned char c = static_cast<unsigned char>(bytes[stop]);
      if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) break;
      ++stop;
    }
    if (stop > start) {
      std::optional<std::string> part = convert(bytes.substr(start, stop - start), "CP1252");
      if (!part) return std::nullopt;
      text += *part;
    }
    if (stop == bytes.size()) break;
    text += "\xEF\xBF\xBD";
    start = stop + 1;
  }
  return text;
}

std::optional<std::string> from_utf16(std::string_view bytes) {
  const char* order = "UTF-16LE";  // Windows writes little-endian
  if (starts_with(bytes, UTF16LE_MARK)) {
    bytes.remove_prefix(UTF16LE_MARK.size());
  } else if (starts_with(bytes, UTF16BE_MARK)) {
    bytes.remove_prefix(UTF16BE_MARK.size());
    order = "UTF-16BE";
  }
  return convert(bytes, order);
}

std::string from_utf8(std::string_view bytes) {
  if (starts_with(bytes, UTF8_MARK)) bytes.remove_prefix(UTF8_MARK.size());
  if (is_utf8(bytes)) return std::string(bytes);
  gchar* valid = g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size()));
  std::string text(valid);
  g_free(valid);
  return text;
}

bool is_blank(char c) { return c == ' '; }
bool is_line_break(char c) { return c == '\n' || c == '\r'; }
bool is_field_separator(char c) { return c == ',' || c == ';' || c == '\t'; }

std::string lower(std::string_view text) {
  gchar* lowered = g_utf8_strdown(text.data(), static_cast<gssize>(text.size()));
  std::string result(lowered);
  g_free(lowered);
  return result;
}

// Column titles teachers give their word lists, in English and German.
bool is_title_word(std::string_view field) {
  static const char* const WORDS[] = {
      "unit",        "units",    "lesson",    "lessons",    "chapter",  "lektion",   "einheit",  "kapitel",
      "vocable",     "vocables", "vocabulary", "word",      "words",    "vokabel",   "vokabeln", "wort",
      "wörter",      "term",     "begriff",   "translation", "meaning", "übersetzung", "bedeutung",
      "english",     "englisch", "german",    "deutsch",    "french",   "französisch", "spanish", "spanisch",
      "latin",       "latein",   "italian",   "italienisch", "foreign language", "fremdsprache",
  };
  const std::string word = lower(field);
  return std::any_of(std::begin(WORDS), std::end(WORDS), [&](const char* known) { return word == known; });
}

std::string trimmed(std::string_view text) {
  while (!text.empty() && (is_blank(text.front()) || is_line_break(text.front()))) text.remove_prefix(1);
  while (!text.empty() && (is_blank(text.back()) || is_line_break(text.back()))) text.remove_suffix(1);
  return std::string(text);
}

bool all_empty(const std::vector<std::string>& fields) {
  return std::all_of(fields.begin(), fields.end(), [](const std::string& field) { return trimmed(field).empty(); });
}

}  // namespace

char separator_char(Separator separator) {
  switch (separator) {
    case Separator::semicolon:
      return ';';
    case Separator::tab:
      return '\t';
    case Separator::comma:
      break;
  }
  return ',';
}

std::optional<std::string> decode_text(std::string_view bytes, std::optional<Encoding>& encoding) {
  if (!encoding) {
    if (starts_with(bytes, UTF16LE_MARK) || starts_with(bytes, UTF16BE_MARK))
      encoding = Encoding::utf16;
    else if (starts_with(bytes, UTF8_MARK) || is_utf8(bytes))
      encoding = Encoding::utf8;
    else
      encoding = Encoding::windows1252;
  }
  std::optional<std::string> text;
  switch (*encoding) {
    case Encoding::utf8:
      text = from_utf8(bytes);
      break;
    case Encoding::utf16:
      text = from_utf16(bytes);
      break;
    case Encoding::windows1252:
      text = from_windows1252(bytes);
      break;
  }
  // A NUL character would end the text wherever it is handed on.
  if (text) text->erase(std::remove(text->begin(), text->end(), '\0'), text->end());
  return text;
}

std::vector<std::vector<std::string>> split_fields(std::string_view text, char separator) {
  std::vector<std::vector<std::string>> lines;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    std::vector<std::string> fields;
    bool line_done = false;
    while (!line_done) {
      std::string field;
      if (i < n && text[i] == '"') {
        ++i;
        while (i < n) {
          if (text[i] == '"') {
            if (i + 1 < n && text[i + 1] == '"') {
              field += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          field += text[i++];
        }
      }
      // Unquoted text, or what follows a closing quote, runs to the next
      // separator or line end.
      while (i < n && text[i] != separator && !is_line_break(text[i])) field += text[i++];
      fields.push_back(std::move(field));
      if (i < n && text[i] == separator) {
        ++i;
        continue;
      }
      line_done = true;
      // LF, CR LF or a lone CR.
      if (i < n && text[i] == '\r') {
        ++i;
        if (i < n && text[i] == '\n') ++i;
      } else if (i < n && text[i] == '\n') {
        ++i;
      }
    }
    lines.push_back(std::move(fields));
  }
  return lines;
}

Separator find_separator(std::string_view text) {
  Separator best = Separator::tab;
  std::size_t best_count = 0;
  for (Separator candidate : {Separator::tab, Separator::semicolon, Separator::comma}) {
    std::size_t count = 0;
    for (const auto& fields : split_fields(text, separator_char(candidate)))
      if (fields.size() >= 3) ++count;
    if (count > best_count) {
      best = candidate;
      best_count = count;
    }
  }
  return best_count == 0 ? Separator::comma : best;
}

bool looks_like_titles(const std::vector<std::vector<std::string>>& lines) {
  std::vector<const std::vector<std::string>*> records;
  for (const auto& fields : lines)
    if (!all_empty(fields)) records.push_back(&fields);
  if (records.size() < 2 || records.front()->size() < 3) return false;
  std::map<std::string, std::size_t> unit_lines;
  for (const auto* fields : records) ++unit_lines[trimmed(fields->front())];
  const std::vector<std::string>& first = *records.front();
  // A title line stands alone: its "unit" has no other line.
  if (unit_lines[trimmed(first[0])] != 1) return false;
  for (int column = 0; column < 3; ++column)
    if (is_title_word(trimmed(first[static_cast<std::size_t>(column)]))) return true;
  // Units that follow with several pairs each make a lone first line a
  // heading rather than a unit of one pair.
  for (std::size_t index = 1; index < records.size(); ++index)
    if (unit_lines[trimmed(records[index]->front())] > 1) return true;
  return false;
}

std::string list_text(std::string_view field, bool& replaced) {
  replaced = false;
  const std::string text = trimmed(field);
  std::string result;
  result.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (!is_blank(text[i]) && !is_field_separator(text[i]) && !is_line_break(text[i])) {
      result += text[i++];
      continue;
    }
    // A run of blanks, separators and line breaks.
    bool separator = false;
    bool line_break = false;
    const std::size_t start = i;
    while (i < text.size() && (is_blank(text[i]) || is_field_separator(text[i]) || is_line_break(text[i]))) {
      separator = separator || is_field_separator(text[i]);
      line_break = line_break || is_line_break(text[i]);
      ++i;
    }
    if (separator) {
      result += " / ";
      replaced = true;
    } else if (line_break) {
      result += ' ';
      replaced = true;
    } else {
      result.append(text, start, i - start);
    }
  }
  // Invisible characters and control characters that spreadsheets carry
  // along stay out, as from anything typed or pasted.
  result = settings::visible_text(result);
  // A separator at either end leaves its slash without the blank outside.
  while (!result.empty() && is_blank(result.front())) result.erase(0, 1);
  while (!result.empty() && is_blank(result.back())) result.pop_back();
  return result;
}

ImportResult import_spreadsheet(std::string_view bytes, const ImportOptions& options) {
  ImportResult result;
  std::optional<Encoding> encoding = options.encoding;
  std::optional<std::string> text = decode_text(bytes, encoding);
  result.encoding = *encoding;
  if (!text) {
    result.decoded = false;
    result.separator = options.separator.value_or(Separator::comma);
    result.titles = options.titles.value_or(false);
    return result;
  }
  result.separator = options.separator ? *options.separator : find_separator(*text);
  const auto lines = split_fields(*text, separator_char(result.separator));
  result.titles = options.titles ? *options.titles : looks_like_titles(lines);

  bool first = true;
  for (const auto& fields : lines) {
    if (all_empty(fields)) continue;
    if (first) {
      first = false;
      if (result.titles) continue;
    }
    std::array<std::string, 3> record;
    bool complete = fields.size() >= 3;
    std::size_t replaced = 0;
    for (std::size_t column = 0; complete && column < 3; ++column) {
      bool changed = false;
      record[column] = list_text(fields[column], changed);
      if (changed) ++replaced;
      complete = !record[column].empty();
    }
    if (!complete) {
      ++result.skipped_lines;
      continue;
    }
    result.replaced_texts += replaced;
    auto [unit, added] = result.units.try_emplace(record[0]);
    if (added) result.unit_order.push_back(record[0]);
    unit->second.push_back(list::Pair{record[1], record[2]});
    ++result.pairs;
    result.records.push_back(std::move(record));
  }
  return result;
}

}  // namespace editor
