#include "settings/text.hpp"

#include <glib.h>
#include <glib/gstdio.h>
#include <gtk/gtk.h>

#include <filesystem>


namespace settings {

std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::string strip(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n\f\v";
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return "";
  const auto last = text.find_last_not_of(blanks);
  return std::string(text.substr(first, last - first + 1));
}

std::string fill(std::string_view format, std::string_view value) {
  std::string result(format);
  if (auto at = result.find("{}"); at != std::string::npos) result.replace(at, 2, value);
  return result;
}

namespace {

bool has_right_to_left(std::string_view text) {
  for (const char* c = text.data(); c < text.data() + text.size(); c = g_utf8_next_char(c)) {
    switch (g_unichar_get_script(g_utf8_get_char(c))) {
      case G_UNICODE_SCRIPT_ARABIC:
      case G_UNICODE_SCRIPT_HEBREW:
      case G_UNICODE_SCRIPT_SYRIAC:
      case G_UNICODE_SCRIPT_THAANA:
      case G_UNICODE_SCRIPT_NKO:
        return true;
      default:
        break;
    }
  }
  return false;
}

}  // namespace

std::string isolate(std::string_view text, std::string_view around) {
  if (text.empty() || !is_utf8(text) || !is_utf8(around)) return std::string(text);
  if (gtk_widget_get_default_direction() != GTK_TEXT_DIR_RTL && !has_right_to_left(text) &&
      !has_right_to_left(around))
    return std::string(text);
  return "\u2068" + std::string(text) + "\u2069";
}

std::string fill_isolated(std::string_view format, std::string_view value) {
  return fill(format, isolate(value, format));
}

std::string base_name(const std::string& path) {
  gchar* name = g_filename_display_basename(path.c_str());
  std::string result(name);
  g_free(name);
  return result;
}

bool path_exists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::exists(std::filesystem::u8path(path), error);
}

bool is_utf8(std::string_view text) {
  return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
}

std::string visible_text(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  const char* next = text.data();
  const char* const end = next + text.size();
  while (next < end) {
    const gunichar c = g_utf8_get_char_validated(next, end - next);
    // Not UTF-8, or a NUL byte (answered as -2 too).
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
      ++next;
      continue;
    }
    const char* after = g_utf8_next_char(next);
    const bool invisible = c == 0xFEFF || c == 0x200B || c == 0x2060;
    if (!invisible && g_unichar_type(c) != G_UNICODE_CONTROL) result.append(next, after);
    next = after;
  }
  return result;
}

std::string utf8_path(const std::string& filename) {
  gchar* converted = g_filename_to_utf8(filename.c_str(), -1, nullptr, nullptr, nullptr);
  if (converted == nullptr) converted = g_filename_display_name(filename.c_str());
  std::string result(converted);
  g_free(converted);
  return result;
}

std::string filename_of(const std::string& utf8) {
  gchar* converted = g_filename_from_utf8(utf8.c_str(), -1, nullptr, nullptr, nullptr);
  if (converted == nullptr) return utf8;
  std::string result(converted);
  g_free(converted);
  return result;
}

bool read_file(const std::string& path, std::string& content) {
  // Unlike a stream, GLib reports a folder and every read error as a failure
  // instead of answering a shortened text.
  gchar* data = nullptr;
  gsize length = 0;
  if (!g_file_get_contents(path.c_str(), &data, &length, nullptr)) return false;
  content.assign(data, length);
  g_free(data);
  return true;
}

}  // namespace settings
