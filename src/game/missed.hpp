// The pairs of a game that nobody answered, kept for a review after the game.
#pragma once

#include <optional>
#include <vector>

#include "list/vocabulary.hpp"

namespace game {

// A pair counts as missed when its round ended with X, or when the round was
// given up for a new player draw or a new countdown while the vocable was on
// display. A pair that a side answered and dropped for is not missed.
class MissedPairs {
 public:
  // A pair was drawn: its vocable, or its translation, is on display.
  void show(const list::Pair& pair);
  // A side dropped a disk: the pair on display was answered.
  void drop();
  // The round ended without a drop: the pair on display, if any, is missed.
  void abandon();
  // A new game starts with nothing missed and nothing on display.
  void clear();

  // Each missed pair once, in the order missed; vocable and translation as
  // the list holds them.
  const std::vector<list::Pair>& pairs() const { return pairs_; }

 private:
  std::optional<list::Pair> on_display_;
  std::vector<list::Pair> pairs_;
};

}  // namespace game
