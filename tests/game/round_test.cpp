/*
 * Exercises the round logic of the game: drawing players, drawing vocabulary pairs and counting
 * down seconds. Two fakes replace chance and time, so a test can dictate each random index and let
 * a second pass by a plain call. Both hand out lambdas that point back to the fake, which records
 * what was asked or cancelled for later checks. The fake must therefore outlive whatever holds its
 * lambda.
 */
#include "game/round.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>

namespace {

// Answers the queued indices in turn, then 0.
struct ScriptedRandom {
  std::deque<std::size_t> answers;
  std::vector<std::size_t> asked;  // the counts asked for
  game::RandomIndex source() {
    return [this](std::size_t count) {
      asked.push_back(count);
      // A script may be shorter than the number of requests; the surplus ones get index 0, which
      // is valid for any non-empty range.
      if (answers.empty()) return std::size_t{0};
      const std::size_t next = answers.front();
      answers.pop_front();
      return next;
    };
  }
};

// A ticker whose seconds pass when the test says so.
struct ManualTicker {
  std::function<bool()> tick;
  int cancelled = 0;
  game::Ticker source() {
    return [this](std::function<bool()> callback) {
      tick = std::move(callback);
      return [this] {
        // Dropping the callback makes later calls to second() return false, and the counter tells
        // an outside cancel from a count that ended itself.
        tick = nullptr;
        ++cancelled;
      };
    };
  }
  // Lets one second pass; answers whether the ticks go on.
  bool second() {
    if (!tick) return false;
    if (tick()) return true;
    // A callback that returns false ends the ticks here without touching cancelled.
    tick = nullptr;
    return false;
  }
};

TEST(PlayerDraw, EveryNumberOncePerCycleThenANewCycle) {
  std::vector<int> players;
  auto random = game::system_random();
  for (int player_number : {4, 7, 16}) {
    players.clear();
    std::set<int> drawn;
    for (int i = 0; i < player_number; ++i) drawn.insert(game::draw_player(players, player_number, random));
    EXPECT_EQ(drawn.size(), static_cast<std::size_t>(player_number));
    // With player_number distinct values, a minimum of 1 and a maximum of player_number leave no
    // gaps: exactly 1 to player_number were drawn.
    EXPECT_EQ(*drawn.begin(), 1);
    EXPECT_EQ(*drawn.rbegin(), player_number);
    EXPECT_TRUE(players.empty());
    // The list stays empty after the last draw and is refilled only by this one, which leaves
    // player_number - 1 entries.
    const int next = game::draw_player(players, player_number, random);
    EXPECT_GE(next, 1);
    EXPECT_EQ(players.size(), static_cast<std::size_t>(player_number - 1));
  }
}

TEST(PlayerDraw, PicksThePositionTheRandomSourceNames) {
  ScriptedRandom random{{2, 0, 1, 0}, {}};
  std::vector<int> players;
  std::vector<int> order;
  // Removal must keep the order of the rest: from 1 2 3 4 index 2 takes 3, index 0 takes 1, index
  // 1 of 2 4 takes 4, and 2 remains.
  for (int i = 0; i < 4; ++i) order.push_back(game::draw_player(players, 4, random.source()));
  EXPECT_EQ(order, (std::vector<int>{3, 1, 4, 2}));
  EXPECT_EQ(random.asked, (std::vector<std::size_t>{4, 3, 2, 1}));
}

TEST(VocableDraw, SelectionChoosesTheSideShown) {
  const std::vector<list::Pair> pairs{{"dog", "Hund"}, {"cat", "Katze"}};
  struct Case {
    std::string selection;
    std::deque<std::size_t> random;
    std::string shown, translation;
  };
  const Case cases[] = {
      {"source", {1}, "cat", "Katze"},
      {"target", {1}, "Katze", "cat"},
      {"both", {0, 0}, "dog", "Hund"},
      {"both", {0, 1}, "Hund", "dog"},
      {"anything", {1, 1}, "Katze", "cat"},
  };
  for (const Case& c : cases) {
    ScriptedRandom random{c.random, {}};
    const game::ShownPair shown = game::draw_vocable(pairs, c.selection, random.source());
    EXPECT_EQ(shown.shown, c.shown) << c.selection;
    EXPECT_EQ(shown.translation, c.translation) << c.selection;
    EXPECT_EQ(random.asked.front(), 2u) << "every pair is a candidate";
  }
}

TEST(VocableDraw, EveryPairIsDrawnOverManyDraws) {
  std::vector<list::Pair> pairs;
  for (int i = 0; i < 5; ++i) pairs.push_back({std::to_string(i), "x"});
  std::set<std::string> seen;
  auto random = game::system_random();
  for (int i = 0; i < 500; ++i) seen.insert(game::draw_vocable(pairs, "source", random).shown);
  EXPECT_EQ(seen.size(), 5u);
}

TEST(Countdown, CountsDownOncePerSecondAndEndsAtZero) {
  ManualTicker seconds;
  game::Countdown countdown(seconds.source());
  std::vector<int> shown;
  ASSERT_TRUE(countdown.start(5, [&] {
    const int left = countdown.step();
    shown.push_back(left);
    return left > 0;
  }));
  // Starting does not tick, so the full length is still left and the first value shown is 4.
  EXPECT_EQ(countdown.left(), 5);
  while (seconds.second()) {
  }
  EXPECT_EQ(shown, (std::vector<int>{4, 3, 2, 1, 0}));
  EXPECT_FALSE(countdown.running());
  EXPECT_EQ(seconds.cancelled, 0) << "the last tick ends the timer itself";
}

TEST(Countdown, OnlyOneRunsAndStopCancelsIt) {
  ManualTicker seconds;
  game::Countdown countdown(seconds.source());
  auto tick = [&] { return countdown.step() > 0; };
  ASSERT_TRUE(countdown.start(12, tick));
  seconds.second();
  EXPECT_FALSE(countdown.start(12, tick)) << "a running count is never restarted";
  // The refused start must leave the count alone: 12 less one second is 11, not 12 again.
  EXPECT_EQ(countdown.left(), 11);
  countdown.stop();
  EXPECT_FALSE(countdown.running());
  EXPECT_EQ(seconds.cancelled, 1);
  countdown.stop();
  EXPECT_EQ(seconds.cancelled, 1) << "stopping twice cancels once";
  EXPECT_TRUE(countdown.start(3, tick)) << "a stopped countdown may start afresh";
}

TEST(Countdown, LengthsBelowOneCountAsOne) {
  for (int seconds_asked : {0, -3}) {
    ManualTicker seconds;
    game::Countdown countdown(seconds.source());
    int ticks = 0;
    countdown.start(seconds_asked, [&] {
      ++ticks;
      return countdown.step() > 0;
    });
    EXPECT_EQ(countdown.left(), 1);
    while (seconds.second()) {
    }
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(countdown.running());
  }
}

TEST(Countdown, DestroyingARunningCountdownCancelsItsTimer) {
  ManualTicker seconds;
  {
    game::Countdown countdown(seconds.source());
    // This callback never ends the ticks, so the single cancel can only come from the destructor.
    countdown.start(5, [] { return true; });
  }
  EXPECT_EQ(seconds.cancelled, 1);
  EXPECT_FALSE(seconds.tick);
}

}  // namespace
