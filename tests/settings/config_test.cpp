/*
 * Checks how the settings are read from the configuration file, corrected and written back. Each
 * case of the table supplies a file text, or none, as a function of the temporary home folder. One
 * parameterised test writes that text, calls get_settings, compares the file before and after, and
 * then lets the case look at the global settings. The remaining tests set globals directly and
 * send them through the writing and reading code, or call the value parsers alone. The settings
 * are shared globals, so each test loads or resets them before it relies on them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <random>

#include "settings/config.hpp"
#include "settings/paths.hpp"
#include "support/fixtures.hpp"

namespace fs = std::filesystem;
using testing_support::read_text;
using testing_support::write_text;

namespace {

std::string config_file(const std::string& general, const std::string& vocabulary) {
  return "[General]\n" + general + "\n[Vocabulary]\n" + vocabulary + "\n";
}

// The exact file written for a new user, with the blank line at its end. The order of the keys and
// the spelling of the booleans are part of the comparison.
std::string default_file_text(const std::string& home) {
  return "[General]\ndark_theme = False\nlarger_font = False\nposition_control = 0\n"
         "position_arrows = 0\nsound = True\ntimer_length = 5\n\n[Vocabulary]\n"
         "selection = source\ndefault_folder = " +
         home + "\ndefault_file = \n\n";
}

// Every value differs from its default, so a key that was not read cannot pass unnoticed.
const std::string GENERAL =
    "dark_theme = True\nlarger_font = True\nposition_control = 1\nposition_arrows = 1\n"
    "sound = False\ntimer_length = 9\n";

struct ConfigCase {
  const char* name;
  // The file's text, given the home folder; nothing: no configuration folder.
  std::function<std::optional<std::string>(const std::string& home)> file;
  // True if reading has to correct something, such as a missing section, a value that cannot be
  // parsed or a path that is gone. A missing key alone is no reason to rewrite.
  bool rewritten;
  std::function<void(const std::string& home)> check;
};

class ConfigFile : public testing_support::TempHome,
                   public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(ConfigFile, ReadsValuesAndRewritesOnlyWhenCorrected) {
  const ConfigCase& c = GetParam();
  // Some cases name these paths. They have to exist before the settings are read, as a path that
  // does not exist is replaced by its default.
  fs::create_directories(home / "lists");
  write_text(home / "lists" / "words.csv", "u,a,b\n");
  const std::optional<std::string> before = c.file(home.string());
  // Without a text not even the configuration folder is made, so the program has to create it
  // itself.
  if (before) write_text(settings::CONFIG_FILE, *before);

  settings::get_settings();

  const std::string after = read_text(settings::CONFIG_FILE);
  if (c.rewritten) {
    EXPECT_NE(before.value_or(""), after);
    // A corrected file holds all the current settings, not just the key that was wrong.
    EXPECT_EQ(after, settings::config_text());
    // One heading and six keys, a blank line, one heading and three keys, and a closing blank
    // line: 1 + 6 + 1 + 1 + 3 + 1 = 13.
    EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), 13);
  } else {
    // Without a correction the file stays the same to the byte, so comments, line ends and the
    // user's own spelling survive.
    EXPECT_EQ(before.value_or(""), after);
  }
  c.check(home.string());
}

// A section that needs no correction, so that a case using it is rewritten only because of its
// other section.
const std::string VOCABULARY_OK = "selection = source\ndefault_folder = HOME\ndefault_file = \n";

// Puts the real folder in place of each HOME. The search starts again from the beginning after
// every replacement, so it ends only if the folder's path does not itself contain HOME in
// capitals.
std::string with_home(std::string text, const std::string& home) {
  for (auto at = text.find("HOME"); at != std::string::npos; at = text.find("HOME"))
    text.replace(at, 4, home);
  return text;
}

// The home folder is not known while the table is built, so this keeps the text by value and fills
// in the folder when the test runs.
auto file(std::string text) {
  return [text](const std::string& home) -> std::optional<std::string> { return with_home(text, home); };
}

void expect_defaults(const std::string& home) {
  EXPECT_FALSE(settings::dark_theme);
  EXPECT_FALSE(settings::larger_font);
  EXPECT_EQ(settings::position_control, 0);
  EXPECT_EQ(settings::position_arrows, 0);
  EXPECT_TRUE(settings::sound);
  EXPECT_EQ(settings::timer_length, 5);
  EXPECT_EQ(settings::selection, "source");
  EXPECT_EQ(settings::default_folder, home);
  EXPECT_EQ(settings::default_file, "");
}

// The unused parameter gives this function the same shape as expect_defaults and the check of a
// case.
void expect_general_values(const std::string&) {
  EXPECT_TRUE(settings::dark_theme);
  EXPECT_TRUE(settings::larger_font);
  EXPECT_EQ(settings::position_control, 1);
  EXPECT_EQ(settings::position_arrows, 1);
  EXPECT_FALSE(settings::sound);
  EXPECT_EQ(settings::timer_length, 9);
}

const ConfigCase CASES[] = {
    {"NoFolder", [](const std::string&) { return std::nullopt; }, true,
     [](const std::string& home) {
       expect_defaults(home);
       EXPECT_EQ(read_text(settings::CONFIG_FILE), default_file_text(home));
     }},
    {"EmptyFile", file(""), true, expect_defaults},
    // One damaged line costs only its own key.
    {"NotUtf8", file("[General]\ndark_theme = \xff\xfe\n"), true, expect_defaults},
    {"OneLineNotUtf8",
     file(config_file("dark_theme = True\ntimer_length = 9 \xfc\nsound = False",
                      "selection = target\ndefault_folder = HOME\n")),
     true,
     [](const std::string& home) {
       // The keys before and after the damaged line keep their values; only timer_length falls
       // back to 5.
       EXPECT_TRUE(settings::dark_theme);
       EXPECT_EQ(settings::timer_length, 5);
       EXPECT_FALSE(settings::sound);
       EXPECT_EQ(settings::selection, "target");
       EXPECT_EQ(settings::default_folder, home);
     }},
    {"NoVocabularySection", file("[General]\n" + GENERAL), true,
     [](const std::string& home) {
       expect_general_values(home);
       EXPECT_EQ(settings::selection, "source");
       EXPECT_EQ(settings::default_folder, home);
     }},
    {"MissingKeyNoRewrite",
     file(config_file("dark_theme = False\ntimer_length = 7\n", VOCABULARY_OK)), false,
     [](const std::string&) {
       // The file has no sound key: the default applies and the file is left alone.
       EXPECT_TRUE(settings::sound);
       EXPECT_EQ(settings::timer_length, 7);
     }},
    {"AllValuesRead",
     file(config_file(GENERAL, "selection = both\ndefault_folder = HOME/lists\n"
                               "default_file = HOME/lists/words.csv\n")),
     false,
     [](const std::string& home) {
       expect_general_values(home);
       EXPECT_EQ(settings::selection, "both");
       EXPECT_EQ(settings::default_folder, home + "/lists");
       EXPECT_EQ(settings::default_file, home + "/lists/words.csv");
     }},
    {"BooleanWordsAndKeyCase",
     file(config_file("Dark_Theme = yes\nLARGER_FONT = On\nsound = 0\n", VOCABULARY_OK)), false,
     [](const std::string&) {
       EXPECT_TRUE(settings::dark_theme);
       EXPECT_TRUE(settings::larger_font);
       EXPECT_FALSE(settings::sound);
     }},
    {"InvalidIntegerAndBoolean",
     file(config_file("timer_length = five\nsound = maybe\nposition_control = 2\n", VOCABULARY_OK)),
     true,
     [](const std::string&) {
       EXPECT_EQ(settings::timer_length, 5);
       EXPECT_TRUE(settings::sound);
       // This value could be read, so it is kept although its two neighbours fall back to their
       // defaults.
       EXPECT_EQ(settings::position_control, 2);
     }},
    {"IntegersOutOfUsualRange",
     file(config_file("timer_length = 0\nposition_control = 2\nposition_arrows = -1\n",
                      VOCABULARY_OK)),
     false,
     [](const std::string&) {
       // Integers are not held to a range: zero, a larger value and a negative one are taken as
       // they are and cause no rewrite.
       EXPECT_EQ(settings::timer_length, 0);
       EXPECT_EQ(settings::position_control, 2);
       EXPECT_EQ(settings::position_arrows, -1);
     }},
    {"AnySelectionWord", file(config_file("", "selection = random\ndefault_folder = HOME\n")), false,
     [](const std::string&) { EXPECT_EQ(settings::selection, "random"); }},
    {"DeletedFolderAndFile",
     file(config_file("", "default_folder = HOME/gone\ndefault_file = HOME/gone.csv\n")), true,
     [](const std::string& home) {
       EXPECT_EQ(settings::default_folder, home);
       EXPECT_EQ(settings::default_file, "");
     }},
    {"ColonCommentsAndLineEnds",
     file("# comment\r\n[General]\r\ndark_theme: true\r; comment\rtimer_length :3\r\n\r\n"
          "[Vocabulary]\ndefault_folder = HOME\n"),
     false,
     [](const std::string&) {
       // A lone carriage return ends a line as well. Otherwise the comment and timer_length would
       // belong to the line of dark_theme.
       EXPECT_TRUE(settings::dark_theme);
       EXPECT_EQ(settings::timer_length, 3);
     }},
    {"TextBeforeSectionsAndRepeatedKeys",
     file("junk without section\ntimer_length = 1\n[General]\ntimer_length = 2\n"
          "timer_length = 8\n[Vocabulary]\ndefault_folder = HOME\n[General]\nsound = off\n"),
     false,
     [](const std::string&) {
       // The 1 stands before any section and is ignored, and of the 2 and the 8 the later one
       // wins. The second [General] adds sound to the first and does not replace it.
       EXPECT_EQ(settings::timer_length, 8);
       EXPECT_FALSE(settings::sound);
     }},
    {"SectionNamesAreExact", file("[general]\ndark_theme = True\n[Vocabulary]\n"), true,
     [](const std::string&) { EXPECT_FALSE(settings::dark_theme); }},
};

INSTANTIATE_TEST_SUITE_P(Cases, ConfigFile, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

class ConfigSave : public testing_support::TempHome {};

TEST_F(ConfigSave, PathWithSpecialCharactersRoundTrips) {
  const fs::path folder = home / "50% a;b=c: d";
  // The folder has to exist, because reading the settings replaces a missing default folder by the
  // home folder.
  fs::create_directories(folder);
  settings::default_settings();
  settings::default_folder = folder.string();
  fs::create_directories(settings::CONFIG_DIR);
  ASSERT_TRUE(settings::save_config_file());
  // Cleared so that the value checked below can only have come from the file.
  settings::default_folder.clear();
  settings::get_settings();
  EXPECT_EQ(settings::default_folder, folder.string());
}

TEST_F(ConfigSave, WriteFailureAtStartPrintsOneLineAndGoesOn) {
  // A folder in place of the file cannot be written: the values stay.
  fs::create_directories(fs::path(settings::CONFIG_FILE));
  testing::internal::CaptureStderr();
  settings::get_settings();
  const std::string error = testing::internal::GetCapturedStderr();
  EXPECT_NE(error.find("Could not save configuration file"), std::string::npos);
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1);
  EXPECT_EQ(settings::timer_length, 5);
}

// A text value comes back from the file exactly when it fits one line; the
// settings window refuses the others before they are kept.
TEST(ConfigValues, TextValuesReadBackExactlyWhenTheyFitALine) {
  // Mixes harmless text with what has a meaning in the file, such as separators, comment signs, a
  // section heading and line breaks, and with bytes that are not UTF-8.
  const std::vector<std::string> pieces = {"a", "/", " ", "\t", "=", ":", "#", ";", "[x]", "ä", "🙂", "\uFEFF",
                                           "\u2028", "\n", "\r", "\f", "\x01", "\xff", "%s", "\\"};
  int fitting = 0;
  for (unsigned seed = 1; seed <= 2000; ++seed) {
    std::mt19937 random(seed);
    std::string value;
    for (int n = random() % 8; n > 0; --n) value += pieces[random() % pieces.size()];
    settings::default_settings();
    settings::default_file = value;
    const settings::IniFile ini = settings::parse_ini(settings::config_text());
    // A lost key gets a text of its own, so that it is not mistaken for an empty value that was
    // read correctly.
    const std::string read = ini.sections.at("Vocabulary").count("default_file")
                                 ? ini.sections.at("Vocabulary").at("default_file")
                                 : std::string("(missing)");
    const bool fits = settings::fits_config_line(value);
    fitting += fits;
    // Checks both directions: a value that fits has to come back unchanged, and one that is
    // refused really must not. This keeps fits_config_line from being too lenient or too strict.
    EXPECT_EQ(read == value, fits) << testing::PrintToString(value) << " read as " << testing::PrintToString(read);
    // Whatever the value, the other keys are still read.
    EXPECT_EQ(ini.sections.at("General").at("timer_length"), "5");
    EXPECT_EQ(ini.sections.at("Vocabulary").at("selection"), "source");
  }
  // Makes sure that enough values fitted for the first direction to be tested.
  EXPECT_GT(fitting, 200);
}

TEST(ConfigValues, ParsesBooleansAndIntegers) {
  for (const char* yes : {"1", "yes", "TRUE", "On"}) EXPECT_EQ(settings::parse_bool(yes), true) << yes;
  // Compares with false and does not just test for it, because an unreadable word gives an empty
  // result, which the next line tests for. "No" is an answer, "y" is none.
  for (const char* no : {"0", "No", "false", "OFF"}) EXPECT_EQ(settings::parse_bool(no), false) << no;
  for (const char* bad : {"", "y", "2", "truth"}) EXPECT_FALSE(settings::parse_bool(bad)) << bad;
  EXPECT_EQ(settings::parse_int("+7"), 7);
  EXPECT_EQ(settings::parse_int("-12"), -12);
  // One sign at most is allowed, and no blank or other text around the digits. The last number is
  // too large for an integer and has to be refused, not cut down to fit.
  for (const char* bad : {"", "-", "+", "+-5", "++5", "--5", "1.5", "5s", " 5", "99999999999999999999"})
    EXPECT_FALSE(settings::parse_int(bad)) << bad;
}

}  // namespace
