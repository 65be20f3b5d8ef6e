// Reading list files: the format, the unit model and the two dialogs.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "list/list.hpp"
#include "settings/config.hpp"
#include "support/fixtures.hpp"

namespace fs = std::filesystem;
using list::Pair;
using testing_support::DialogAnswer;
using testing_support::TempHome;
using testing_support::write_text;

namespace {

// The message texts stand above the tables that use them because globals of one file are
// initialised in order of definition. PARSE_CASES copies these strings while it is built, so a
// table placed above them would copy strings that are not constructed yet.
const std::string NOT_UTF8 =
    "The file is not a UTF-8 text file. A spreadsheet's CSV export can be read with Import … in the vocabulary "
    "editor.";
const std::string QUOTED =
    "The file holds texts in double quotes around separators, as spreadsheets write them. It can be read with "
    "Import … in the vocabulary editor.";
const std::string NO_RECORD = "The data has to be separated by comma, semicolon or tab.";
const std::string NOT_OPENED = "The file could not be opened.";

using UnitList = std::vector<std::pair<std::string, std::vector<Pair>>>;

// One text and what the parser must make of it. An empty message stands for success. The cases
// with a message leave the units empty, so they also check that a refused text gives back no part
// of what was read before the fault.
struct ParseCase {
  const char* name;
  std::string text;
  UnitList units;  // in order of first appearance
  std::string message = "";
};

// A record needs three non-empty fields, and further fields are dropped. In separators_mixed the
// line "U\t\tx" has an empty second field and is skipped, while "V;c,d\te" gives unit V with c and
// d although each separator differs. A blank counts as content, so "U,a, " is a record. The text
// with a NUL byte is built with an explicit length, because a string made from a plain literal
// would end at that byte.
const std::vector<ParseCase> PARSE_CASES = {
    {"line_ends_lf", "U,a,b\nU,c,d\n", {{"U", {{"a", "b"}, {"c", "d"}}}}},
    {"line_ends_crlf", "U,a,b\r\nU,c,d\r\n", {{"U", {{"a", "b"}, {"c", "d"}}}}},
    {"line_ends_lone_cr", "U,a,b\rU,c,d\r", {{"U", {{"a", "b"}, {"c", "d"}}}}},
    {"line_ends_mixed", "U,a,b\r\n\rU,c,d\n\r\nU,e,f\r", {{"U", {{"a", "b"}, {"c", "d"}, {"e", "f"}}}}},
    {"separators_mixed", "U;a\tb\nU\t\tx\nV;c,d\te\n", {{"U", {{"a", "b"}}}, {"V", {{"c", "d"}}}}},
    {"fourth_field_ignored", "U,a,b,extra;more\tstill\n", {{"U", {{"a", "b"}}}}},
    {"fields_keep_blanks",
     "U ,a ,  b\nU,x, y \n U,p,q\n",
     {{"U ", {{"a ", "  b"}}}, {"U", {{"x", " y "}}}, {" U", {{"p", "q"}}}}},
    {"letter_case_counts", "u,a,b\nU,A,B\n", {{"u", {{"a", "b"}}}, {"U", {{"A", "B"}}}}},
    {"blank_field_is_a_field", "U,a, \n", {{"U", {{"a", " "}}}}},
    {"skipped_lines",
     "U,,a,b\n   \nU,a\n\nU,a,b\n,x,y\nU,x,\n\t\t\nV;;w\n,,,\nU,c,d\n",
     {{"U", {{"a", "b"}, {"c", "d"}}}}},
    {"interleaved_units",
     "2,a,b\n1,c,d\n2,e,f\n1,g,h\n",
     {{"2", {{"a", "b"}, {"e", "f"}}}, {"1", {{"c", "d"}, {"g", "h"}}}}},
    {"record_twice", "U,a,b\nU,a,b\n", {{"U", {{"a", "b"}, {"a", "b"}}}}},
    {"column_titles_are_a_unit",
     "Unit,Vocable,Translation\nU,a,b\n",
     {{"Unit", {{"Vocable", "Translation"}}}, {"U", {{"a", "b"}}}}},
    {"last_line_without_end", "U,a,b\nU,c,d", {{"U", {{"a", "b"}, {"c", "d"}}}}},
    {"only_line_without_end", "U,a,b", {{"U", {{"a", "b"}}}}},
    {"byte_order_mark_skipped", "\xEF\xBB\xBFU,a,b\r\n", {{"U", {{"a", "b"}}}}},
    {"unicode_fields", "Ärger 3,Straße,street\n", {{"Ärger 3", {{"Straße", "street"}}}}},
    {"not_utf8_latin1", "U,a,b\n\xC4rger,c,d\n", {}, NOT_UTF8},
    {"not_utf8_nul_byte", std::string("U,a,b\n\0,c,d\n", 13), {}, NOT_UTF8},
    {"quoted_comma", "U,a,b\nU,\"say, said, said\",sagen\n", {}, QUOTED},
    {"quoted_semicolon_last_field", "U;laufen;\"to run; to race\"\r\n", {}, QUOTED},
    {"quoted_tab_with_doubled_quotes", "U,\"he said \"\"hi\"\"\tthere\",x\n", {}, QUOTED},
    {"quoted_text_without_separator", "U,\"Zitat\",'quote'\nU,a \"b, c\",d\n",
     {{"U", {{"\"Zitat\"", "'quote'"}, {"a \"b", " c\""}}}}},
    {"quotes_across_fields_of_a_record_are_text", "U,\"a,b\"\n", {{"U", {{"\"a", "b\""}}}}},
    {"unclosed_quote_is_text", "U,\"open,close\n", {{"U", {{"\"open", "close"}}}}},
    {"empty_text", "", {}, NO_RECORD},
    {"byte_order_mark_only", "\xEF\xBB\xBF", {}, NO_RECORD},
    {"only_skipped_lines", "\n  \nU a b\nU,a\nU,,b\n", {}, NO_RECORD},
};

class ListParse : public ::testing::TestWithParam<ParseCase> {};

// Derives both the expected order and the expected units from the one list in the case. The order
// is compared on its own, because comparing the units looks up what each name holds and does not
// show which name came first in the text.
TEST_P(ListParse, ReadsRecordsAndUnits) {
  const ParseCase& c = GetParam();
  const list::ReadResult result = list::parse_vocabulary(c.text);
  EXPECT_EQ(result.secondary_text, c.message);
  std::vector<std::string> order;
  list::Units units;
  for (const auto& [name, pairs] : c.units) {
    order.push_back(name);
    // This assigns and does not append, so a case has to name each unit once and list all its
    // pairs there, as interleaved_units does for "2" and "1".
    units[name] = pairs;
  }
  EXPECT_EQ(result.unit_order, order);
  EXPECT_EQ(result.units, units);
  // States the line end rule on its own: a line ending in "\r\n" must not leave its "\r" at the
  // end of the translation.
  for (const auto& [name, pairs] : result.units)
    for (const Pair& pair : pairs) {
      EXPECT_EQ(pair.vocable.find_first_of("\r\n"), std::string::npos) << name;
      EXPECT_EQ(pair.translation.find_first_of("\r\n"), std::string::npos) << name;
    }
}

// The case name becomes part of the test name, so it has to be unique in the table and consist of
// ASCII letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(List, ListParse, ::testing::ValuesIn(PARSE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

using testing_support::UnitColumns;

// A plain copy of one model row. It can be compared as a whole and put into a vector, which the
// column proxies of a tree row do not offer.
struct UnitRow {
  bool checked;
  std::string label;
  std::string name;
  bool operator==(const UnitRow&) const = default;
};

// GoogleTest finds this operator through the namespace of UnitRow and uses it to print rows that
// differ; without it a failure would show only raw bytes.
std::ostream& operator<<(std::ostream& out, const UnitRow& row) {
  return out << "{" << row.checked << ", " << row.label << ", " << row.name << "}";
}

// Copies the model in row order. Each text column is first turned into a Glib::ustring, which
// reads the value out of the proxy, and raw() then gives its UTF-8 bytes as a std::string.
std::vector<UnitRow> rows_of(const Glib::RefPtr<Gtk::ListStore>& store, const UnitColumns& columns) {
  std::vector<UnitRow> rows;
  for (const Gtk::TreeRow& row : store->children())
    rows.push_back({row[columns.checked], Glib::ustring(row[columns.label]).raw(),
                    Glib::ustring(row[columns.name]).raw()});
  return rows;
}

// The C++ wrappers need their type tables before the first widget or model;
// the program gets them from its application object.
struct GtkmmReady {
  GtkmmReady() { Gtk::Main::init_gtkmm_internals(); }
};

// GtkmmReady has to stay the first base class. Bases are constructed in the order listed and
// before the members, so the type tables exist when the member below creates the store.
class ListGetVocabulary : private GtkmmReady, public TempHome {
 protected:
  // Declared before the store, whose initialiser reads the columns to learn the types of the
  // model.
  UnitColumns columns;
  Glib::RefPtr<Gtk::ListStore> store = Gtk::ListStore::create(columns);
  // Hands out the store by reference, as get_vocabulary expects it. Ownership stays with the
  // RefPtr, which lives as long as the fixture.
  Gtk::ListStore& model() { return *store.operator->(); }
};

TEST_F(ListGetVocabulary, FillsTheModelInOrderOfFirstAppearance) {
  const fs::path file = home / "list.csv";
  // Mixes the two line ends, leaves the last line without one and comes back to the first unit
  // after another, so grouping and order are checked together.
  write_text(file, "Unit 2,a,b\nMain <b>&,c,d\r\nUnit 2,e,f");
  store->append();  // a row of an earlier list
  const auto [message, units] = list::get_vocabulary(model(), file.string());
  EXPECT_EQ(message, "");
  // The label is the word "Unit" and the name, so the name "Unit 2" gives "Unit Unit 2". Markup
  // characters stay as they are in both columns. Two rows and not three show that the row appended
  // above was removed.
  EXPECT_EQ(rows_of(store, columns), (std::vector<UnitRow>{{false, "Unit Unit 2", "Unit 2"},
                                                           {false, "Unit Main <b>&", "Main <b>&"}}));
  EXPECT_EQ(units, (list::Units{{"Unit 2", {{"a", "b"}, {"e", "f"}}}, {"Main <b>&", {{"c", "d"}}}}));
}

TEST_F(ListGetVocabulary, FailureLeavesTheModelEmpty) {
  const fs::path good = home / "good.csv";
  write_text(good, "U,a,b\nV,c,d\n");
  write_text(home / "latin1.csv", "U,\xE4,b\n");
  write_text(home / "no_record.csv", "U a b\n");
  // Linux lets a folder be opened for reading and refuses only the read itself, so this path needs
  // a different check from a missing file, yet the message must be the same.
  fs::create_directories(home / "folder.csv");
  const std::vector<std::pair<fs::path, std::string>> failures = {
      {home / "missing.csv", NOT_OPENED},
      {home / "folder.csv", NOT_OPENED},
      {home / "missing_folder" / "list.csv", NOT_OPENED},
      {home / "latin1.csv", NOT_UTF8},
      {home / "no_record.csv", NO_RECORD},
  };
  // Every round first loads the good list and makes sure that it gave two rows. Otherwise the
  // empty model at the end could be left over from the previous failure and would prove nothing.
  for (const auto& [path, expected] : failures) {
    SCOPED_TRACE(path.string());
    ASSERT_EQ(list::get_vocabulary(model(), good.string()).first, "");
    ASSERT_EQ(store->children().size(), 2u);
    const auto [message, units] = list::get_vocabulary(model(), path.string());
    EXPECT_EQ(message, expected);
    EXPECT_TRUE(units.empty());
    EXPECT_EQ(store->children().size(), 0u);
  }
}

class ListDialogs : private GtkmmReady, public TempHome {};

TEST_F(ListDialogs, ErrorShowsTheFileNameAsPlainText) {
  Gtk::Window parent;
  // Has to exist before the call below, which returns only when the dialog is gone.
  DialogAnswer answer(Gtk::RESPONSE_CLOSE);
  list::get_vocabulary_error((home / "sub" / "<b>&amp;.csv").string(), parent, "A reason <i>.");
  ASSERT_TRUE(answer.answered());
  // Were the name taken as markup, "<b>" would vanish and "&amp;" would show as "&". Finding the
  // name unchanged inside its quotes rules that out.
  EXPECT_NE(answer.text().find("'<b>&amp;.csv'"), std::string::npos) << answer.text();
  EXPECT_EQ(answer.text().find("sub"), std::string::npos) << answer.text();
  EXPECT_EQ(answer.secondary_text(), "A reason <i>.");
  EXPECT_EQ(answer.message_type(), Gtk::MESSAGE_ERROR);
  // The dialog is gone once the call returns.
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* item = toplevels; item; item = item->next) EXPECT_FALSE(GTK_IS_MESSAGE_DIALOG(item->data));
  // Frees the list nodes only; the windows in the list belong to GTK.
  g_list_free(toplevels);
}

// The folder of a chooser, once it has taken it over (that takes a few turns
// of the main loop).
std::string current_folder(Gtk::FileChooser& chooser) {
  // Gives up after 200 turns of 10 ms, about two seconds. The folder is then still empty, so the
  // caller's comparison fails and the test does not hang.
  for (int turn = 0; turn < 200 && chooser.get_current_folder().empty(); ++turn) {
    testing_support::pump();
    g_usleep(10000);
  }
  return chooser.get_current_folder();
}

// Asks the filter about a name alone, so no file has to exist. The contains flag tells GTK which
// fields of the record are filled in.
bool passes(const Glib::RefPtr<Gtk::FileFilter>& filter, const char* file_name) {
  GtkFileFilterInfo info{};
  info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
  info.display_name = file_name;
  return gtk_file_filter_filter(filter->gobj(), &info);
}

TEST_F(ListDialogs, OpenDialogStartsInTheDefaultFolderWithCsv) {
  Gtk::Window parent;
  // Set before the dialog is made, because the dialog has to start in this folder.
  settings::default_folder = home.string();
  auto dialog = list::show_vocabulary_dialog(parent);
  EXPECT_EQ(dialog->get_title(), "Load Vocabulary List");
  EXPECT_EQ(dialog->get_action(), Gtk::FILE_CHOOSER_ACTION_OPEN);
  EXPECT_EQ(dialog->get_transient_for(), &parent);
  EXPECT_TRUE(dialog->get_modal());
  // The dialog comes back hidden; showing it is left to the caller.
  EXPECT_FALSE(dialog->get_visible());
  EXPECT_EQ(current_folder(*dialog), home.string());
  const auto filters = dialog->list_filters();
  // An assertion that ends the test, because the lines below index both filters.
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_EQ(filters[0]->get_name(), "CSV");
  EXPECT_EQ(filters[1]->get_name(), "Text");
  ASSERT_TRUE(dialog->get_filter());
  EXPECT_EQ(dialog->get_filter()->get_name(), "CSV");
  EXPECT_TRUE(passes(filters[0], "list.csv"));
  // Letter case must not matter in either filter, and neither may let the other's extension
  // through.
  EXPECT_TRUE(passes(filters[0], "LIST.Csv"));
  EXPECT_FALSE(passes(filters[0], "list.txt"));
  EXPECT_TRUE(passes(filters[1], "list.TXT"));
  EXPECT_FALSE(passes(filters[1], "list.csv"));
  // Releases the dialog while its parent still exists, then runs the main loop so that work still
  // pending is done before the next test.
  dialog.reset();
  testing_support::pump();
}

}  // namespace
