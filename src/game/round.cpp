/*
 * Draws players and vocables and counts down the seconds, with chance and time passed in as
 * functions. A countdown hands its tick to the ticker and keeps the function that cancels it; the
 * tick calls step() once a second until that answers 0.
 */
#include "game/round.hpp"

#include <glibmm/main.h>

#include <algorithm>
#include <memory>
#include <random>
#include <utility>

namespace game {

RandomIndex system_random() {
  // Copies of the returned function share one engine and so continue one sequence. A count of 0
  // would wrap around in count - 1, so callers pass at least 1.
  return [engine = std::make_shared<std::mt19937>(std::random_device{}())](std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(*engine);
  };
}

Ticker main_loop_ticker() {
  return [](std::function<bool()> tick) -> std::function<void()> {
    sigc::connection timer = Glib::signal_timeout().connect(std::move(tick), 1000);
    return [timer]() mutable { timer.disconnect(); };
  };
}

// With player_number 3 and an empty list, 1, 2, 3 are filled in; index 1 then draws 2 and leaves 1
// and 3 for later calls.
int draw_player(std::vector<int>& players, int player_number, const RandomIndex& random) {
  if (players.empty())
    for (int number = 1; number <= player_number; ++number) players.push_back(number);
  const auto at = players.begin() + static_cast<std::ptrdiff_t>(random(players.size()));
  const int number = *at;
  players.erase(at);
  return number;
}

ShownPair draw_vocable(const std::vector<list::Pair>& pairs, const std::string& selection,
                       const RandomIndex& random) {
  const list::Pair& pair = pairs[random(pairs.size())];
  const bool show_translation =
      selection == "target" || (selection != "source" && random(2) == 1);
  if (show_translation) return {pair.translation, pair.vocable, pair};
  return {pair.vocable, pair.translation, pair};
}

Countdown::Countdown(Ticker seconds) : ticker(std::move(seconds)) {}

Countdown::~Countdown() { stop(); }

bool Countdown::start(int seconds, std::function<bool()> tick) {
  if (running()) return false;
  left_ = std::max(seconds, 1);
  cancel_ = ticker(std::move(tick));
  return true;
}

int Countdown::step() {
  // At 0 the cancel function is dropped uncalled, because the tick ends its own timer by answering
  // false.
  if (left_ > 0 && --left_ == 0) cancel_ = nullptr;
  return left_;
}

void Countdown::stop() {
  left_ = 0;
  // The member is emptied before the call, so a second stop() finds nothing to cancel.
  if (auto cancel = std::exchange(cancel_, nullptr)) cancel();
}

}  // namespace game
