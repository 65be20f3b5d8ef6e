#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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

// The manual follows the language of the program's texts: the first of the
// user's languages with a catalogue decides.
TEST_F(Location, ManualInTheLanguageTheProgramSpeaks) {
  make("help/de");
  make("locale/de/LC_MESSAGES");
  make("locale/fr/LC_MESSAGES");
  testing_support::write_text(home / "help/index.html", "English");
  testing_support::write_text(home / "help/de/index.html", "Deutsch");
  testing_support::write_text(home / "locale/de/LC_MESSAGES/dravonel.mo", "catalogue");
  testing_support::write_text(home / "locale/fr/LC_MESSAGES/dravonel.mo", "catalogue");
  struct Case {
    std::vector<std::string> languages;
    fs::path page;
  };
  const Case cases[] = {
      {{"de_DE.UTF-8", "de_DE", "de.UTF-8", "de", "C"}, "help/de/index.html"},
      {{"de_AT", "de", "C"}, "help/de/index.html"},
      {{"en_GB", "en", "C"}, "help/index.html"},
      // No catalogue for English: gettext, and so the program, goes on to German.
      {{"en", "de", "C"}, "help/de/index.html"},
      {{"it", "de", "C"}, "help/de/index.html"},
      // French texts, but no French manual: the English one.
      {{"fr", "de", "C"}, "help/index.html"},
      {{"C", "de"}, "help/index.html"},
      {{}, "help/index.html"},
  };
  for (const Case& c : cases) {
    std::string languages;
    for (const std::string& language : c.languages) languages += language + ":";
    EXPECT_EQ(settings::manual_page(home / "help", home / "locale", c.languages), home / c.page) << languages;
  }
}

}  // namespace
