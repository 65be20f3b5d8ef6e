/*
 * Builds small folder trees under a temporary home and checks which root, data and locale folders
 * settings::locate_data picks for a program in a given folder. The fixture keeps the two system
 * paths fixed and varies just the program's folder. One table-driven test creates the folders of a
 * case, asks for the location and compares all three paths with the expected ones.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "settings/paths.hpp"
#include "support/fixtures.hpp"

namespace fs = std::filesystem;

namespace {

class Location : public testing_support::TempHome {
 protected:
  void make(const fs::path& folder) { fs::create_directories(home / folder); }
  settings::DataLocation locate(const fs::path& program) {
    return settings::locate_data(home / "usr/share/dravonel", home / "usr/share/locale",
                                 home / program);
  }
};

// Where the program looks for its data, from the system's prefix to a build tree.
TEST_F(Location, FromTheInstalledFoldersToTheBuildTree) {
  struct Case {
    const char* name;
    std::vector<fs::path> folders;
    fs::path program;
    std::string root, data, locale;  // relative to HOME; root empty when installed
  };
  // In "installed" the folders beside opt/bin are complete too, so the system's pair has to win.
  // In "share without locale" root/usr/share/dravonel exists alone, which is not enough, and
  // root/usr/data is expected instead.
  const Case cases[] = {
      {"installed", {"usr/share/dravonel", "usr/share/locale", "opt/bin", "opt/share/dravonel",
                     "opt/share/locale"},
       "opt/bin", "", "usr/share/dravonel", "usr/share/locale"},
      {"unpacked package", {"usr/share/locale", "root/usr/share/dravonel", "root/usr/share/locale"},
       "root/usr/bin", "", "root/usr/share/dravonel", "root/usr/share/locale"},
      {"share without locale", {"root/usr/share/dravonel", "root/usr/data"}, "root/usr/bin",
       "root/usr", "root/usr/data", "root/usr/locale"},
      {"build tree", {"build/data", "build/src"}, "build/src", "build", "build/data",
       "build/locale"},
      {"program beside its data", {"app/data"}, "app", "app", "app/data", "app/locale"},
  };
  for (const Case& c : cases) {
    // Folders left from an earlier case could be found in a later one, so each case starts from an
    // empty home.
    fs::remove_all(home);
    fs::create_directories(home);
    for (const fs::path& folder : c.folders) make(folder);
    const settings::DataLocation found = locate(c.program);
    const auto at = [this](const std::string& relative) { return (home / relative).string(); };
    // An installed program has an empty root, which at("") would turn into the home folder.
    EXPECT_EQ(found.root_dir, c.root.empty() ? "" : at(c.root)) << c.name;
    EXPECT_EQ(found.data_dir, at(c.data)) << c.name;
    EXPECT_EQ(found.locale_dir, at(c.locale)) << c.name;
  }
}

}  // namespace
