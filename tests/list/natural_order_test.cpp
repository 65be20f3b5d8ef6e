// The natural order of unit names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/natural_order.hpp"

namespace {

struct LessCase {
  std::string a;
  std::string b;
  bool less;  // natural_less(a, b)
};

// Letter case is ignored and a run of digits counts by its value, so "Unit 9" comes before "unit
// 10". A pair listed in both directions with false each time has equal keys, as "007" and "7"
// have. The number with 30 digits is larger than a 64-bit integer can hold, so digit runs cannot
// be compared by converting them to one.
const std::vector<LessCase> LESS_CASES = {
    {"Unit 2", "Unit 10", true},
    {"Unit 10", "Unit 2", false},
    {"Unit 9", "unit 10", true},
    {"unit 10", "Unit 10b", true},
    {"Unit 10b", "unit 10", false},
    {"007", "7", false},
    {"7", "007", false},
    {"x007y", "x7Y", false},
    {"x1", "x01", false},
    {"x0", "x", false},
    {"x", "x0", true},
    {"", "a", true},
    {"a", "", false},
    {"", "0", true},
    {"1", "a", true},
    {"a", "B", true},
    {"B", "a", false},
    {"Ärger 3", "ärger 20", true},
    {"ärger 20", "Ärger 3", false},
    {"Z", "ä", true},
    {"Straße 2", "STRASSE 1", false},
    {"x123456789012345678901234567890", "x99", false},
    {"x99", "x123456789012345678901234567890", true},
    {"x000000000000000000000000000000000001", "x1", false},
    {"x1", "x000000000000000000000000000000000001", false},
    {"a1b2", "a1b10", true},
    {"a1b", "a1 b", false},
    {"a1", "a 1", true},
    {"٣", "3", false},  // Arabic-Indic digits are no ASCII digits
};

TEST(NaturalOrder, ComparesRunByRun) {
  for (const LessCase& c : LESS_CASES)
    EXPECT_EQ(editor::natural_less(c.a, c.b), c.less) << "'" << c.a << "' < '" << c.b << "'";
}

struct SortCase {
  std::vector<std::string> names;
  std::vector<std::string> sorted;
};

// In the second case "b07", "B7", "b7" and "b007" all have the same key, so only "a" moves and the
// four keep the order they came in.
const std::vector<SortCase> SORT_CASES = {
    {{"Unit 10b", "unit 10", "Unit 9", "Unit 2"}, {"Unit 2", "Unit 9", "unit 10", "Unit 10b"}},
    {{"b07", "B7", "b7", "a", "b007"}, {"a", "b07", "B7", "b7", "b007"}},  // equal keys keep their order
    {{"Lektion 12", "lektion 1", "Übung 3", "Lektion 3", "10", "Lektion 02"},
     {"10", "lektion 1", "Lektion 02", "Lektion 3", "Lektion 12", "Übung 3"}},
    {{}, {}},
    {{""}, {""}},
};

TEST(NaturalOrder, SortsStably) {
  // Takes a copy of each case, because sort_natural sorts in place and the table is constant.
  for (SortCase c : SORT_CASES) {
    editor::sort_natural(c.names);
    EXPECT_EQ(c.names, c.sorted);
  }
}

}  // namespace
