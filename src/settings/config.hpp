// The nine configuration values and their file config.ini.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "settings/text.hpp"

namespace Gtk {
class Window;
}

namespace settings {

// Current values; every reader takes them at the moment of use.
extern bool dark_theme;
extern bool larger_font;
extern int position_control;
extern int position_arrows;
extern bool sound;
extern int timer_length;
extern std::string selection;
extern std::string default_folder;
extern std::string default_file;

// A parsed config.ini: section name (exact) to key (lower case) to value.
struct IniFile {
  std::map<std::string, std::map<std::string, std::string>> sections;
  // Lines were left out for not being UTF-8: the file needs writing anew.
  bool unreadable_lines = false;
};

// Parses INI text. Text before the first section is ignored; for a key given
// twice the last one counts. A line that is not UTF-8 is left out, so one
// damaged value costs only its own key.
IniFile parse_ini(const std::string& text);

// Whether a text value is read back from config.ini exactly as written: one
// line of UTF-8 without blanks at either end.
bool fits_config_line(const std::string& value);

std::optional<bool> parse_bool(const std::string& text);
std::optional<int> parse_int(const std::string& text);

// The thirteen lines of the file for the current values.
std::string config_text();

void get_settings();
void default_settings();
// Takes the values from a parsed file; writes the file once when anything
// had to be corrected. Answers whether it wrote.
bool read_config_file(const IniFile& config);
// Writes the current values. On failure a dialog over `parent` says so, or
// without a parent one line on standard error. Answers whether it wrote.
bool save_config_file(Gtk::Window* parent = nullptr,
                      const FileCalls& calls = system_file_calls());

}  // namespace settings
