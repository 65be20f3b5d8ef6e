// The sample lists that ship with the program: a teacher's first lesson runs
// on them, so each must load as it is and stay within what the editor keeps.
#include <glib.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "editor/natural_order.hpp"
#include "list/list.hpp"
#include "settings/paths.hpp"
#include "support/fixtures.hpp"

namespace fs = std::filesystem;
using testing_support::read_text;
using testing_support::UnitColumns;

namespace {

struct SampleList {
  const char* file;
  std::vector<std::string> units;  // in teaching order
};

const std::vector<SampleList> SAMPLE_LISTS = {
    {"English-German.csv",
     {"1: Colours", "2: Numbers 1–20", "3: Family", "4: Animals", "5: Food and drink", "6: School",
      "7: The body", "8: Clothes", "9: Weather and time", "10: Common verbs"}},
    {"French-German.csv",
     {"1: Les couleurs", "2: Les nombres", "3: La famille", "4: Les animaux",
      "5: Manger et boire", "6: À l'école"}},
    {"Spanish-German.csv",
     {"1: Los colores", "2: Los números", "3: La familia", "4: Los animales",
      "5: Comer y beber", "6: En la escuela"}},
};

void PrintTo(const SampleList& sample, std::ostream* out) { *out << sample.file; }

constexpr std::size_t MIN_PAIRS = 20;
constexpr long EDITOR_CAP = 25;  // characters the editor keeps of a vocable

fs::path lists_dir() { return fs::path(settings::DATA_DIR) / "lists"; }

bool trimmed(const std::string& text) {
  return !text.empty() && !g_ascii_isspace(text.front()) && !g_ascii_isspace(text.back());
}

class SampleLists : public testing_support::TempHome, public ::testing::WithParamInterface<SampleList> {};

TEST_P(SampleLists, LoadsWithItsUnitsInTeachingOrder) {
  const SampleList& sample = GetParam();
  const fs::path path = lists_dir() / sample.file;
  UnitColumns columns;
  Glib::RefPtr<Gtk::ListStore> store = Gtk::ListStore::create(columns);
  const auto [message, units] = list::get_vocabulary(*store.operator->(), path.string());
  ASSERT_EQ(message, "") << path;

  std::vector<std::string> shown;
  for (const Gtk::TreeRow& row : store->children()) shown.push_back(Glib::ustring(row[columns.name]).raw());
  EXPECT_EQ(shown, sample.units);
  // The editor writes units in natural order: a saved copy keeps the order.
  std::vector<std::string> saved = shown;
  editor::sort_natural(saved);
  EXPECT_EQ(saved, sample.units);

  std::size_t pairs = 0;
  std::set<std::string> vocables;
  std::set<std::string> translations;
  for (const auto& [unit, unit_pairs] : units) {
    EXPECT_GE(unit_pairs.size(), MIN_PAIRS) << unit;
    pairs += unit_pairs.size();
    for (const list::Pair& pair : unit_pairs) {
      for (const std::string& text : {unit, pair.vocable, pair.translation}) {
        EXPECT_TRUE(g_utf8_validate(text.c_str(), -1, nullptr)) << text;
        EXPECT_LE(g_utf8_strlen(text.c_str(), -1), EDITOR_CAP) << text;
        EXPECT_TRUE(trimmed(text)) << "'" << text << "'";
      }
      // No word twice in a list, on either side: no pair stands twice in a
      // unit, and whichever side is asked has one answer.
      EXPECT_TRUE(vocables.insert(pair.vocable).second) << unit << ": " << pair.vocable;
      EXPECT_TRUE(translations.insert(pair.translation).second) << unit << ": " << pair.translation;
    }
  }

  // Every line is a record of exactly three fields: nothing is skipped,
  // nothing cut off after a stray comma, nothing lost at the end.
  const std::string text = read_text(path);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(text.find('\t'), std::string::npos);
  EXPECT_EQ(text.find(';'), std::string::npos);
  std::size_t lines = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line); ++lines)
    EXPECT_EQ(std::count(line.begin(), line.end(), ','), 2) << line;
  EXPECT_EQ(pairs, lines);
}

INSTANTIATE_TEST_SUITE_P(List, SampleLists, ::testing::ValuesIn(SAMPLE_LISTS), [](const auto& info) {
  std::string name = info.param.file;
  return name.substr(0, name.find('-'));
});

using SampleListsFolder = testing_support::TempHome;

TEST_F(SampleListsFolder, HoldsTheThreeLists) {
  std::set<std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(lists_dir()))
    files.insert(entry.path().filename().string());
  std::set<std::string> expected;
  for (const SampleList& sample : SAMPLE_LISTS) expected.insert(sample.file);
  EXPECT_EQ(files, expected);
}

}  // namespace
