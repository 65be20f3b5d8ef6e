// The rules for names and pair texts, without any window.
#include <gtest/gtest.h>

#include "editor/text_rules.hpp"

namespace {

using editor::filter_insertion;
using editor::name_state;
using editor::NameState;

TEST(NameRule, FourStates) {
  const std::vector<std::string> names = {"Unit 1", "unit 2", ""};
  struct Case {
    std::string text;
    std::string selected;
    NameState state;
  } cases[] = {
      {"", "Unit 1", NameState::empty},
      {"", "", NameState::empty},
      {"Unit 1", "Unit 1", NameState::unchanged},
      {"unit 2", "Unit 1", NameState::taken},
      {"Unit 2", "Unit 1", NameState::new_name},   // letter case counts
      {"unit 2 ", "Unit 1", NameState::new_name},  // so do blanks
      {"Neu", "", NameState::new_name},
  };
  for (const Case& c : cases) EXPECT_EQ(name_state(c.text, c.selected, names), c.state) << c.text;
}

TEST(InsertionFilter, KeepsSeparatorsAndLineBreaksOut) {
  EXPECT_EQ(filter_insertion("a,b;c\td\ne\rf", 0, 0), "abcdef");
  EXPECT_EQ(filter_insertion(",", 3, 0), "");
  EXPECT_EQ(filter_insertion("Grüße, 世界 🙂", 0, 0), "Grüße 世界 🙂");
  // Pasted invisible characters and control characters stay out too; a
  // joiner inside a word or an emoji is part of the text.
  EXPECT_EQ(filter_insertion("\uFEFFUnit\u200B 1\u2060\x01\x7f\u0085", 0, 0), "Unit 1");
  EXPECT_EQ(filter_insertion("\U0001F469\u200D\U0001F52C", 0, 0), "\U0001F469\u200D\U0001F52C");
  EXPECT_EQ(filter_insertion("\uFEFF\uFEFFab", 0, 2), "ab");  // they cost no room
}

TEST(InsertionFilter, CapCountsCharactersOfWhatIsTyped) {
  EXPECT_EQ(filter_insertion("abc", 23, 25), "ab");
  EXPECT_EQ(filter_insertion("äöü", 23, 25), "äö");  // characters, not bytes
  EXPECT_EQ(filter_insertion("x", 25, 25), "");
  // A longer text loaded from a file keeps its length but takes nothing more.
  EXPECT_EQ(filter_insertion("x", 30, 25), "");
  EXPECT_EQ(filter_insertion("a,b", 22, 25), "ab");  // separators cost no room
  EXPECT_EQ(filter_insertion(std::string(40, 'y'), 0, 25), std::string(25, 'y'));
}

}  // namespace
