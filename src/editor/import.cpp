#include "editor/import.hpp"

#include "editor/html_text.hpp"
#include "settings/language.hpp"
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
      "front",       "back",     "question",  "answer",     "frage",    "antwort",   "definition", "vorderseite",
      "rückseite",
  };
  const std::string word = lower(field);
  return std::any_of(std::begin(WORDS), std::end(WORDS), [&](const char* known) { return word == known; });
}

// The title line that the export writes, in the languages of the program:
// it is a title line even when a unit of the list bears the first title.
bool is_export_titles(const std::vector<std::string>& fields) {
  if (fields.size() < 3) return false;
  const std::array<std::string, 3> translated = {settings::_("Unit"), settings::_("Vocable"),
                                                 settings::_("Translation")};
  const std::array<std::array<std::string, 3>, 3> known = {
      std::array<std::string, 3>{"unit", "vocable", "translation"},
      std::array<std::string, 3>{"lektion", "vokabel", "übersetzung"},
      std::array<std::string, 3>{lower(translated[0]), lower(translated[1]), lower(translated[2])}};
  return std::any_of(known.begin(), known.end(), [&](const std::array<std::string, 3>& titles) {
    for (std::size_t i = 0; i < 3; ++i)
      if (lower(fields[i]) != titles[i]) return false;
    return true;
  });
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
    case Separator::space:
      return ' ';
    case Separator::pipe:
      return '|';
    case Separator::colon:
      return ':';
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
  Separator best = Separator::comma;
  std::size_t best_count = 0;
  for (Separator candidate : {Separator::tab, Separator::semicolon, Separator::comma}) {
    // Lines by their number of fields: a separator that is only text here
    // and there splits lines unevenly.
    std::map<std::size_t, std::size_t> lines_by_fields;
    for (const auto& fields : split_fields(text, separator_char(candidate)))
      if (fields.size() >= 2) ++lines_by_fields[fields.size()];
    std::size_t count = 0;
    for (const auto& [fields, lines] : lines_by_fields) count = std::max(count, lines);
    if (count > best_count) {
      best = candidate;
      best_count = count;
    }
  }
  return best;
}

bool looks_like_titles(const std::vector<std::vector<std::string>>& lines, const Columns& columns) {
  std::vector<const std::vector<std::string>*> records;
  for (const auto& fields : lines)
    if (!all_empty(fields)) records.push_back(&fields);
  if (records.size() < 2) return false;
  const std::vector<std::string>& first = *records.front();
  if (is_export_titles(first)) return true;
  auto field = [](const std::vector<std::string>& fields, std::size_t column) {
    return column < fields.size() ? trimmed(fields[column]) : std::string();
  };
  // Without units, the titles name both sides, as "Front" and "Back".
  if (!columns.unit)
    return is_title_word(field(first, columns.vocable)) && is_title_word(field(first, columns.translation));
  const std::size_t unit = *columns.unit;
  if (first.size() <= std::max({unit, columns.vocable, columns.translation})) return false;
  std::map<std::string, std::size_t> unit_lines;
  for (const auto* fields : records) ++unit_lines[field(*fields, unit)];
  // A title line stands alone: its "unit" has no other line.
  if (unit_lines[field(first, unit)] != 1) return false;
  for (std::size_t column : {unit, columns.vocable, columns.translation})
    if (is_title_word(field(first, column))) return true;
  // Units that follow with several pairs each make a lone first line a
  // heading rather than a unit of one pair.
  for (std::size_t index = 1; index < records.size(); ++index)
    if (unit_lines[field(*records[index], unit)] > 1) return true;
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

namespace {

std::optional<Separator> header_separator(std::string_view raw) {
  if (raw == "\t") return Separator::tab;
  if (raw == " ") return Separator::space;
  const std::string value = lower(trimmed(raw));
  if (value == "tab" || value == "\\t") return Separator::tab;
  if (value == "comma" || value == ",") return Separator::comma;
  if (value == "semicolon" || value == ";") return Separator::semicolon;
  if (value == "space") return Separator::space;
  if (value == "pipe" || value == "|") return Separator::pipe;
  if (value == "colon" || value == ":") return Separator::colon;
  return std::nullopt;
}

// A column number of a header, counted from 1.
std::optional<std::size_t> header_column(std::string_view raw) {
  const std::string value = trimmed(raw);
  if (value.empty() || value.size() > 3 || !std::all_of(value.begin(), value.end(), [](char c) { return g_ascii_isdigit(c); }))
    return std::nullopt;
  const std::size_t number = std::stoul(value);
  if (number == 0) return std::nullopt;
  return number - 1;
}

// The number of fields that most lines have.
std::size_t typical_field_count(const std::vector<std::vector<std::string>>& lines) {
  std::map<std::size_t, std::size_t> lines_by_fields;
  for (const auto& fields : lines)
    if (!all_empty(fields)) ++lines_by_fields[fields.size()];
  std::size_t typical = 0;
  std::size_t most = 0;
  for (const auto& [fields, count] : lines_by_fields)
    if (count > most) {
      typical = fields;
      most = count;
    }
  return typical;
}

}  // namespace

FileHeader take_header(std::string_view& text) {
  FileHeader header;
  while (!text.empty() && text.front() == '#') {
    const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
    const std::string_view line = text.substr(1, end - 1);
    text.remove_prefix(end);
    if (text.substr(0, 2) == "\r\n")
      text.remove_prefix(2);
    else if (!text.empty())
      text.remove_prefix(1);
    ++header.lines;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string key = lower(trimmed(line.substr(0, colon)));
    const std::string_view raw = line.substr(colon + 1);
    if (key == "separator") {
      header.separator = header_separator(raw);
    } else if (key == "html") {
      const std::string value = lower(trimmed(raw));
      if (value == "true" || value == "false") header.html = value == "true";
    } else if (key == "columns") {
      header.columns = std::string(raw);
    } else if (key == "deck") {
      header.deck = trimmed(raw);
    } else if (key == "deck column") {
      header.deck_column = header_column(raw);
    } else if (key == "tags column" || key == "notetype column" || key == "guid column") {
      if (auto column = header_column(raw)) header.other_columns.push_back(*column);
    }
  }
  return header;
}

Columns default_columns(const FileHeader& header, std::size_t column_count) {
  auto holds_text = [&](std::size_t column) {
    return column != header.deck_column &&
           std::find(header.other_columns.begin(), header.other_columns.end(), column) == header.other_columns.end();
  };
  const std::size_t count = std::max<std::size_t>(column_count, 2);
  std::vector<std::size_t> texts;
  for (std::size_t column = 0; column < count || texts.size() < 2; ++column)
    if (holds_text(column)) texts.push_back(column);
  Columns columns;
  if (header.deck_column) {
    columns.unit = header.deck_column;
  } else if (texts.size() >= 3) {
    columns.unit = texts.front();
    texts.erase(texts.begin());
  }
  columns.vocable = texts[0];
  columns.translation = texts[1];
  return columns;
}

void rename_single_unit(ImportResult& result, const std::string& name) {
  if (result.unit_order.size() != 1 || name.empty() || result.unit_order.front() == name) return;
  auto node = result.units.extract(result.unit_order.front());
  node.key() = name;
  result.units.insert(std::move(node));
  result.unit_order.front() = name;
  for (auto& record : result.records) record[0] = name;
}

std::string file_stem(const std::string& path) {
  std::string name = settings::base_name(path);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

std::string unit_name_of_file(const std::string& path) {
  bool replaced = false;
  return list_text(file_stem(path), replaced);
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
    result.html = options.html.value_or(false);
    return result;
  }
  std::string_view body = *text;
  const FileHeader header = take_header(body);
  result.separator = options.separator ? *options.separator
                     : header.separator ? *header.separator
                                        : find_separator(body);
  const char separator = separator_char(result.separator);
  const auto lines = split_fields(body, separator);
  for (const auto& fields : lines) result.column_count = std::max(result.column_count, fields.size());
  result.columns = options.columns ? *options.columns : default_columns(header, typical_field_count(lines));
  result.html = options.html ? *options.html : header.html ? *header.html : looks_like_html(body);
  result.titles = options.titles ? *options.titles : header.columns.empty() && looks_like_titles(lines, result.columns);

  auto clean = [&](std::string_view field, bool& replaced) {
    return result.html ? list_text(html_to_text(field), replaced) : list_text(field, replaced);
  };
  auto name_columns = [&](const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      bool replaced = false;
      result.column_names.push_back(clean(name, replaced));
    }
  };
  if (!header.columns.empty()) {
    auto names = split_fields(header.columns, separator);
    if (!names.empty() && names.front().size() == 1 && separator != '\t') names = split_fields(header.columns, '\t');
    if (!names.empty()) name_columns(names.front());
  }
  bool replaced_name = false;
  std::string single_unit = clean(header.deck, replaced_name);
  if (single_unit.empty()) single_unit = clean(options.unit_name, replaced_name);
  if (single_unit.empty()) single_unit = settings::_("Vocabulary");

  bool first = true;
  for (const auto& fields : lines) {
    if (all_empty(fields)) continue;
    if (first) {
      first = false;
      if (result.titles) {
        if (result.column_names.empty()) name_columns(fields);
        continue;
      }
    }
    std::array<std::string, 3> record;
    std::size_t replaced = 0;
    auto take = [&](std::optional<std::size_t> column, std::string& into) {
      if (!column) {
        into = single_unit;
        return;
      }
      bool changed = false;
      into = *column < fields.size() ? clean(fields[*column], changed) : std::string();
      if (changed) ++replaced;
    };
    take(result.columns.unit, record[0]);
    take(result.columns.vocable, record[1]);
    take(result.columns.translation, record[2]);
    if (record[0].empty() || record[1].empty() || record[2].empty()) {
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
