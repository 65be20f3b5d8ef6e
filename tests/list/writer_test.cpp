// Saving the editor's list: the text written, the round trip through the
// reader, and a target that survives every failure.
#include <gtest/gtest.h>
#include <gtkmm.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "editor/natural_order.hpp"
#include "editor/state.hpp"
#include "editor/writer.hpp"
#include "list/list.hpp"
#include "settings/config.hpp"
#include "settings/paths.hpp"
#include "support/fixtures.hpp"

namespace fs = std::filesystem;
using list::Pair;
using testing_support::read_text;
using testing_support::snapshot;
using testing_support::TempHome;
using testing_support::write_text;

namespace {

const std::string NO_PERMISSION = "Could not save vocabulary list: No write permissions.";
const std::string EMPTY = "Could not save vocabulary list: List is empty.";
const std::string NOT_WRITTEN = "Could not save vocabulary list: The file could not be written.";
const std::string NOT_TEXT =
    "Could not save vocabulary list: A unit name, vocable or translation is not valid text.";
const std::string UNWRITABLE =
    "Could not save vocabulary list: A unit name is empty, or a unit name, vocable or translation contains a "
    "comma, semicolon, tab or line break.";

// Temporary files of a save left in a folder: the hidden files it makes.
std::vector<std::string> temporary_files(const fs::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && (name.front() == '.' || name.back() == '~')) found.push_back(name);
  }
  return found;
}

// Every test starts from an empty editor.
class WriterTest : public TempHome {
 protected:
  void SetUp() override {
    TempHome::SetUp();
    reset();
  }
  void TearDown() override {
    reset();
    TempHome::TearDown();
  }
  static void reset() {
    editor::unit_names.clear();
    editor::voc_units.settle({});
  }
  static void set_units(const list::Units& units, std::vector<std::string> names) {
    editor::voc_units.change() = units;
    editor::unit_names = std::move(names);
  }
  static std::string lines(const std::vector<std::string>& records) {
    std::string text;
    for (const std::string& record : records) text += record + settings::LINE_END;
    return text;
  }
};

TEST_F(WriterTest, WritesCompletePairsOfListedUnitsInNaturalOrder) {
  const fs::path target = home / "list.csv";
  write_text(target, "Old,a,b\n");
  const list::Units units = {
      {"Unit 10", {{"a", "b"}, {"x", ""}, {" c ", "d e"}}},
      {"unit 2", {{"f", "g"}, {"f", "g"}}},
      {"Empty", {{"", "e"}, {"", ""}}},
      {"Unlisted", {{"u", "v"}}},
  };
  set_units(units, {"Unit 10", "Empty", "unit 2", "Unit 10"});
  EXPECT_EQ(editor::write_vocabulary(target.string()), "");
  EXPECT_EQ(read_text(target), lines({"unit 2,f,g", "unit 2,f,g", "Unit 10,a,b", "Unit 10, c ,d e"}));
  EXPECT_EQ(editor::unit_names, (std::vector<std::string>{"Empty", "unit 2", "Unit 10", "Unit 10"}));
  EXPECT_EQ(editor::voc_units.orig(), units);
  EXPECT_EQ(temporary_files(target.parent_path()), std::vector<std::string>{});
}

// The reader skips a byte-order mark at the very start of a file only: a
// first unit whose name begins with the same invisible character keeps it.
TEST_F(WriterTest, AnInvisibleMarkBeginningTheFirstUnitReadsBack) {
  const fs::path target = home / "marks.csv";
  for (const std::string name : {"\uFEFF", "\uFEFFUnit", "Unit\uFEFF"}) {
    const list::Units units = {{name, {{"\uFEFFa", "b"}}}};
    set_units(units, {name});
    ASSERT_EQ(editor::write_vocabulary(target.string()), "");
    const list::ReadResult read = list::parse_vocabulary(read_text(target));
    EXPECT_EQ(read.unit_order, std::vector<std::string>{name});
    EXPECT_EQ(read.units, units);
  }
}

// Random editor lists survive a write and a read.
TEST_F(WriterTest, RoundTripOfGeneratedLists) {
  const std::vector<std::string> stems = {"Unit ", "unit ", "Ärger ", "ärger", "Lektion-", "ÜBUNG ", "x", "", " "};
  const std::vector<std::string> tails = {"", "b", "B", " Teil 2", "ß"};
  const std::vector<std::string> letters = {"a", "B", "z", " ", "é", "Ä", "ß", "中", "1", "07", "'", "\"", "<b>", "&"};
  const fs::path target = home / "round trip.csv";
  for (unsigned seed = 1; seed <= 25; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
    auto text = [&](std::size_t most) {
      std::string result;
      for (std::size_t n = random() % (most + 1); n > 0; --n) result += pick(letters);
      return result;
    };
    list::Units units;
    std::vector<std::string> names;
    for (int n = 1 + random() % 12; n > 0; --n) {
      std::string name = pick(stems) + std::string(random() % 3, '0') + std::to_string(random() % 120) + pick(tails);
      if (units.count(name)) continue;
      names.push_back(name);
      auto& pairs = units[name];
      for (int p = random() % 6; p > 0; --p) pairs.push_back({text(4), text(4)});
    }
    list::Units expected;
    for (const auto& [name, pairs] : units)
      for (const Pair& pair : pairs)
        if (!pair.vocable.empty() && !pair.translation.empty()) expected[name].push_back(pair);
    set_units(units, names);
    if (expected.empty()) {
      EXPECT_EQ(editor::write_vocabulary(target.string()), EMPTY);
      continue;
    }
    ASSERT_EQ(editor::write_vocabulary(target.string()), "");
    const std::string written = read_text(target);
    const list::ReadResult read = list::parse_vocabulary(written);

    EXPECT_EQ(read.units, expected);
    std::set<std::string> expected_units;
    for (const auto& [name, pairs] : expected) expected_units.insert(name);
    EXPECT_EQ(std::set<std::string>(read.unit_order.begin(), read.unit_order.end()), expected_units);
    for (std::size_t i = 1; i < read.unit_order.size(); ++i)
      EXPECT_FALSE(editor::natural_less(read.unit_order[i], read.unit_order[i - 1]))
          << read.unit_order[i - 1] << " before " << read.unit_order[i];
    for (std::size_t i = 1; i < editor::unit_names.size(); ++i)
      EXPECT_FALSE(editor::natural_less(editor::unit_names[i], editor::unit_names[i - 1]));
    EXPECT_TRUE(written.ends_with(settings::LINE_END));
    EXPECT_EQ(editor::voc_units.orig(), units);
  }
}

// Any text at all in names and pairs: the writer either refuses the list,
// saying why and leaving the file as it was, or the reader gives back
// exactly what was written.
TEST_F(WriterTest, AnyTextIsRefusedOrReadBackExactly) {
  const std::vector<std::string> pieces = {
      "a", "Z", " ", "  ", "ä", "ß", "中", "🙂", "\u0301", "'", "\"", "\"\"", ",", ";", "\t", "\n", "\r",
      "\r\n", "\uFEFF", "\u200B", "\u2028", "\u0085", "\x01", "\x7f", std::string(1, '\0'), "\xff", "\xc3",
      "<b>", "&amp;", "%s", "{}", "\\", std::string(300, 'w')};
  const fs::path target = home / "any text.csv";
  const std::string old_content = "Old,a,b\n";
  int read_back = 0;
  int refused = 0;
  for (unsigned seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    auto text = [&](std::size_t most) {
      std::string result;
      for (std::size_t n = random() % (most + 1); n > 0; --n) {
        // Mostly plain letters, so that many lists are writable.
        result += random() % 5 == 0 ? pieces[random() % pieces.size()] : pieces[random() % 8];
      }
      return result;
    };
    list::Units units;
    std::vector<std::string> names;
    for (int n = 1 + random() % 4; n > 0; --n) {
      const std::string name = text(6);
      if (name.empty() || units.count(name)) continue;
      names.push_back(name);
      for (int p = 1 + random() % 4; p > 0; --p) units[name].push_back({text(5), text(5)});
    }
    if (names.empty()) continue;
    write_text(target, old_content);
    set_units(units, names);

    const std::string message = editor::write_vocabulary(target.string());
    if (!message.empty()) {
      ++refused;
      EXPECT_TRUE(message == UNWRITABLE || message == NOT_TEXT || message == EMPTY) << message;
      EXPECT_EQ(read_text(target), old_content);
      EXPECT_EQ(temporary_files(home), std::vector<std::string>{});
      continue;
    }
    ++read_back;
    list::Units expected;
    for (const auto& [name, pairs] : units)
      for (const Pair& pair : pairs)
        if (!pair.vocable.empty() && !pair.translation.empty()) expected[name].push_back(pair);
    const list::ReadResult read = list::parse_vocabulary(read_text(target));
    EXPECT_EQ(read.secondary_text, "");
    EXPECT_EQ(read.units, expected);
  }
  // Both ways were taken often enough to mean something.
  EXPECT_GT(read_back, 30);
  EXPECT_GT(refused, 30);
}

// A failed write leaves the target, the saved state and the folder as they were.
struct FaultCase {
  const char* name;
  // Prepares the fault in a private folder and answers the target.
  std::function<fs::path(const fs::path& folder)> prepare;
  std::string message;
  bool needs_permission_bits = false;  // root writes whatever the bits say
  list::Units units = {{"Unit 1", {{"a", "b"}, {"c", "d"}}}};
};

const std::vector<FaultCase> FAULT_CASES = {
    {"MissingFolder", [](const fs::path& folder) { return folder / "missing" / "list.csv"; }, NO_PERMISSION},
    {"ReadOnlyFolder",
     [](const fs::path& folder) {
       write_text(folder / "list.csv", "Old,a,b\n");
       fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
       return folder / "list.csv";
     },
     NO_PERMISSION, true},
    {"TargetIsAFolder",
     [](const fs::path& folder) {
       write_text(folder / "list.csv" / "inside.txt", "Old,a,b\n");
       return folder / "list.csv";
     },
     NOT_WRITTEN},
    {"EmptyList",
     [](const fs::path& folder) {
       write_text(folder / "list.csv", "Old,a,b\n");
       return folder / "list.csv";
     },
     EMPTY, false, list::Units{{"Unit 1", {{"a", ""}, {"", "b"}, {"", ""}}}, {"Unit 2", {}}}},
    {"SeparatorInAField",
     [](const fs::path& folder) {
       write_text(folder / "list.csv", "Old,a,b\n");
       return folder / "list.csv";
     },
     UNWRITABLE, false, list::Units{{"Unit 1", {{"a", "b"}, {"c, d", "e"}}}}},
    {"NulInAVocable",
     [](const fs::path& folder) {
       write_text(folder / "list.csv", "Old,a,b\n");
       return folder / "list.csv";
     },
     NOT_TEXT, false, list::Units{{"Unit 1", {{"a", "b"}, {std::string("c\0d", 3), "e"}}}}},
    {"NoUtf8InAUnitName",
     [](const fs::path& folder) {
       write_text(folder / "list.csv", "Old,a,b\n");
       return folder / "list.csv";
     },
     NOT_TEXT, false, list::Units{{"Unit \xff", {{"a", "b"}}}}},
    {"LineBreakInAUnitName",
     [](const fs::path& folder) {
       write_text(folder / "list.csv", "Old,a,b\n");
       return folder / "list.csv";
     },
     UNWRITABLE, false, list::Units{{"Unit\n1", {{"a", "b"}}}}},
};

class WriterFault : public WriterTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(WriterFault, LeavesEverythingAsItWas) {
  const FaultCase& c = GetParam();
  if (c.needs_permission_bits && geteuid() == 0)
    GTEST_SKIP() << "permission bits do not stop root; MissingFolder covers the refused temporary file";
  const fs::path folder = home / "lists";
  fs::create_directories(folder);
  const fs::path target = c.prepare(folder);
  std::vector<std::string> names;
  for (const auto& [name, pairs] : c.units) names.push_back(name);
  const list::Units saved = {{"Saved", {{"s", "t"}}}};
  editor::voc_units.settle(saved);
  set_units(c.units, names);
  const auto before = snapshot(folder);

  EXPECT_EQ(editor::write_vocabulary(target.string()), c.message);
  EXPECT_EQ(snapshot(folder), before);
  EXPECT_EQ(editor::voc_units.orig(), saved);
}

INSTANTIATE_TEST_SUITE_P(Writer, WriterFault, ::testing::ValuesIn(FAULT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// A disk that fills up during the write: a file size limit in a child process
// stops the write half-way.
TEST_F(WriterTest, FullDiskKeepsTheTarget) {
  const fs::path target = home / "list.csv";
  const std::string old_content = "Old,a,b\n";
  write_text(target, old_content);
  list::Units units;
  for (int unit = 0; unit < 50; ++unit)
    for (int pair = 0; pair < 400; ++pair)
      units["Unit " + std::to_string(unit)].push_back({"vocable " + std::to_string(pair), "translation"});
  for (const auto& [name, pairs] : units) editor::unit_names.push_back(name);
  editor::voc_units.change() = units;
  constexpr rlim_t LIMIT = 64 * 1024;  // the list takes about 700 KiB

  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{LIMIT, LIMIT};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
    const std::string message = editor::write_vocabulary(target.string());
    const bool unchanged_orig = editor::voc_units.orig().empty();
    _exit(message == NOT_WRITTEN ? (unchanged_orig ? 0 : 3) : message.empty() ? 1 : 2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "child ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: saved, 2: another message, 3: counted as saved, 10: no limit";
  EXPECT_EQ(read_text(target), old_content);
  EXPECT_EQ(temporary_files(target.parent_path()), std::vector<std::string>{});

  // Without the limit the same list is written.
  EXPECT_EQ(editor::write_vocabulary(target.string()), "");
  EXPECT_GT(fs::file_size(target), LIMIT);
}

struct ExtensionCase {
  std::string name;
  std::string expected;
};

TEST(WriterExtension, AppendsCsvUnlessPresent) {
  const std::vector<ExtensionCase> cases = {
      {"list", "list.csv"},
      {"list.csv", "list.csv"},
      {"list.CSV", "list.CSV"},
      {"list.cSv", "list.cSv"},
      {"list.txt", "list.txt.csv"},
      {"/home/t/list.csv.bak", "/home/t/list.csv.bak.csv"},
      {"listcsv", "listcsv.csv"},
      {".csv", ".csv"},
      {"csv", "csv.csv"},
      {"", ".csv"},
      {"Übung.Csv", "Übung.Csv"},
  };
  for (const auto& c : cases) EXPECT_EQ(editor::with_csv_extension(c.name), c.expected) << c.name;
}

// The C++ wrappers need their type tables before the first widget; the
// program gets them from its application object.
struct GtkmmReady {
  GtkmmReady() { Gtk::Main::init_gtkmm_internals(); }
};

class WriterDialogs : private GtkmmReady, public TempHome {};

TEST_F(WriterDialogs, SaveDialogSettings) {
  Gtk::Window parent;
  settings::default_folder = home.string();
  auto dialog = editor::new_save_dialog(parent);
  EXPECT_EQ(dialog->get_title(), "Save Vocabulary List");
  EXPECT_EQ(dialog->get_action(), Gtk::FILE_CHOOSER_ACTION_SAVE);
  EXPECT_EQ(dialog->get_transient_for(), &parent);
  EXPECT_TRUE(dialog->get_modal());
  EXPECT_TRUE(dialog->get_do_overwrite_confirmation());
  for (int turn = 0; turn < 200 && dialog->get_current_folder().empty(); ++turn) {
    testing_support::pump();  // the chooser takes the folder over in a few turns
    g_usleep(10000);
  }
  EXPECT_EQ(dialog->get_current_folder(), home.string());
  const auto filters = dialog->list_filters();
  ASSERT_EQ(filters.size(), 1u);
  EXPECT_EQ(filters[0]->get_name(), "CSV");
  ASSERT_TRUE(dialog->get_filter());
  EXPECT_EQ(dialog->get_filter()->get_name(), "CSV");
  dialog.reset();
  testing_support::pump();
}

TEST_F(WriterDialogs, ReplaceQuestionShowsThePlainFileName) {
  Gtk::Window parent;
  const std::string path = (home / "<i>&lt;.csv").string();
  for (const auto& [response, expected] : {std::pair{Gtk::RESPONSE_ACCEPT, true}, std::pair{Gtk::RESPONSE_CANCEL, false},
                                          std::pair{Gtk::RESPONSE_DELETE_EVENT, false}}) {
    testing_support::DialogAnswer answer(response);
    EXPECT_EQ(editor::confirm_replace(parent, path), expected);
    ASSERT_TRUE(answer.answered());
    EXPECT_EQ(answer.text(), "A file named '<i>&lt;.csv' already exists. Do you want to replace it?");
    EXPECT_EQ(answer.message_type(), Gtk::MESSAGE_QUESTION);
  }
}

}  // namespace
