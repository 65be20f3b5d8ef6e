// The pairs a game leaves unanswered, collected from the round's events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/missed.hpp"

namespace {

using list::Pair;

const Pair DOG{"dog", "Hund"};
const Pair CAT{"cat", "Katze"};
const Pair OWL{"owl", "Eule"};

// One event of a round: a pair shown ('s'), a drop ('d'), the round given up
// or ended with X ('x'), a new game ('n').
struct Event {
  char what;
  Pair pair{};
};

TEST(MissedPairs, CollectsWhatNobodyAnsweredOncePerGame) {
  struct Case {
    const char* name;
    std::vector<Event> events;
    std::vector<Pair> missed;
  };
  const Case cases[] = {
      {"ended with X after the vocable", {{'s', DOG}, {'x'}}, {DOG}},
      {"X with nothing drawn", {{'x'}, {'x'}}, {}},
      {"answered and dropped", {{'s', DOG}, {'d'}, {'x'}}, {}},
      {"a drop then the next round given up", {{'s', DOG}, {'d'}, {'x'}, {'s', CAT}, {'x'}}, {CAT}},
      {"given up, then a new count, then X", {{'s', DOG}, {'x'}, {'x'}, {'s', CAT}, {'x'}}, {DOG, CAT}},
      {"the same pair missed twice", {{'s', DOG}, {'x'}, {'s', CAT}, {'x'}, {'s', DOG}, {'x'}}, {DOG, CAT}},
      {"in the order missed", {{'s', OWL}, {'x'}, {'s', DOG}, {'x'}}, {OWL, DOG}},
      {"a new game clears", {{'s', DOG}, {'x'}, {'n'}, {'s', CAT}, {'x'}}, {CAT}},
      {"a new game forgets the pair on display", {{'s', DOG}, {'n'}, {'x'}}, {}},
  };
  for (const Case& c : cases) {
    game::MissedPairs missed;
    for (const Event& event : c.events) {
      switch (event.what) {
        case 's': missed.show(event.pair); break;
        case 'd': missed.drop(); break;
        case 'x': missed.abandon(); break;
        case 'n': missed.clear(); break;
      }
    }
    EXPECT_EQ(missed.pairs(), c.missed) << c.name;
  }
}

}  // namespace
