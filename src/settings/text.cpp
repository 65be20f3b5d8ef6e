#include "settings/text.hpp"

#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>


#include <cerrno>
#include <filesystem>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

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

std::string write_file_atomically(const std::string& path, std::string_view content) {
  const std::string temporary = path + "~";
  const int fd = g_open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC
#ifdef _WIN32
                                               | O_BINARY
#endif
                        , 0666);
  if (fd < 0) return "create";
  bool ok = true;
  std::size_t written = 0;
  while (ok && written < content.size()) {
#ifdef _WIN32
    const auto n = _write(fd, content.data() + written, static_cast<unsigned>(content.size() - written));
#else
    const auto n = ::write(fd, content.data() + written, content.size() - written);
    if (n < 0 && errno == EINTR) continue;
#endif
    if (n <= 0) ok = false; else written += static_cast<std::size_t>(n);
  }
#ifdef _WIN32
  ok = ok && _commit(fd) == 0;
  ok = (_close(fd) == 0) && ok;
  if (ok) {
    gunichar2* from = g_utf8_to_utf16(temporary.c_str(), -1, nullptr, nullptr, nullptr);
    gunichar2* to = g_utf8_to_utf16(path.c_str(), -1, nullptr, nullptr, nullptr);
    ok = from && to &&
         MoveFileExW(reinterpret_cast<LPCWSTR>(from), reinterpret_cast<LPCWSTR>(to),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    g_free(from);
    g_free(to);
  }
#else
  ok = ok && fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(temporary.c_str(), path.c_str()) == 0;
#endif
  if (!ok) {
    g_remove(temporary.c_str());
    return "write";
  }
  return "";
}

}  // namespace settings
