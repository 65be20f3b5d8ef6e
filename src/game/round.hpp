// The quiz round's rules without the widgets: the player draw, the countdown
// and the text of a pair to show. Randomness and the one-second tick come
// from outside, so tests can play a round without waiting.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "list/vocabulary.hpp"

namespace game {

// A whole number from 0 to count - 1, every one equally likely.
using RandomIndex = std::function<std::size_t(std::size_t count)>;
RandomIndex system_random();

// Calls `tick` once a second for as long as it answers true. The answer
// cancels the calls; cancelling after the last call does nothing.
using Ticker = std::function<std::function<void()>(std::function<bool()> tick)>;
Ticker main_loop_ticker();

// The next player: every number from 1 to player_number once per cycle.
// `players` holds those not drawn yet in this cycle; an empty one starts a
// new cycle.
int draw_player(std::vector<int>& players, int player_number, const RandomIndex& random);

struct ShownPair {
  std::string shown;
  std::string translation;
  list::Pair pair;  // as the list holds it, whichever side is shown
};

// Draws a pair and chooses its side: "source" shows the vocable, "target"
// the translation, anything else either one at random. `pairs` is not empty.
ShownPair draw_vocable(const std::vector<list::Pair>& pairs, const std::string& selection,
                       const RandomIndex& random);

// The one countdown of the main window: at most one runs at a time, and it
// ends only at zero or when stopped.
class Countdown {
 public:
  explicit Countdown(Ticker seconds = main_loop_ticker());
  ~Countdown();
  Countdown(const Countdown&) = delete;
  Countdown& operator=(const Countdown&) = delete;

  // Starts counting down from `seconds` (at least 1) with `tick` called once
  // a second, unless a countdown runs already. Answers whether it started.
  bool start(int seconds, std::function<bool()> tick);
  // One second has passed: answers the seconds left. At 0 the countdown has
  // ended, and the tick that asked must answer false.
  int step();
  void stop();
  bool running() const { return left_ > 0; }
  int left() const { return left_; }

  Ticker ticker;

 private:
  int left_ = 0;
  std::function<void()> cancel_;
};

}  // namespace game
