// Word lists from other programs and back: two-column flashcard exports with
// "#" header lines and HTML, KVTML files of the vocabulary trainers (made by
// their own library, see fixtures/kvtml), and the exports for spreadsheets
// and trainers, byte by byte and through the program's own import.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "editor/export.hpp"
#include "editor/html_text.hpp"
#include "editor/import.hpp"
#include "editor/import_fixtures.hpp"
#include "editor/kvtml.hpp"
#include "settings/paths.hpp"

namespace fs = std::filesystem;
using editor::Columns;
using editor::ImportOptions;
using editor::ImportResult;
using editor::Separator;
using list::Pair;

namespace {

using UnitList = std::vector<std::pair<std::string, std::vector<Pair>>>;

UnitList units_of(const ImportResult& result) {
  UnitList units;
  for (const std::string& name : result.unit_order) units.emplace_back(name, result.units.at(name));
  return units;
}

std::string fixture(const std::string& name) {
  std::ifstream file(fs::path(IMPORT_FIXTURE_DIR) / name, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  EXPECT_TRUE(file.good() || file.eof()) << name;
  return bytes.str();
}

struct HtmlCase {
  const char* name;
  std::string html;
  std::string text;
};

const std::vector<HtmlCase> HTML_CASES = {
    {"tags_removed", "<b>H</b>aus", "Haus"},
    {"line_break_is_a_blank", "Hund<br>Bello<br/>Rex<BR />", "Hund Bello Rex"},
    {"divs_are_blanks", "<div>der Hund</div><div>the dog</div>", "der Hund the dog"},
    {"white_space_collapsed", "  a \n\t b  ", "a b"},
    {"named_references", "Tom &amp; Jerry &lt;3 &gt; &quot;x&quot; &apos;y&apos;", "Tom & Jerry <3 > \"x\" 'y'"},
    {"umlaut_references", "&auml;rger &Ouml;l &szlig;", "ärger Öl ß"},
    {"numeric_references", "M&#228;dchen &#xE9;t&#XE9; &#8364;", "Mädchen été €"},
    {"nbsp_is_a_blank", "ein&nbsp;Haus&nbsp;", "ein Haus"},
    {"unknown_references_kept", "AT&T &foo; &#0; &#xD800; &#99999999;", "AT&T &foo; &#0; &#xD800; &#99999999;"},
    {"lone_angle_brackets_kept", "a < b and c > d, 1<2", "a < b and c > d, 1<2"},
    {"attributes_with_quotes", "<span style=\"color: red\" title='a > b'>rot</span>", "rot"},
    {"comments_removed", "a<!-- note -->b", "ab"},
    {"style_content_removed", "<style>.x { color: red }</style>Wort", "Wort"},
    {"anki_media_tag_removed", "<img src=\"dog.jpg\">dog", "dog"},
};

class HtmlText : public ::testing::TestWithParam<HtmlCase> {};

TEST_P(HtmlText, GivesTheTextABrowserShows) { EXPECT_EQ(editor::html_to_text(GetParam().html), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Exchange, HtmlText, ::testing::ValuesIn(HTML_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Exchange, HtmlIsRecognisedByItsLineBreaksAndBlanksOnly) {
  for (const char* html : {"a<br>b", "<div>x</div>", "x</p>", "a&nbsp;b", "<LI>x"})
    EXPECT_TRUE(editor::looks_like_html(html)) << html;
  for (const char* plain : {"a < b", "Tom & Jerry", "<b>fett</b>", "&amp;", "x <y> z", "if a<b and c>d"})
    EXPECT_FALSE(editor::looks_like_html(plain)) << plain;
}

struct TextFileCase {
  const char* name;
  std::string text;
  UnitList units;
  Separator separator;
  bool html;
  std::size_t skipped;
};

const std::vector<TextFileCase> TEXT_FILE_CASES = {
    {"tab_two_columns", "Hund\tdog\nKatze\tcat\n", {{"Tiere", {{"Hund", "dog"}, {"Katze", "cat"}}}}, Separator::tab,
     false, 0},
    {"comma_two_columns", "Hund,dog\r\nKatze,cat\r\n\r\n,mouse\r\n",
     {{"Tiere", {{"Hund", "dog"}, {"Katze", "cat"}}}}, Separator::comma, false, 1},
    {"semicolon_two_columns_quoted", "\"say, said\";sagen\n\"er sagte \"\"Hallo\"\"\";he said hello\n",
     {{"Tiere", {{"say / said", "sagen"}, {"er sagte \"Hallo\"", "he said hello"}}}}, Separator::semicolon, false, 0},
    {"comma_in_some_definitions", "dog,Hund\ncat,Katze\nhouse,Haus, Gebäude\n",
     {{"Tiere", {{"dog", "Hund"}, {"cat", "Katze"}, {"house", "Haus"}}}}, Separator::comma, false, 0},
    {"title_line_of_two", "Front,Back\nHund,dog\n", {{"Tiere", {{"Hund", "dog"}}}}, Separator::comma, false, 0},
    {"anki_headers_and_html",
     "#separator:tab\n#html:true\nHund<br>Bello\tdog &amp; cat\n&auml;rger\t<div>anger</div>&nbsp;\n",
     {{"Tiere", {{"Hund Bello", "dog & cat"}, {"ärger", "anger"}}}}, Separator::tab, true, 0},
    {"html_false_keeps_markup", "#separator:Comma\n#html:false\n<br>x,<b>y</b> &lt\n",
     {{"Tiere", {{"<br>x", "<b>y</b> &lt"}}}}, Separator::comma, false, 0},
    {"html_found_without_header", "Hund<br>Bello;dog\nKatze;\"cat &amp; kitten\"\n",
     {{"Tiere", {{"Hund Bello", "dog"}, {"Katze", "cat & kitten"}}}}, Separator::semicolon, true, 0},
    {"header_separator_wins", "#separator:semicolon\na,b;c,d\ne,f;g\n", {{"Tiere", {{"a / b", "c / d"}, {"e / f", "g"}}}},
     Separator::semicolon, false, 0},
    {"literal_separators_and_comments", "#separator:|\n# made by hand\nHund|dog\n",
     {{"Tiere", {{"Hund", "dog"}}}}, Separator::pipe, false, 0},
    {"columns_header_names_and_keeps_first_line", "#separator:tab\n#columns:Front\tBack\nword\tWort\n",
     {{"Tiere", {{"word", "Wort"}}}}, Separator::tab, false, 0},
    {"deck_name_for_the_unit", "#separator:tab\n#deck:Englisch 7\nHund\tdog\n", {{"Englisch 7", {{"Hund", "dog"}}}},
     Separator::tab, false, 0},
    {"anki_notes_with_guid_notetype_deck_tags",
     "#separator:tab\n#html:true\n#guid column:1\n#notetype column:2\n#deck column:3\n#tags column:6\n"
     "a1\tBasic\tEnglisch::Unit 1\tdog\tHund\tanimals\n"
     "a2\tBasic\tEnglisch::Unit 2\tred\trot\t\n"
     "a3\tBasic\tEnglisch::Unit 1\tcat\tKatze\tanimals\n",
     {{"Englisch::Unit 1", {{"dog", "Hund"}, {"cat", "Katze"}}}, {"Englisch::Unit 2", {{"red", "rot"}}}},
     Separator::tab, true, 0},
    {"three_columns_stay_units", "1,Hund,dog\n2,rot,red\n", {{"1", {{"Hund", "dog"}}}, {"2", {{"rot", "red"}}}},
     Separator::comma, false, 0},
};

class TextFile : public ::testing::TestWithParam<TextFileCase> {};

TEST_P(TextFile, ImportsPairsAndNeverAHeaderLine) {
  const TextFileCase& c = GetParam();
  ImportOptions options;
  options.unit_name = "Tiere";
  const ImportResult result = editor::import_spreadsheet(c.text, options);
  EXPECT_EQ(units_of(result), c.units);
  EXPECT_EQ(result.separator, c.separator);
  EXPECT_EQ(result.html, c.html);
  EXPECT_EQ(result.skipped_lines, c.skipped);
}

INSTANTIATE_TEST_SUITE_P(Exchange, TextFile, ::testing::ValuesIn(TEXT_FILE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Exchange, TheColumnChoiceSaysWhichColumnHoldsWhat) {
  const std::string text = "#columns:Lektion;Deutsch;Englisch;Notiz\n1;Hund;dog;pet\n1;Katze;cat;\n2;rot;red;colour\n";
  ImportOptions options;
  options.unit_name = "Liste";
  ImportResult result = editor::import_spreadsheet(text, options);
  EXPECT_EQ(result.columns, (Columns{0, 1, 2}));
  EXPECT_EQ(result.column_count, 4u);
  EXPECT_EQ(result.column_names, (std::vector<std::string>{"Lektion", "Deutsch", "Englisch", "Notiz"}));
  EXPECT_EQ(units_of(result), (UnitList{{"1", {{"Hund", "dog"}, {"Katze", "cat"}}}, {"2", {{"rot", "red"}}}}));
  // Swapped in one step.
  options.columns = Columns{0, 2, 1};
  result = editor::import_spreadsheet(text, options);
  EXPECT_EQ(units_of(result), (UnitList{{"1", {{"dog", "Hund"}, {"cat", "Katze"}}}, {"2", {{"red", "rot"}}}}));
  // No unit column: one unit named after the file.
  options.columns = Columns{std::nullopt, 1, 3};
  result = editor::import_spreadsheet(text, options);
  EXPECT_EQ(units_of(result), (UnitList{{"Liste", {{"Hund", "pet"}, {"rot", "colour"}}}}));
  EXPECT_EQ(result.skipped_lines, 1u) << "Katze has no note";
  editor::rename_single_unit(result, "Tiere");
  EXPECT_EQ(units_of(result), (UnitList{{"Tiere", {{"Hund", "pet"}, {"rot", "colour"}}}}));
  EXPECT_EQ(result.records.front()[0], "Tiere");
  // Another column holds the units.
  options.columns = Columns{3, 1, 2};
  result = editor::import_spreadsheet(text, options);
  EXPECT_EQ(units_of(result), (UnitList{{"pet", {{"Hund", "dog"}}}, {"colour", {{"rot", "red"}}}}));
  editor::rename_single_unit(result, "x");
  EXPECT_EQ(result.unit_order, (std::vector<std::string>{"pet", "colour"})) << "several units keep their names";
}

TEST(Exchange, UnitNamesOfFilesLoseFolderAndExtension) {
  EXPECT_EQ(editor::unit_name_of_file("/home/t/Englisch 7b.txt"), "Englisch 7b");
  EXPECT_EQ(editor::unit_name_of_file("/home/t/Vokabeln, Teil 2.tar.csv"), "Vokabeln / Teil 2.tar");
  EXPECT_EQ(editor::unit_name_of_file("/home/t/.hidden"), ".hidden");
}

// KVTML ---------------------------------------------------------------------

ImportResult import_kvtml_file(const std::string& name, Columns columns = {}) {
  const editor::KvtmlRead read = editor::read_kvtml(fixture("kvtml/" + name));
  EXPECT_TRUE(read.document) << name << ": " << read.message;
  if (!read.document) return {};
  EXPECT_EQ(editor::kvtml_problem(*read.document), "") << name;
  return editor::import_kvtml(*read.document, columns, editor::unit_name_of_file(name));
}

TEST(Exchange, KvtmlLessonsBecomeUnitsNestedOnesNamedByTheirPath) {
  const ImportResult result = import_kvtml_file("nested-lessons.kvtml");
  EXPECT_EQ(units_of(result),
            (UnitList{{"Unit 1", {{"Hund", "dog"}, {"Katze", "cat"}}},
                      {"Unit 1 / Wörter & Sätze",
                       {{"Guten Morgen!", "Good morning!"}, {"er sagte \"<Hallo>\"", "he said 'hello'"}}},
                      {"Unit 1 / Wörter & Sätze / Verben", {{"sagen", "say / said / said"}}},
                      {"Unit 2", {{"Straße", "street"}, {"Übung", "exercise"}}},
                      {"Englisch 7b", {{"ja", "yes"}, {"nein", "no"}}}}));
  EXPECT_EQ(result.skipped_lines, 1u) << "gehen has no translation";
  EXPECT_EQ(result.replaced_texts, 1u);
  EXPECT_EQ(result.column_names, (std::vector<std::string>{"Deutsch", "Englisch"}));
}

TEST(Exchange, KvtmlOfThreeLanguagesOffersTheirChoice) {
  ImportResult result = import_kvtml_file("three-languages.kvtml");
  EXPECT_EQ(result.column_names, (std::vector<std::string>{"Deutsch", "English", "Français"}));
  EXPECT_EQ(units_of(result), (UnitList{{"Farben", {{"rot", "red"}, {"grün", "green"}, {"blau", "blue"}}},
                                        {"Zahlen", {{"eins", "one"}, {"zwölf", "twelve"}}}}));
  result = import_kvtml_file("three-languages.kvtml", Columns{std::nullopt, 2, 0});
  EXPECT_EQ(units_of(result), (UnitList{{"Farben", {{"rouge", "rot"}, {"vert", "grün"}}},
                                        {"Zahlen", {{"un", "eins"}, {"douze", "zwölf"}}}}));
  EXPECT_EQ(result.skipped_lines, 1u) << "blau has no French";
}

TEST(Exchange, KvtmlOfOneLanguageAsksTheCommentsForTheWords) {
  ImportResult result = import_kvtml_file("one-language-hints.kvtml");
  EXPECT_EQ(units_of(result), (UnitList{{"Tiere", {{"großes Tier mit Rüssel", "Elefant"}, {"hat Stacheln", "Igel"}}}}));
  EXPECT_EQ(result.skipped_lines, 1u) << "Wal has no hint";
  // The word files of the KDE games: no lessons, the title names the unit.
  result = import_kvtml_file("kdeedu-de-fruits.kvtml");
  ASSERT_EQ(result.unit_order, std::vector<std::string>{"Früchte"});
  EXPECT_EQ(result.pairs, 24u);
  EXPECT_EQ(result.units.at("Früchte").front(), (Pair{"Schneewittchen fiel davon tot um", "Apfel"}));
  result = import_kvtml_file("kdeedu-nn-animals.kvtml");
  ASSERT_EQ(result.unit_order, std::vector<std::string>{"Standardleksjon"});
  EXPECT_EQ(result.pairs + result.skipped_lines, 44u);
  // Lessons of a form that KVTML 2 does not know: the entries are outside.
  result = import_kvtml_file("kdeedu-es-frutas.kvtml");
  EXPECT_EQ(result.unit_order, std::vector<std::string>{"Frutas"});
  EXPECT_EQ(result.pairs + result.skipped_lines, 24u);
}

std::string kvtml_of(const std::string& identifiers, const std::string& entries, const std::string& lessons = "") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvtml version=\"2.0\">\n<identifiers>" + identifiers +
         "</identifiers>\n<entries>" + entries + "</entries>\n<lessons>" + lessons + "</lessons>\n</kvtml>\n";
}

const std::string TWO = "<identifier id=\"0\"><locale>de</locale></identifier><identifier id=\"1\"><name/></identifier>";

TEST(Exchange, KvtmlTextsWithEntitiesCdataAndEmptyParts) {
  const std::string file = kvtml_of(
      TWO,
      "<entry id=\"a\"><translation id=\"0\"><text>M&#228;dchen &amp; <![CDATA[<Junge> & \"Kind\"]]></text>"
      "<comment>not asked</comment></translation><translation id=\"1\"><text> girl </text></translation></entry>"
      "<entry id=\"b\"><translation id=\"0\"><text></text></translation><translation id=\"1\"><text>x</text>"
      "</translation></entry>"
      "<entry id=\"c\"><translation id=\"0\"><text>Haus</text></translation></entry>"
      "<entry id=\"d\"><translation id=\"1\"><text>tree</text></translation><translation id=\"0\"><text>Baum</text>"
      "</translation></entry>",
      "<container><name></name><entry id=\"d\"/><entry id=\"zz\"/></container>");
  const editor::KvtmlRead read = editor::read_kvtml(file);
  ASSERT_TRUE(read.document) << read.message;
  EXPECT_EQ(editor::language_labels(*read.document), (std::vector<std::string>{"de", "Language 2"}));
  const ImportResult result = editor::import_kvtml(*read.document, {}, "datei");
  EXPECT_EQ(units_of(result), (UnitList{{"Lesson 1", {{"Baum", "tree"}}},
                                        {"datei", {{"Mädchen & <Junge> & \"Kind\"", "girl"}}}}));
  EXPECT_EQ(result.skipped_lines, 2u);
}

struct BadKvtmlCase {
  const char* name;
  std::string bytes;
  std::string message;
};

std::string damaged() {
  std::string file = fixture("kvtml/nested-lessons.kvtml");
  return file.substr(0, file.find("<entry id=\"5\">") + 20);
}

const std::vector<BadKvtmlCase> BAD_KVTML_CASES = {
    {"damaged", damaged(), "The KVTML file is damaged near line 62."},
    {"other_xml", fixture("words.gnumeric"), "The file is not a KVTML vocabulary file."},
    {"not_xml", "Hund,dog\n", "The file is not a KVTML vocabulary file."},
    {"empty", "", "The file is not a KVTML vocabulary file."},
    {"html_entity", kvtml_of(TWO, "<entry id=\"0\"><translation id=\"0\"><text>&auml;</text></translation></entry>"),
     "The KVTML file is damaged near line 4."},
    {"first_version", "<?xml version=\"1.0\"?>\n<kvtml encoding=\"UTF-8\"><e><o>Hund</o><t>dog</t></e></kvtml>",
     "Only KVTML files of version 2 can be imported. Open the file in its vocabulary program and save it again "
     "to get one."},
    {"one_language_without_comments",
     kvtml_of("<identifier id=\"0\"/>", "<entry id=\"0\"><translation id=\"0\"><text>Hund</text></translation></entry>"),
     "The file holds words of a single language without comments, so there are no pairs to import."},
    {"no_words", kvtml_of(TWO, ""), "The file holds no words."},
};

class BadKvtml : public ::testing::TestWithParam<BadKvtmlCase> {};

TEST_P(BadKvtml, SaysWhyAndImportsNothing) {
  const BadKvtmlCase& c = GetParam();
  const editor::KvtmlRead read = editor::read_kvtml(c.bytes);
  const std::string message = read.document ? editor::kvtml_problem(*read.document) : read.message;
  EXPECT_EQ(message, c.message);
}

INSTANTIATE_TEST_SUITE_P(Exchange, BadKvtml, ::testing::ValuesIn(BAD_KVTML_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Exchange, KvtmlInAnotherEncodingIsConverted) {
  const std::string file = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<kvtml version=\"2.0\"><identifiers>" +
                           TWO + "</identifiers><entries><entry id=\"0\"><translation id=\"0\"><text>M\xE4" "dchen"
                           "</text></translation><translation id=\"1\"><text>girl</text></translation></entry>"
                           "</entries></kvtml>";
  const editor::KvtmlRead read = editor::read_kvtml(file);
  ASSERT_TRUE(read.document) << read.message;
  EXPECT_EQ(read.document->entries.at(0).texts.at(0), "Mädchen");
}

TEST(Exchange, KvtmlIsToldByItsNameOrItsMarkup) {
  EXPECT_TRUE(editor::is_kvtml("/a/b.KVTML", "Hund,dog"));
  EXPECT_TRUE(editor::is_kvtml("/a/b.xml", "\xEF\xBB\xBF  <?xml version=\"1.0\"?>"));
  EXPECT_FALSE(editor::is_kvtml("/a/b.csv", "Hund,dog"));
}

// Exports --------------------------------------------------------------------

const list::Units LIST = {{"Unit 2", {{"er sagte \"Hallo\"", "he said \"hello\""}, {"Haus", ""}}},
                          {"Unit 10", {{"Grüße", "greetings"}, {"привет", "hi"}}},
                          {"Leer", {{"", "x"}}}};
const std::vector<std::string> NAMES = {"Unit 2", "Unit 10", "Leer"};

TEST(Exchange, CsvExportBytes) {
  const std::string end = settings::LINE_END;
  EXPECT_EQ(editor::write_csv(NAMES, LIST, Separator::semicolon),
            "\xEF\xBB\xBF\"Unit\";\"Vocable\";\"Translation\"" + end +
                "\"Unit 2\";\"er sagte \"\"Hallo\"\"\";\"he said \"\"hello\"\"\"" + end +
                "\"Unit 10\";\"Grüße\";\"greetings\"" + end + "\"Unit 10\";\"привет\";\"hi\"" + end);
  EXPECT_EQ(editor::write_csv({"Unit 10"}, LIST, Separator::comma),
            "\xEF\xBB\xBF\"Unit\",\"Vocable\",\"Translation\"" + end + "\"Unit 10\",\"Grüße\",\"greetings\"" + end +
                "\"Unit 10\",\"привет\",\"hi\"" + end);
  EXPECT_EQ(editor::write_csv({"Leer"}, LIST, Separator::comma), std::nullopt);
  EXPECT_EQ(editor::default_csv_separator(), Separator::comma) << "the tests run in English";
}

TEST(Exchange, KvtmlExportBytes) {
  const std::string end = settings::LINE_END;
  const list::Units units = {{"A & B", {{"<x>", "y"}, {"a\r\nb", "c"}}}, {"Leer", {{"", "x"}}}};
  const std::optional<std::string> file = editor::write_kvtml("Liste", {"A & B", "Leer"}, units, "Vocable", "Translation");
  ASSERT_TRUE(file);
  std::string expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">\n"
      "<kvtml version=\"2.0\">\n"
      "  <information>\n    <generator>Dravonel</generator>\n    <title>Liste</title>\n  </information>\n"
      "  <identifiers>\n"
      "    <identifier id=\"0\">\n      <name>Vocable</name>\n      <locale></locale>\n    </identifier>\n"
      "    <identifier id=\"1\">\n      <name>Translation</name>\n      <locale></locale>\n    </identifier>\n"
      "  </identifiers>\n"
      "  <entries>\n"
      "    <entry id=\"0\">\n"
      "      <translation id=\"0\">\n        <text>&lt;x&gt;</text>\n      </translation>\n"
      "      <translation id=\"1\">\n        <text>y</text>\n      </translation>\n"
      "    </entry>\n"
      "    <entry id=\"1\">\n"
      "      <translation id=\"0\">\n        <text>a&#13;\nb</text>\n      </translation>\n"
      "      <translation id=\"1\">\n        <text>c</text>\n      </translation>\n"
      "    </entry>\n"
      "  </entries>\n"
      "  <lessons>\n"
      "    <container>\n      <name>A &amp; B</name>\n      <inpractice>true</inpractice>\n"
      "      <entry id=\"0\"/>\n      <entry id=\"1\"/>\n    </container>\n"
      "  </lessons>\n"
      "</kvtml>\n";
  if (end != "\n") {
    std::string platform;
    for (char c : expected) c == '\n' ? platform += end : platform += c;
    expected = platform;
  }
  EXPECT_EQ(*file, expected);
  EXPECT_EQ(editor::write_kvtml("x", {"Leer"}, units, "a", "b"), std::nullopt);
}

// Texts as the editor can hold them: no separator, no line break, no blank
// at either end; quotes, markup characters and any script.
std::string editor_text(std::mt19937& random) {
  static const std::vector<std::string> pieces = {"a", "Z", "7", "ä", "ß", "é", "\"", "'", "<", ">", "&", "&lt",
                                                  "#", "/", "(", "?", "привет", "漢字", "αβ", "🙂", "\"\"", " "};
  std::string text;
  const int length = std::uniform_int_distribution<int>(1, 8)(random);
  for (int i = 0; i < length; ++i)
    text += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text.empty() ? "x" : text;
}

struct GeneratedList {
  std::vector<std::string> names;
  list::Units units;
};

GeneratedList generated_list(std::mt19937& random, std::string (*text)(std::mt19937&)) {
  GeneratedList list;
  const int unit_count = std::uniform_int_distribution<int>(1, 4)(random);
  while (static_cast<int>(list.names.size()) < unit_count) {
    const std::string name = text(random);
    if (list.units.count(name)) continue;
    list.names.push_back(name);
    auto& pairs = list.units[name];
    const int pair_count = std::uniform_int_distribution<int>(1, 5)(random);
    for (int i = 0; i < pair_count; ++i) pairs.push_back({text(random), text(random)});
  }
  return list;
}

ImportResult reimport(const std::string& bytes, const std::string& path) {
  if (editor::is_kvtml(path, bytes)) {
    const editor::KvtmlRead read = editor::read_kvtml(bytes);
    EXPECT_TRUE(read.document) << read.message;
    return read.document ? editor::import_kvtml(*read.document, {}, "x") : ImportResult{};
  }
  return editor::import_spreadsheet(bytes);
}

struct Format {
  const char* name;
  editor::ExportFormat format;
  Separator separator;
};

const std::vector<Format> FORMATS = {{"csv_comma", editor::ExportFormat::csv, Separator::comma},
                                     {"csv_semicolon", editor::ExportFormat::csv, Separator::semicolon},
                                     {"kvtml", editor::ExportFormat::kvtml, Separator::comma}};

class RoundTrip : public ::testing::TestWithParam<Format> {};

// Whatever an editor's list holds comes back from an export through the
// program's own import: the same units in the same order with the same pairs.
TEST_P(RoundTrip, GeneratedListsComeBackAsTheyWere) {
  const fs::path folder = fs::temp_directory_path() / ("dravonel-round-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  std::mt19937 random(27);
  for (int round = 0; round < 200; ++round) {
    const GeneratedList list = generated_list(random, editor_text);
    editor::ExportTarget target;
    target.format = GetParam().format;
    target.separator = GetParam().separator;
    target.path = editor::with_export_extension((folder / "liste").string(), target.format);
    ASSERT_EQ(editor::export_list(target, list.names, list.units), "");
    std::string bytes;
    std::ifstream file(target.path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(file), {});
    const ImportResult result = reimport(bytes, target.path);
    ASSERT_EQ(result.unit_order, list.names) << "round " << round << ":\n" << bytes;
    ASSERT_EQ(result.units, list.units) << "round " << round << ":\n" << bytes;
  }
  fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Exchange, RoundTrip, ::testing::ValuesIn(FORMATS),
                         [](const auto& info) { return std::string(info.param.name); });

// Texts no editor list holds, as other programs have them: separators, line
// breaks, blanks at the ends. The files carry them unchanged; the import
// then makes of them what the list format can carry.
std::string any_text(std::mt19937& random) {
  static const std::vector<std::string> pieces = {"a", ",", ";", "\t", "\n", "\r\n", " ", "\"", "ü", "日本"};
  std::string text;
  const int length = std::uniform_int_distribution<int>(1, 8)(random);
  for (int i = 0; i < length; ++i)
    text += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
  return text;
}

TEST(Exchange, ExportsCarrySeparatorsAndLineBreaksUnchanged) {
  std::mt19937 random(4);
  for (int round = 0; round < 200; ++round) {
    const GeneratedList list = generated_list(random, any_text);
    // CSV, read with the spreadsheet quoting.
    const std::string csv = *editor::write_csv(list.names, list.units, Separator::semicolon);
    const auto lines = editor::split_fields(std::string_view(csv).substr(3), ';');
    std::size_t line = 1;
    for (const std::string& name : list.names)
      for (const Pair& pair : list.units.at(name)) {
        ASSERT_LT(line, lines.size());
        EXPECT_EQ(lines[line], (std::vector<std::string>{name, pair.vocable, pair.translation})) << csv;
        ++line;
      }
    // KVTML, read with the XML parser.
    const std::optional<std::string> kvtml = editor::write_kvtml("t", list.names, list.units, "a", "b");
    const editor::KvtmlRead read = editor::read_kvtml(*kvtml);
    ASSERT_TRUE(read.document) << read.message;
    std::size_t entry = 0;
    for (const std::string& name : list.names)
      for (const Pair& pair : list.units.at(name)) {
        const auto& texts = read.document->entries.at(entry++).texts;
        EXPECT_EQ(texts, (std::vector<std::string>{pair.vocable, pair.translation})) << *kvtml;
      }
    // The import gives what the list format can carry.
    const ImportResult result = editor::import_spreadsheet(csv);
    for (const auto& [name, pairs] : result.units)
      for (const Pair& pair : pairs)
        for (const std::string& text : {name, pair.vocable, pair.translation}) {
          EXPECT_FALSE(text.empty());
          EXPECT_EQ(text.find_first_of(",;\t\r\n"), std::string::npos) << text;
        }
  }
}

TEST(Exchange, AnExportThatCannotBeWrittenSaysSoAndLeavesTheTarget) {
  editor::ExportTarget target;
  target.path = "/nonexistent-folder/liste.csv";
  EXPECT_EQ(editor::export_list(target, NAMES, LIST), "Could not export vocabulary list: No write permissions.");
  const fs::path folder = fs::temp_directory_path() / ("dravonel-export-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  target.path = (folder / "liste.csv").string();
  { std::ofstream(target.path) << "old"; }
  EXPECT_EQ(editor::export_list(target, {"Leer"}, LIST), "Could not export vocabulary list: List is empty.");
  std::ifstream file(target.path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << "no temporary file left";
  fs::remove_all(folder);
  EXPECT_EQ(editor::with_export_extension("a.CSV", editor::ExportFormat::csv), "a.CSV");
  EXPECT_EQ(editor::with_export_extension("a.csv", editor::ExportFormat::kvtml), "a.csv.kvtml");
}

}  // namespace
