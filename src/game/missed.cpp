#include "game/missed.hpp"

#include <algorithm>

namespace game {

void MissedPairs::show(const list::Pair& pair) { on_display_ = pair; }

void MissedPairs::drop() { on_display_.reset(); }

void MissedPairs::abandon() {
  if (!on_display_) return;
  if (std::find(pairs_.begin(), pairs_.end(), *on_display_) == pairs_.end()) pairs_.push_back(*on_display_);
  on_display_.reset();
}

void MissedPairs::clear() {
  on_display_.reset();
  pairs_.clear();
}

}  // namespace game
