#include "game/names.hpp"

#include <algorithm>
#include <iostream>

#include "game/app.hpp"
#include "game/state.hpp"
#include "settings/language.hpp"
#include "settings/paths.hpp"
#include "settings/text.hpp"

namespace game {

namespace {

std::vector<std::string> read_entries_file(const std::string& path) {
  std::string text;
  if (!settings::read_file(path, text)) return {};
  return read_entries(text);
}

// Nothing is shown for a remembered-names file that cannot be written: it is
// written as the program ends. One line on standard error tells why.
void save_entries_file(const std::string& path, const std::vector<std::string>& entries,
                       const std::string& message) {
  if (settings::write_file_atomically(path, entries_text(entries)).empty()) return;
  std::cerr << settings::APP << ": " << message << " (" << path << ")\n";
}

void fill_store(Gtk::ListStore& store, const std::vector<std::string>& names) {
  store.clear();
  for (const std::string& name : names) {
    Gtk::TreeIter row = store.append();
    row->set_value(0, Glib::ustring(name));
  }
}

}  // namespace

std::vector<std::string> read_entries(std::string_view text) {
  std::vector<std::string> entries;
  for (std::string& line : settings::split_lines(text))
    if (!line.empty() && settings::is_utf8(line)) entries.push_back(std::move(line));
  return entries;
}

std::string entries_text(const std::vector<std::string>& entries) {
  std::string text;
  // An entry with a line break would come back as several.
  for (const std::string& entry : entries)
    if (entry.find_first_of("\r\n") == std::string::npos) text += entry + settings::LINE_END;
  return text;
}

std::string team_name_text(std::string text) {
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\t'; }, ' ');
  return settings::visible_text(text);
}

void get_team_names() { team_names = read_entries_file(settings::TEAMS_FILE); }

void show_team_names(Game& app) {
  fill_store(*app.listTeamA, team_names);
  fill_store(*app.listTeamB, team_names);
}

void save_team_names() {
  // Byte order of UTF-8 is code point order.
  std::sort(team_names.begin(), team_names.end());
  save_entries_file(settings::TEAMS_FILE, team_names, settings::_("Could not save the team names."));
}

void get_voc_lists() {
  voc_list_current.reset();
  voc_lists.clear();
  for (std::string& path : read_entries_file(settings::VOC_LISTS_FILE))
    if (settings::path_exists(path)) voc_lists.push_back(std::move(path));
  // Until the teacher has lists of their own, the sample lists stand in.
  if (voc_lists.empty()) voc_lists = settings::sample_lists();
}

void show_voc_lists(Game& app) {
  std::erase_if(voc_lists, [](const std::string& path) { return !settings::path_exists(path); });
  if (voc_lists.size() > 4) voc_lists.pop_back();

  app.btnVocabularyRecent->set_visible(!voc_lists.empty());
  // With five entries left the fourth menu entry stays hidden until the next
  // opening cuts the list to four.
  const std::size_t shown = voc_lists.size() == 4 ? 4 : std::min<std::size_t>(voc_lists.size(), 3);
  for (std::size_t k = 0; k < app.recent_entries.size(); ++k) {
    Gtk::ModelButton& entry = *app.recent_entries[k];
    entry.set_visible(k < shown);
    if (k < shown) entry.property_text() = settings::base_name(voc_lists[k]);
  }
}

void save_voc_lists() {
  save_entries_file(settings::VOC_LISTS_FILE, voc_lists, settings::_("Could not save the recently used lists."));
}

}  // namespace game
