// Replacing a file without ever leaving it half written.
#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "settings/text.hpp"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace settings {

namespace {

#ifdef _WIN32
long long write_call(int fd, const char* data, std::size_t size) {
  return _write(fd, data, static_cast<unsigned>(size));
}
int flush_call(int fd) { return _commit(fd); }
int close_call(int fd) { return _close(fd); }
int rename_call(const char* from, const char* to) {
  gunichar2* from_wide = g_utf8_to_utf16(from, -1, nullptr, nullptr, nullptr);
  gunichar2* to_wide = g_utf8_to_utf16(to, -1, nullptr, nullptr, nullptr);
  const bool moved = from_wide && to_wide &&
                     MoveFileExW(reinterpret_cast<LPCWSTR>(from_wide), reinterpret_cast<LPCWSTR>(to_wide),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  g_free(from_wide);
  g_free(to_wide);
  return moved ? 0 : -1;
}
#else
long long write_call(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }
int flush_call(int fd) { return ::fsync(fd); }
int close_call(int fd) { return ::close(fd); }
int rename_call(const char* from, const char* to) { return ::rename(from, to); }
#endif
int no_flush(int) { return 0; }

std::string folder_of(const std::string& path) {
  gchar* folder = g_path_get_dirname(path.c_str());
  std::string result(folder);
  g_free(folder);
  return result;
}

// The file that a chain of links ends in; the path itself when it is no link.
std::string link_target(std::string path) {
#ifndef _WIN32
  for (int hop = 0; hop < 40; ++hop) {
    gchar* target = g_file_read_link(path.c_str(), nullptr);
    if (target == nullptr) break;
    path = g_path_is_absolute(target) ? std::string(target) : folder_of(path) + G_DIR_SEPARATOR_S + target;
    g_free(target);
  }
#endif
  return path;
}

bool write_all(const FileCalls& calls, int fd, std::string_view content) {
  std::size_t written = 0;
  while (written < content.size()) {
    const long long n = calls.write(fd, content.data() + written, content.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

// Makes a rename in the folder last through a power cut. A folder that
// cannot be flushed still holds the new file, so this never fails the write.
void flush_folder(const FileCalls& calls, const std::string& folder) {
#ifndef _WIN32
  const int fd = g_open(folder.c_str(), O_RDONLY | O_DIRECTORY, 0);
  if (fd < 0) return;
  calls.flush(fd);
  ::close(fd);
#else
  (void)calls;
  (void)folder;
#endif
}

}  // namespace

const FileCalls& system_file_calls() {
  static const FileCalls calls{write_call, flush_call, close_call, rename_call};
  return calls;
}

const FileCalls& unflushed_file_calls() {
  static const FileCalls calls{write_call, no_flush, close_call, rename_call};
  return calls;
}

std::string write_file_atomically(const std::string& path, std::string_view content,
                                  const FileCalls& calls) {
  const std::string target = link_target(path);
  const std::string folder = folder_of(target);
  // The rename would replace a file that is not to be written, as a
  // read-only list that a teacher keeps safe: refuse it as the system would.
  GStatBuf old_file;
  const bool exists = g_stat(target.c_str(), &old_file) == 0;
  if (exists && S_ISREG(old_file.st_mode) &&
      (g_access(target.c_str(), W_OK) != 0 || (old_file.st_mode & 0222) == 0))
    return "create";
  gchar* name = g_path_get_basename(target.c_str());
  // Hidden, and unique: never an existing file such as an editor's backup.
  std::string temporary = folder + G_DIR_SEPARATOR_S + "." + name + ".XXXXXX";
  g_free(name);
  const int fd = g_mkstemp_full(temporary.data(), O_WRONLY
#ifdef _WIN32
                                                      | O_BINARY
#endif
                                , 0666);
  if (fd < 0) return "create";

  // A new file has the permissions that the user's mask gives any new file;
  // a replaced one keeps its own.
  bool ok = true;
#ifndef _WIN32
  if (exists) ok = fchmod(fd, old_file.st_mode & 07777) == 0;
#endif
  ok = ok && write_all(calls, fd, content) && calls.flush(fd) == 0;
  ok = calls.close(fd) == 0 && ok;
  ok = ok && calls.rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) {
    g_remove(temporary.c_str());
    return "write";
  }
  flush_folder(calls, folder);
  return "";
}

}  // namespace settings
