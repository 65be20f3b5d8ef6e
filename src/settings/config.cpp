/*
 * Keeps the settings as globals and moves them to and from config.ini. On loading, get_settings
 * reads the whole file, parse_ini sorts its lines into sections, and read_config_file lays the
 * values over the defaults, then saves if something had to be corrected. On saving, config_text
 * renders the globals and save_config_file replaces the file with the result. Until get_settings
 * or default_settings has run, the globals hold zeros and empty strings, not the defaults.
 */
#include "settings/config.hpp"

#include <glib.h>
#include <gtkmm/messagedialog.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "settings/language.hpp"
#include "settings/paths.hpp"
#include "settings/text.hpp"

namespace fs = std::filesystem;

namespace settings {

bool dark_theme;
bool larger_font;
int position_control;
int position_arrows;
bool sound;
int timer_length;
std::string selection;
std::string default_folder;
std::string default_file;

namespace {

// The text must be valid UTF-8; parse_ini drops other lines before it calls this.
std::string lower(const std::string& text) {
  gchar* folded = g_utf8_strdown(text.c_str(), -1);
  std::string result(folded);
  g_free(folded);
  return result;
}

// parse_bool lowers its text first and accepts both words, so a saved value reads back.
const char* bool_text(bool value) { return value ? "True" : "False"; }

enum class Kind { Bool, Int, Text };

struct Key {
  const char* name;
  const char* section;
  Kind kind;
};

// read_config_file looks up just these keys. A new one also needs a branch in set_value, where a
// name that matches nothing else ends up in default_file, and a line in config_text.
constexpr std::array<Key, 9> KEYS = {{
    {"dark_theme", "General", Kind::Bool},
    {"larger_font", "General", Kind::Bool},
    {"position_control", "General", Kind::Int},
    {"position_arrows", "General", Kind::Int},
    {"sound", "General", Kind::Bool},
    {"timer_length", "General", Kind::Int},
    {"selection", "Vocabulary", Kind::Text},
    {"default_folder", "Vocabulary", Kind::Text},
    {"default_file", "Vocabulary", Kind::Text},
}};

// Sets the value of one key from its text; answers false when the text is
// not valid for the key's type.
bool set_value(const std::string& key, const std::string& text) {
  if (key == "dark_theme" || key == "larger_font" || key == "sound") {
    auto value = parse_bool(text);
    // Returning before the assignment keeps the default that read_config_file has already put
    // there.
    if (!value) return false;
    (key == "dark_theme" ? dark_theme : key == "larger_font" ? larger_font : sound) = *value;
    return true;
  }
  if (key == "position_control" || key == "position_arrows" || key == "timer_length") {
    auto value = parse_int(text);
    if (!value) return false;
    (key == "position_control" ? position_control
     : key == "position_arrows" ? position_arrows
                                : timer_length) = *value;
    return true;
  }
  (key == "selection" ? selection : key == "default_folder" ? default_folder : default_file) = text;
  return true;
}

}  // namespace

std::optional<bool> parse_bool(const std::string& text) {
  const std::string word = lower(text);
  if (word == "1" || word == "yes" || word == "true" || word == "on") return true;
  if (word == "0" || word == "no" || word == "false" || word == "off") return false;
  return std::nullopt;
}

// The whole text must be one number that fits an int: "+5" gives 5, while "+-5", "5s", a lone sign
// and an overflowing number give nothing.
std::optional<int> parse_int(const std::string& text) {
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars takes only '-': one '+' is skipped here, and a sign after it
  // makes the text invalid.
  if (first != last && *first == '+') {
    ++first;
    if (first != last && *first == '-') return std::nullopt;
  }
  if (first == last || (*first == '-' && first + 1 == last)) return std::nullopt;
  int value = 0;
  auto [end, error] = std::from_chars(first, last, value);
  // Without the check of the end, "5s" would pass as 5, since from_chars stops at the first
  // character it cannot use.
  if (error != std::errc() || end != last) return std::nullopt;
  return value;
}

IniFile parse_ini(const std::string& text) {
  IniFile ini;
  // Null until the first section header. Later it points into the map, whose elements stay in
  // place when more sections are added.
  std::map<std::string, std::string>* section = nullptr;
  for (const std::string& raw : split_lines(text)) {
    if (!is_utf8(raw)) {
      // Makes read_config_file write the file again even if all the remaining values are valid.
      ini.unreadable_lines = true;
      continue;
    }
    const std::string line = strip(raw);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    // The size check keeps "[]" from opening a section without a name. It has no separator either,
    // so it is dropped below and the section before it stays open.
    if (line.front() == '[' && line.back() == ']' && line.size() > 2) {
      // A section that appears twice is continued, not replaced.
      section = &ini.sections[line.substr(1, line.size() - 2)];
      continue;
    }
    // The first of the two signs splits the line, so the value may hold either: "default_folder =
    // C:\Lists" splits at the equals sign and keeps the colon.
    const auto separator = line.find_first_of("=:");
    if (section == nullptr || separator == std::string::npos) continue;
    const std::string key = lower(strip(line.substr(0, separator)));
    if (key.empty()) continue;
    (*section)[key] = strip(line.substr(separator + 1));
  }
  return ini;
}

bool fits_config_line(const std::string& value) {
  return is_utf8(value) && value.find_first_of("\r\n") == std::string::npos && strip(value) == value;
}

std::string config_text() {
  std::ostringstream out;
  const char* end = LINE_END;
  out << "[General]" << end                                         //
      << "dark_theme = " << bool_text(dark_theme) << end            //
      << "larger_font = " << bool_text(larger_font) << end          //
      << "position_control = " << position_control << end           //
      << "position_arrows = " << position_arrows << end             //
      << "sound = " << bool_text(sound) << end                      //
      << "timer_length = " << timer_length << end                   //
      << end                                                        //
      << "[Vocabulary]" << end                                      //
      << "selection = " << selection << end                         //
      << "default_folder = " << default_folder << end               //
      << "default_file = " << default_file << end                   //
      << end;
  return out.str();
}

void default_settings() {
  dark_theme = false;
  larger_font = false;
  position_control = 0;
  position_arrows = 0;
  sound = true;
  timer_length = 5;
  selection = "source";
  default_folder = HOME_DIR;
  default_file = "";
}

bool read_config_file(const IniFile& config) {
  // The defaults come first, so a key that is missing or refused still has a usable value.
  default_settings();
  bool rewrite = config.unreadable_lines;
  for (const Key& key : KEYS) {
    auto section = config.sections.find(key.section);
    if (section == config.sections.end()) {
      rewrite = true;
      continue;
    }
    auto entry = section->second.find(key.name);
    // A missing key just keeps its default; unlike a missing section or a refused value, it does
    // not cause a write.
    if (entry == section->second.end()) continue;
    if (!set_value(key.name, entry->second)) rewrite = true;
  }
  if (!path_exists(default_folder)) {
    default_folder = HOME_DIR;
    rewrite = true;
  }
  // An empty default_file means that no list is chosen, so it is kept without looking for a file.
  // A list that has since been moved or deleted falls back to that state.
  if (!default_file.empty() && !path_exists(default_file)) {
    default_file = "";
    rewrite = true;
  }
  // Runs after all corrections, so several of them cost one write and the file gets the corrected
  // values.
  if (rewrite) save_config_file();
  return rewrite;
}

bool save_config_file(Gtk::Window* parent, const FileCalls& calls) {
  // Through a temporary file and a rename: an interrupted write leaves the
  // old file whole instead of a half-written one that would lose every value.
  const std::string failure = write_file_atomically(CONFIG_FILE, config_text(), calls);
  if (failure.empty()) return true;

  // A folder that refuses a new file is a folder the user may not write to,
  // as for the vocabulary lists.
  const bool no_permission = failure == "create";
  const std::string message = no_permission
                                  ? _("Could not save configuration file: No write permissions.")
                                  : _("Could not save configuration file.");
  // The saves made while loading pass no parent, so a failure there does not open a dialog.
  if (parent == nullptr) {
    std::cerr << APP << ": " << message << " (" << CONFIG_FILE << ")\n";
    return false;
  }
  Gtk::MessageDialog dialog(*parent, message, false, Gtk::MESSAGE_ERROR, Gtk::BUTTONS_CLOSE, true);
  dialog.run();
  return false;
}

void get_settings() {
  // Binary mode hands the line ends to split_lines as they stand in the file.
  std::ifstream file(fs::u8path(CONFIG_FILE), std::ios::binary);
  if (file) {
    std::ostringstream text;
    text << file.rdbuf();
    read_config_file(parse_ini(text.str()));
    return;
  }
  // With an error code the call does not throw when the folder cannot be made, and the program
  // goes on with the defaults.
  std::error_code error;
  fs::create_directories(fs::u8path(CONFIG_DIR), error);
  default_settings();
  // Nothing to flush: defaults that a power cut loses are written again at
  // the next start, and the flushes cost a new user's first start a few
  // milliseconds.
  save_config_file(nullptr, unflushed_file_calls());
}

}  // namespace settings
