// Reading spreadsheet exports: encodings, quoting, separators, title lines and
// the texts the list format can carry; then the real exports of a
// spreadsheet program, pair by pair.
#include "editor/import.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "editor/import_fixtures.hpp"
#include "list/list.hpp"

namespace fs = std::filesystem;
using editor::Encoding;
using editor::ImportOptions;
using editor::Separator;
using list::Pair;

namespace {

using Lines = std::vector<std::vector<std::string>>;

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::optional<Encoding> given;
  Encoding found;
  std::optional<std::string> text;
};

const std::vector<DecodeCase> DECODE_CASES = {
    {"utf8", "Gr\xC3\xBC\xC3\x9F" "e", {}, Encoding::utf8, "Grüße"},
    {"utf8_mark_dropped", "\xEF\xBB\xBFU,a,b", {}, Encoding::utf8, "U,a,b"},
    {"utf16_little_endian", std::string("\xFF\xFEM\0\xE4\0\xAC\x20", 8), {}, Encoding::utf16, "Mä€"},
    {"utf16_big_endian", std::string("\xFE\xFF\0M\0\xE4\x20\xAC", 8), {}, Encoding::utf16, "Mä€"},
    {"windows1252_when_not_utf8", "M\xE4" "dchen;sch\xF6n;\x80\x84\x93", {}, Encoding::windows1252,
     "Mädchen;schön;€„“"},
    {"windows1252_holes_replaced", "a\x81" "b\x9D", {}, Encoding::windows1252, "a\xEF\xBF\xBD" "b\xEF\xBF\xBD"},
    {"windows1252_chosen_for_utf8", "\xC3\xA4", Encoding::windows1252, Encoding::windows1252, "Ã¤"},
    {"utf8_chosen_for_windows1252", "M\xE4gen", Encoding::utf8, Encoding::utf8, "M\xEF\xBF\xBDgen"},
    {"utf16_chosen_without_mark", std::string("a\0b\0", 4), Encoding::utf16, Encoding::utf16, "ab"},
    {"utf16_cut_in_half", std::string("\xFF\xFE" "a\0b", 5), {}, Encoding::utf16, std::nullopt},
    {"nul_characters_dropped", std::string("\xFF\xFE" "a\0\0\0b\0", 8), {}, Encoding::utf16, "ab"},
};

class ImportDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(ImportDecode, FindsAndConvertsTheEncoding) {
  const DecodeCase& c = GetParam();
  std::optional<Encoding> encoding = c.given;
  EXPECT_EQ(editor::decode_text(c.bytes, encoding), c.text);
  EXPECT_EQ(encoding, c.found);
}

INSTANTIATE_TEST_SUITE_P(Import, ImportDecode, ::testing::ValuesIn(DECODE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

struct SplitCase {
  const char* name;
  std::string text;
  char separator;
  Lines lines;
};

const std::vector<SplitCase> SPLIT_CASES = {
    {"plain", "a,b,c\nd,e\n", ',', {{"a", "b", "c"}, {"d", "e"}}},
    {"quoted_separator", "U,\"say, said, said\",sagen\n", ',', {{"U", "say, said, said", "sagen"}}},
    {"doubled_quotes", "\"he said \"\"hi\"\"\";x\n", ';', {{"he said \"hi\"", "x"}}},
    {"line_break_in_quotes", "U\t\"bread roll\r\n(small)\"\tBr\xC3\xB6tchen\r\nV\ta\tb\r\n", '\t',
     {{"U", "bread roll\r\n(small)", "Brötchen"}, {"V", "a", "b"}}},
    {"line_ends", "a\rb\r\nc\n\nd", ',', {{"a"}, {"b"}, {"c"}, {""}, {"d"}}},
    {"quote_inside_a_field_is_text", "a \"b,c\",d\n", ',', {{"a \"b", "c\"", "d"}}},
    {"text_after_closing_quote_kept", "\"a\"b,c\n", ',', {{"ab", "c"}}},
    {"unclosed_quote_runs_to_the_end", "U,\"open,\nnext\n", ',', {{"U", "open,\nnext\n"}}},
    {"empty_fields", ",,\n;\n", ',', {{"", "", ""}, {";"}}},
    {"other_separators_are_text", "a;b\tc,d\n", ',', {{"a;b\tc", "d"}}},
};

class ImportSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ImportSplit, ReadsSpreadsheetQuoting) {
  const SplitCase& c = GetParam();
  EXPECT_EQ(editor::split_fields(c.text, c.separator), c.lines);
}

INSTANTIATE_TEST_SUITE_P(Import, ImportSplit, ::testing::ValuesIn(SPLIT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

struct SeparatorCase {
  const char* name;
  std::string text;
  Separator separator;
};

const std::vector<SeparatorCase> SEPARATOR_CASES = {
    {"comma_with_quotes", "U,\"a; b; c\",x\nU,b,y\n", Separator::comma},
    {"semicolon_with_bare_commas", "U;say, said, said;sagen\nU;laufen, rennen;run\nU;a;b\n", Separator::semicolon},
    {"tab_with_bare_commas", "U\tsay, said, said\tsagen\nU\ta\tb\n", Separator::tab},
    {"tie_goes_to_tab", "U\ta, b, c\tx\n", Separator::tab},
    {"tie_goes_to_semicolon_before_comma", "U;a, b, c;x\n", Separator::semicolon},
    {"nothing_found_is_comma", "just words\n", Separator::comma},
    {"most_lines_win", "a;b;c\nd,e,f\ng,h,i\n", Separator::comma},
};

class ImportSeparator : public ::testing::TestWithParam<SeparatorCase> {};

TEST_P(ImportSeparator, TakesTheOneWithMostRecords) {
  EXPECT_EQ(editor::find_separator(GetParam().text), GetParam().separator);
}

INSTANTIATE_TEST_SUITE_P(Import, ImportSeparator, ::testing::ValuesIn(SEPARATOR_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

struct TitlesCase {
  const char* name;
  Lines lines;
  bool titles;
};

const std::vector<TitlesCase> TITLES_CASES = {
    {"english_titles", {{"Unit", "Vocable", "Translation"}, {"1", "a", "b"}}, true},
    {"german_titles", {{"Lektion", "Deutsch", "Englisch"}, {"1", "a", "b"}}, true},
    {"titles_any_case_and_blanks", {{" UNIT ", "wort", "Übersetzung"}, {"1", "a", "b"}}, true},
    {"lone_line_before_units_of_several_pairs", {{"Liste 5b", "Frau Meier", "2024"}, {"1", "a", "b"}, {"1", "c", "d"}},
     true},
    {"empty_lines_before_titles", {{""}, {"", "", ""}, {"Unit", "Word", "Meaning"}, {"1", "a", "b"}}, true},
    {"first_unit_has_more_lines", {{"Unit", "Word", "Meaning"}, {"Unit", "a", "b"}}, false},
    {"export_titles_even_before_their_namesake", {{"Unit", "Vocable", "Translation"}, {"Unit", "a", "b"}}, true},
    {"records_only", {{"1", "Hund", "dog"}, {"1", "Katze", "cat"}, {"2", "rot", "red"}}, false},
    {"units_of_one_pair_each", {{"A", "Hund", "dog"}, {"B", "Katze", "cat"}}, false},
    {"title_words_in_a_repeated_unit", {{"1", "word", "Wort"}, {"1", "a", "b"}}, false},
    {"a_single_line", {{"Unit", "Vocable", "Translation"}}, false},
    {"too_few_fields", {{"Unit", "Vocable"}, {"1", "a", "b"}}, false},
};

class ImportTitles : public ::testing::TestWithParam<TitlesCase> {};

TEST_P(ImportTitles, TellsTitlesFromARecord) {
  EXPECT_EQ(editor::looks_like_titles(GetParam().lines), GetParam().titles);
}

INSTANTIATE_TEST_SUITE_P(Import, ImportTitles, ::testing::ValuesIn(TITLES_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

struct TextCase {
  const char* name;
  std::string field;
  std::string text;
  bool replaced;
};

const std::vector<TextCase> TEXT_CASES = {
    {"irregular_verb", "say, said, said", "say / said / said", true},
    {"semicolon_and_tab", "a;b\tc", "a / b / c", true},
    {"blanks_around_separators", "a ,  b", "a / b", true},
    {"line_break_is_a_blank", "bread roll\r\n(small)", "bread roll (small)", true},
    {"line_breaks_with_blanks", "a \n\n b", "a b", true},
    {"separator_at_the_end", "say,", "say /", true},
    {"blanks_at_the_ends_dropped", "  Haus ", "Haus", false},
    {"inner_blanks_kept", "ein  Haus", "ein  Haus", false},
    {"quotes_kept", "er sagte \"Hallo\"", "er sagte \"Hallo\"", false},
    {"only_blanks", "   ", "", false},
    {"invisible_and_control_characters_dropped", "\uFEFF Haus\u200B\x01", "Haus", false},
};

class ImportText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ImportText, LeavesTextsTheListFormatCarries) {
  const TextCase& c = GetParam();
  bool replaced = !c.replaced;
  EXPECT_EQ(editor::list_text(c.field, replaced), c.text);
  EXPECT_EQ(replaced, c.replaced);
}

INSTANTIATE_TEST_SUITE_P(Import, ImportText, ::testing::ValuesIn(TEXT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Import, SkipsShortLinesAndExtraColumnsAndCountsThem) {
  const std::string text =
      "Unit;Vocable;Translation;Notes\r\n"
      "1;Hund;dog;a pet\r\n"
      "1;Katze\r\n"
      ";;\r\n"
      "\r\n"
      "2;rot;;\r\n"
      "2;\"gr\xC3\xBCn; blau\";green, blue\r\n"
      "1;Maus;mouse\r\n";
  const editor::ImportResult result = editor::import_spreadsheet(text);
  EXPECT_EQ(result.separator, Separator::semicolon);
  EXPECT_EQ(result.encoding, Encoding::utf8);
  EXPECT_TRUE(result.titles);
  EXPECT_EQ(result.unit_order, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(result.units, (list::Units{{"1", {{"Hund", "dog"}, {"Maus", "mouse"}}},
                                       {"2", {{"grün / blau", "green / blue"}}}}));
  EXPECT_EQ(result.pairs, 3u);
  EXPECT_EQ(result.skipped_lines, 2u) << "the short line and the one without translation";
  EXPECT_EQ(result.replaced_texts, 2u);
  EXPECT_EQ(result.records.size(), 3u);
  EXPECT_EQ(result.records[1], (std::array<std::string, 3>{"2", "grün / blau", "green / blue"}));

  // The user's choices count over what the file suggests.
  ImportOptions options;
  options.titles = false;
  options.separator = Separator::comma;
  options.columns = editor::Columns{0, 1, 2};
  const editor::ImportResult chosen = editor::import_spreadsheet(text, options);
  EXPECT_FALSE(chosen.titles);
  EXPECT_EQ(chosen.separator, Separator::comma);
  EXPECT_TRUE(chosen.units.empty());
  EXPECT_EQ(chosen.pairs, 0u) << "no line holds three fields between commas";
  EXPECT_EQ(chosen.skipped_lines, 7u) << "every line but the empty one; \";;\" is a field now";
  options.separator = Separator::semicolon;
  const editor::ImportResult with_titles = editor::import_spreadsheet(text, options);
  EXPECT_EQ(with_titles.unit_order, (std::vector<std::string>{"Unit", "1", "2"}));
  EXPECT_EQ(with_titles.units.at("Unit"), (std::vector<Pair>{{"Vocable", "Translation"}}));
}

TEST(Import, UndecodableBytesImportNothing) {
  ImportOptions options;
  options.encoding = Encoding::utf16;
  const editor::ImportResult result = editor::import_spreadsheet("odd", options);
  EXPECT_FALSE(result.decoded);
  EXPECT_EQ(result.pairs, 0u);
  EXPECT_TRUE(result.units.empty());
}

// The exports of tests/editor/fixtures, made by a spreadsheet program.
std::string fixture(const std::string& name) {
  std::ifstream file(fs::path(IMPORT_FIXTURE_DIR) / name, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  EXPECT_TRUE(file.good() || file.eof()) << name;
  return bytes.str();
}

using UnitList = std::vector<std::pair<std::string, std::vector<Pair>>>;

// The rows of words.gnumeric as the import gives them.
const UnitList WORDS = {
    {"Unit 1",
     {{"sagen", "say / said / said"}, {"laufen / rennen", "to run"}, {"Mädchen", "girl"}, {"schön", "beautiful"}}},
    {"Unit 2",
     {{"Straße", "street"},
      {"er sagte \"Hallo\"", "he said \"hello\""},
      {"Brötchen", "bread roll (small)"},
      {"zehn Euro", "10 €"}}},
    {"3", {{"gehen", "go / went / gone"}, {"Übung", "exercise"}}},
};

struct FixtureCase {
  const char* file;
  Separator separator;
  Encoding encoding;
  bool titles;
  UnitList units;
  std::size_t skipped;
  std::size_t replaced;
};

UnitList unquoted_words() {
  // Without quotes the cell with a line break ends its line: the pair keeps
  // the first half, and the second half is a line of one field.
  UnitList units = WORDS;
  units[1].second[2].translation = "bread roll";
  return units;
}

const std::vector<FixtureCase> FIXTURE_CASES = {
    {"comma-utf8-titles.csv", Separator::comma, Encoding::utf8, true, WORDS, 1, 4},
    {"semicolon-1252-titel.csv", Separator::semicolon, Encoding::windows1252, true, WORDS, 1, 4},
    {"semicolon-1252-plain.csv", Separator::semicolon, Encoding::windows1252, false, WORDS, 1, 4},
    {"semicolon-1252-unquoted.csv", Separator::semicolon, Encoding::windows1252, false, unquoted_words(), 2, 3},
    {"tab-utf8-plain.txt", Separator::tab, Encoding::utf8, false, WORDS, 1, 4},
    {"tab-utf16-titles.txt", Separator::tab, Encoding::utf16, true, WORDS, 1, 4},
};

class ImportFixture : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(ImportFixture, ReadsTheSpreadsheetExportPairByPair) {
  const FixtureCase& c = GetParam();
  const editor::ImportResult result = editor::import_spreadsheet(fixture(c.file));
  EXPECT_TRUE(result.decoded);
  EXPECT_EQ(result.separator, c.separator);
  EXPECT_EQ(result.encoding, c.encoding);
  EXPECT_EQ(result.titles, c.titles);
  std::vector<std::string> order;
  std::size_t pairs = 0;
  for (const auto& [name, unit_pairs] : c.units) {
    order.push_back(name);
    pairs += unit_pairs.size();
    ASSERT_EQ(result.units.count(name), 1u) << name;
    const std::vector<Pair>& read = result.units.at(name);
    ASSERT_EQ(read.size(), unit_pairs.size()) << name;
    for (std::size_t i = 0; i < read.size(); ++i) EXPECT_EQ(read[i], unit_pairs[i]) << name << ", pair " << i;
  }
  EXPECT_EQ(result.unit_order, order);
  EXPECT_EQ(result.units.size(), order.size());
  EXPECT_EQ(result.pairs, pairs);
  EXPECT_EQ(result.skipped_lines, c.skipped);
  EXPECT_EQ(result.replaced_texts, c.replaced);
}

INSTANTIATE_TEST_SUITE_P(Import, ImportFixture, ::testing::ValuesIn(FIXTURE_CASES), [](const auto& info) {
  std::string name = info.param.file;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

// The list reader refuses these exports and says where they can be read.
TEST(Import, ListReaderPointsSpreadsheetExportsToTheImport) {
  for (const char* file : {"comma-utf8-titles.csv", "tab-utf8-plain.txt", "semicolon-1252-plain.csv",
                           "semicolon-1252-unquoted.csv", "tab-utf16-titles.txt"}) {
    const list::ReadResult read = list::parse_vocabulary(fixture(file));
    EXPECT_NE(read.secondary_text.find("Import …"), std::string::npos) << file << ": " << read.secondary_text;
    EXPECT_TRUE(read.units.empty()) << file;
  }
}

}  // namespace
