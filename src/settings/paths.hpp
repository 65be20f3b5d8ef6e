// Where the program finds its installed data and keeps its per-user files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace settings {

extern const std::string APP;
extern const std::string APP_ID;
extern const std::string VERSION;

#ifdef _WIN32
inline constexpr const char* LINE_END = "\r\n";
#else
inline constexpr const char* LINE_END = "\n";
#endif

// Set by init_paths(); read-only for everybody else.
extern std::string HOME_DIR;
extern std::string CONFIG_DIR;
extern std::string CONFIG_FILE;
extern std::string TEAMS_FILE;
extern std::string VOC_LISTS_FILE;
extern std::string ROOT_DIR;  // only set when the data is found beside the program
extern std::string DATA_DIR;
extern std::string LOCALE_DIR;
extern std::string PIXMAPS_DIR;
extern std::string SOUNDS_DIR;
extern std::string UI_DIR;
extern std::string HELP_DIR;
// The sample lists for a first lesson.
extern std::string LISTS_DIR;

struct DataLocation {
  std::string root_dir;  // empty for an installed program
  std::string data_dir;
  std::string locale_dir;
};

// The location rule: the installed folders when both exist, otherwise the
// same folders under share/ beside a bin/ that holds the program (a prefix
// moved as a whole), otherwise data/ and locale/ in the parent of the
// program's folder, or in the program's folder itself when that parent has no
// data entry.
DataLocation locate_data(const std::filesystem::path& installed_data,
                         const std::filesystem::path& installed_locale,
                         const std::filesystem::path& program_dir);

// The manual's start page for the user's languages, most wanted first (as
// g_get_language_names gives them): the page in the first language that has a
// catalogue, so the one the program speaks, when the manual is written in it;
// the English page otherwise.
std::filesystem::path manual_page(const std::filesystem::path& help_dir,
                                  const std::filesystem::path& locale_dir,
                                  const std::vector<std::string>& languages);

// The start page of the manual that ships with the program, in the language
// the program speaks now, as a file URI: it opens in the browser without
// internet.
std::string manual_uri();

// The file URI of an absolute UTF-8 path.
std::string file_uri(const std::string& path);

// The folder of the running executable, links resolved.
std::filesystem::path program_dir();

// The sample lists in `folder`: its .csv files, by name. None when the
// folder is missing.
std::vector<std::string> sample_lists(const std::string& folder = LISTS_DIR);

// Whether a list is one of the sample lists.
bool is_sample_list(const std::string& path);

// Computes every path from the environment (HOME, APPDATA) and the program's
// location. Called once at start; tests call it again after changing HOME.
void init_paths();

}  // namespace settings
