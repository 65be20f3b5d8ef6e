#include "editor/export.hpp"

#include <glib.h>

#include <set>

#include "editor/kvtml.hpp"
#include "settings/language.hpp"
#include "settings/paths.hpp"
#include "settings/text.hpp"

namespace editor {

using settings::_;

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

void append_field(std::string& line, std::string_view field) {
  line += '"';
  for (char c : field) {
    if (c == '"') line += '"';
    line += c;
  }
  line += '"';
}

void append_record(std::string& text, std::initializer_list<std::string_view> fields, char separator) {
  bool first = true;
  for (std::string_view field : fields) {
    if (!first) text += separator;
    first = false;
    append_field(text, field);
  }
  text += settings::LINE_END;
}

bool ends_with_ignoring_case(const std::string& text, std::string_view tail) {
  return text.size() >= tail.size() &&
         g_ascii_strncasecmp(text.data() + text.size() - tail.size(), tail.data(), tail.size()) == 0;
}

}  // namespace

std::optional<std::string> write_csv(const std::vector<std::string>& names, const list::Units& units,
                                     Separator separator) {
  const char mark = separator_char(separator);
  std::string text(BYTE_ORDER_MARK);
  append_record(text, {_("Unit"), _("Vocable"), _("Translation")}, mark);
  const std::size_t titles = text.size();
  std::set<std::string_view> written;
  for (const std::string& name : names) {
    if (!written.insert(name).second) continue;
    const auto unit = units.find(name);
    if (unit == units.end()) continue;
    for (const list::Pair& pair : unit->second)
      if (!pair.vocable.empty() && !pair.translation.empty())
        append_record(text, {name, pair.vocable, pair.translation}, mark);
  }
  if (text.size() == titles) return std::nullopt;
  return text;
}

Separator default_csv_separator() {
  // TRANSLATORS: the separator that spreadsheet programs in your language
  // expect in CSV files: translate as "semicolon" where the decimal mark is a
  // comma (German, French …), else keep "comma".
  return std::string_view(_("comma")) == "semicolon" ? Separator::semicolon : Separator::comma;
}

std::string with_export_extension(const std::string& path, ExportFormat format) {
  const std::string_view extension = format == ExportFormat::kvtml ? ".kvtml" : ".csv";
  return ends_with_ignoring_case(path, extension) ? path : path + std::string(extension);
}

std::string export_list(const ExportTarget& target, const std::vector<std::string>& names,
                        const list::Units& units) {
  std::optional<std::string> text;
  if (target.format == ExportFormat::kvtml) {
    std::string title = settings::base_name(target.path);
    if (ends_with_ignoring_case(title, ".kvtml")) title.resize(title.size() - 6);
    text = write_kvtml(title, names, units, _("Vocable"), _("Translation"));
  } else {
    text = write_csv(names, units, target.separator);
  }
  if (!text) return _("Could not export vocabulary list: List is empty.");
  const std::string result = settings::write_file_atomically(target.path, *text);
  if (result == "create") return _("Could not export vocabulary list: No write permissions.");
  if (!result.empty()) return _("Could not export vocabulary list: The file could not be written.");
  return {};
}

}  // namespace editor
