#include "settings/paths.hpp"

#include <glib.h>

#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#endif

#include "install_paths.hpp"

namespace fs = std::filesystem;

namespace settings {

const std::string APP = "dravonel";
const std::string APP_ID = install::APP_ID;
const std::string VERSION = install::VERSION;

std::string HOME_DIR;
std::string CONFIG_DIR;
std::string CONFIG_FILE;
std::string TEAMS_FILE;
std::string VOC_LISTS_FILE;
std::string ROOT_DIR;
std::string DATA_DIR;
std::string LOCALE_DIR;
std::string PIXMAPS_DIR;
std::string SOUNDS_DIR;
std::string UI_DIR;
std::string HELP_DIR;
std::string LISTS_DIR;

namespace {

bool exists_at(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

std::string home_dir() {
  // HOME first, so that a changed HOME (tests, sudo -H) is honoured.
  if (const char* home = g_getenv("HOME"); home && *home) return home;
  return g_get_home_dir();
}

}  // namespace

DataLocation locate_data(const fs::path& installed_data, const fs::path& installed_locale,
                         const fs::path& program_dir) {
  if (exists_at(installed_data) && exists_at(installed_locale))
    return {"", installed_data.string(), installed_locale.string()};
  std::error_code error;
  fs::path own = fs::absolute(program_dir, error).lexically_normal();
  // A whole prefix moved elsewhere, such as an unpacked package, keeps its
  // share/ beside its bin/.
  const fs::path share = own.parent_path() / "share";
  const fs::path moved_data = share / installed_data.filename();
  if (own.filename() == "bin" && exists_at(moved_data) && exists_at(share / "locale"))
    return {"", moved_data.string(), (share / "locale").string()};
  fs::path root = own.parent_path();
  if (!exists_at(root / "data")) root = own;
  return {root.string(), (root / "data").string(), (root / "locale").string()};
}

fs::path manual_page(const fs::path& help_dir, const fs::path& locale_dir,
                     const std::vector<std::string>& languages) {
  // Gettext goes down the list to the first catalogue it finds; the C
  // locale ends the list with the untranslated, English texts.
  for (const std::string& language : languages) {
    if (language == "C" || language == "POSIX") break;
    if (!exists_at(locale_dir / language / "LC_MESSAGES" / (APP + ".mo"))) continue;
    const fs::path page = help_dir / language / "index.html";
    if (exists_at(page)) return page;
    break;
  }
  return help_dir / "index.html";
}

namespace {

std::vector<std::string> language_names() {
  std::vector<std::string> names;
  for (const gchar* const* name = g_get_language_names(); *name; ++name) names.emplace_back(*name);
  return names;
}

}  // namespace

std::string manual_uri() { return file_uri(manual_page(HELP_DIR, LOCALE_DIR, language_names()).string()); }

fs::path program_dir() {
  std::error_code error;
#ifdef _WIN32
  wchar_t buffer[32768];
  DWORD length = GetModuleFileNameW(nullptr, buffer, 32768);
  fs::path exe(std::wstring(buffer, length));
#else
  fs::path exe = fs::read_symlink("/proc/self/exe", error);
#endif
  fs::path canonical = fs::canonical(exe, error);
  return (error ? exe : canonical).parent_path();
}

std::vector<std::string> sample_lists(const std::string& folder) {
  std::vector<std::string> lists;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::u8path(folder), error)) {
    const fs::path& path = entry.path();
    if (path.extension() == ".csv" && entry.is_regular_file(error)) lists.push_back(path.string());
  }
  std::sort(lists.begin(), lists.end());
  return lists;
}

bool is_sample_list(const std::string& path) {
  std::error_code error;
  return fs::equivalent(fs::u8path(path).parent_path(), fs::u8path(LISTS_DIR), error);
}

std::string file_uri(const std::string& path) {
  gchar* filename = g_filename_from_utf8(path.c_str(), -1, nullptr, nullptr, nullptr);
  gchar* uri = g_filename_to_uri(filename ? filename : path.c_str(), nullptr, nullptr);
  std::string result = uri ? uri : "";
  g_free(uri);
  g_free(filename);
  return result;
}

void init_paths() {
  HOME_DIR = home_dir();
#ifdef _WIN32
  const char* appdata = g_getenv("APPDATA");
  CONFIG_DIR = (fs::path(appdata ? appdata : HOME_DIR) / APP).string();
#else
  CONFIG_DIR = (fs::path(HOME_DIR) / ".config" / APP).string();
#endif
  CONFIG_FILE = (fs::path(CONFIG_DIR) / "config.ini").string();
  TEAMS_FILE = (fs::path(CONFIG_DIR) / "teams.txt").string();
  VOC_LISTS_FILE = (fs::path(CONFIG_DIR) / "voc_lists.txt").string();

  DataLocation location = locate_data(install::PKGDATADIR, install::LOCALEDIR, program_dir());
  ROOT_DIR = location.root_dir;
  DATA_DIR = location.data_dir;
  LOCALE_DIR = location.locale_dir;
  PIXMAPS_DIR = (fs::path(DATA_DIR) / "pixmaps").string();
  SOUNDS_DIR = (fs::path(DATA_DIR) / "sounds").string();
  UI_DIR = (fs::path(DATA_DIR) / "ui").string();
  HELP_DIR = (fs::path(DATA_DIR) / "help").string();
  LISTS_DIR = (fs::path(DATA_DIR) / "lists").string();
}

}  // namespace settings
