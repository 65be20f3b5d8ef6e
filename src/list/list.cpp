#include "list/list.hpp"

#include <glib.h>

#include <string_view>
#include <unordered_map>

#include "settings/config.hpp"
#include "settings/language.hpp"
#include "settings/paths.hpp"
#include "settings/text.hpp"

namespace list {

using settings::_;

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

bool is_separator(char c) { return c == ',' || c == ';' || c == '\t'; }

// Where a line ends: the first LF or CR at or after `from`, or the end.
std::size_t line_end(std::string_view text, std::size_t from) {
  const char* begin = text.data();
  const char* p = begin + from;
  const char* end = begin + text.size();
  while (p != end && *p != '\n' && *p != '\r') ++p;
  return static_cast<std::size_t>(p - begin);
}

// Cuts the first three fields out of one line (no line end in it). Answers
// false when the line is not a record.
bool record_fields(std::string_view line, std::string_view (&fields)[3]) {
  std::size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    std::size_t stop = start;
    while (stop < line.size() && !is_separator(line[stop])) ++stop;
    // Only the third field may end at the end of the line.
    if (stop == line.size() && i < 2) return false;
    if (stop == start) return false;
    fields[i] = line.substr(start, stop - start);
    start = stop + 1;
  }
  return true;
}

// True when the line is a spreadsheet's record with a quoted text holding a
// separator: read with quoting (a field that begins with a double quote runs
// to a lone double quote that ends the field), it still has three fields and
// one of them holds a separator. The list format knows no quoting and would
// cut such a text apart. A line the program wrote itself never reads so: its
// three fields hold no separator, and quotes spanning one would leave fewer
// than three.
bool quotes_a_separator(std::string_view line) {
  bool holds_separator = false;
  int fields = 0;
  std::size_t i = 0;
  while (i <= line.size()) {
    ++fields;
    if (i < line.size() && line[i] == '"') {
      bool inside = false;
      std::size_t j = i + 1;
      for (; j < line.size(); ++j) {
        if (line[j] != '"') {
          inside = inside || is_separator(line[j]);
          continue;
        }
        if (j + 1 < line.size() && line[j + 1] == '"') {
          ++j;  // a doubled quote stands for one
          continue;
        }
        if (j + 1 == line.size() || is_separator(line[j + 1])) break;
      }
      if (j < line.size()) {
        holds_separator = holds_separator || inside;
        i = j + 1;
      }
    }
    while (i < line.size() && !is_separator(line[i])) ++i;
    ++i;
  }
  return holds_separator && fields >= 3;
}

}  // namespace

ReadResult parse_vocabulary(std::string_view text) {
  ReadResult result;
  if (!settings::is_utf8(text)) {
    result.secondary_text =
        _("The file is not a UTF-8 text file. A spreadsheet's CSV export can be read with Import … in the "
          "vocabulary editor.");
    return result;
  }
  if (text.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) text.remove_prefix(BYTE_ORDER_MARK.size());

  // Unit names point into `text`, which outlives the parse; the map nodes
  // behind the pointers never move.
  std::unordered_map<std::string_view, std::vector<Pair>*> known;
  std::string_view last_name;
  std::vector<Pair>* last_pairs = nullptr;

  bool quoted = false;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t stop = line_end(text, start);
    const std::string_view line = text.substr(start, stop - start);
    if (!quoted && line.find('"') != std::string_view::npos) quoted = quotes_a_separator(line);
    std::string_view fields[3];
    if (record_fields(line, fields)) {
      // Records of one unit mostly follow each other: the last unit is
      // checked before any look-up.
      if (last_pairs == nullptr || fields[0] != last_name) {
        auto [found, added] = known.try_emplace(fields[0], nullptr);
        if (added) {
          found->second = &result.units.try_emplace(std::string(fields[0])).first->second;
          result.unit_order.emplace_back(fields[0]);
        }
        last_name = fields[0];
        last_pairs = found->second;
      }
      last_pairs->push_back(Pair{std::string(fields[1]), std::string(fields[2])});
    }
    // LF, CR LF or a lone CR; the end of the text ends the last line.
    start = stop + 1;
    if (stop + 1 < text.size() && text[stop] == '\r' && text[stop + 1] == '\n') ++start;
  }

  if (quoted) {
    result.units.clear();
    result.unit_order.clear();
    result.secondary_text =
        _("The file holds texts in double quotes around separators, as spreadsheets write them. It can be "
          "read with Import … in the vocabulary editor.");
    return result;
  }
  if (result.unit_order.empty()) {
    result.secondary_text = _("The data has to be separated by comma, semicolon or tab.");
  }
  return result;
}

std::pair<std::string, Units> get_vocabulary(Gtk::ListStore& list_store, const std::string& voc_file_path) {
  list_store.clear();
  std::string content;
  if (!settings::read_file(voc_file_path, content)) return {_("The file could not be opened."), {}};
  ReadResult read = parse_vocabulary(content);
  if (!read.secondary_text.empty()) return {std::move(read.secondary_text), {}};
  const std::string label_format = _("Unit {}");
  for (const std::string& name : read.unit_order) {
    Gtk::TreeRow row = *list_store.append();
    row.set_value(UNIT_CHECKED, false);
    row.set_value(UNIT_LABEL, Glib::ustring(settings::fill_isolated(label_format, name)));
    row.set_value(UNIT_NAME, Glib::ustring(name));
  }
  return {"", std::move(read.units)};
}

Glib::RefPtr<Gtk::FileFilter> csv_filter() {
  auto filter = Gtk::FileFilter::create();
  filter->set_name("CSV");
  filter->add_mime_type("text/csv");
  filter->add_pattern("*.[Cc][Ss][Vv]");
  return filter;
}

Glib::RefPtr<Gtk::FileFilter> text_filter() {
  auto filter = Gtk::FileFilter::create();
  filter->set_name("Text");
  filter->add_mime_type("text/plain");
  filter->add_pattern("*.[Tt][Xx][Tt]");
  return filter;
}

std::unique_ptr<Gtk::FileChooserDialog> show_vocabulary_dialog(Gtk::Window& parent_window) {
  auto dialog = std::make_unique<Gtk::FileChooserDialog>(parent_window, _("Load Vocabulary List"),
                                                         Gtk::FILE_CHOOSER_ACTION_OPEN);
  dialog->set_modal(true);
  dialog->add_button(_("Cancel"), Gtk::RESPONSE_CANCEL);
  dialog->add_button(_("Open"), Gtk::RESPONSE_ACCEPT);
  if (!settings::default_folder.empty()) dialog->set_current_folder(settings::default_folder);
  // The sample lists stay at hand once the teacher's own lists have taken
  // their place among the recent ones.
  if (settings::path_exists(settings::LISTS_DIR))
    gtk_file_chooser_add_shortcut_folder(GTK_FILE_CHOOSER(dialog->gobj()), settings::LISTS_DIR.c_str(), nullptr);
  auto csv = csv_filter();
  dialog->add_filter(csv);
  dialog->add_filter(text_filter());
  dialog->set_filter(csv);
  return dialog;
}

void get_vocabulary_error(const std::string& voc_file_path, Gtk::Window& parent_window,
                          const std::string& secondary_text) {
  const std::string primary =
      settings::fill_isolated(_("Vocabulary list '{}' could not be loaded!"), settings::base_name(voc_file_path));
  Gtk::MessageDialog dialog(parent_window, primary, false, Gtk::MESSAGE_ERROR, Gtk::BUTTONS_CLOSE, true);
  dialog.set_secondary_text(secondary_text, false);
  dialog.run();
  dialog.hide();
}

}  // namespace list
