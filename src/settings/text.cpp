#include "settings/text.hpp"

#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#ifdef _WIN32
#include <io.h>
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
  gchar* name = g_path_get_basename(path.c_str());
  std::string result(name);
  g_free(name);
  return result;
}

bool is_utf8(std::string_view text) {
  return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
}

bool read_file(const std::string& path, std::string& content) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream buffer;
  buffer << file.rdbuf();
  if (file.bad()) return false;
  content = buffer.str();
  // A folder opens on some systems but gives no text and a failed read.
  return !(content.empty() && file.fail() && !file.eof());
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
#endif
    if (n <= 0) ok = false; else written += static_cast<std::size_t>(n);
  }
#ifdef _WIN32
  ok = ok && _commit(fd) == 0;
  ok = (_close(fd) == 0) && ok;
  if (ok) ok = MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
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
