// The match score: wins of each side over the games of this run, counted
// while the two names stay the same.
#pragma once

#include <string>

namespace game {

class Game;

class MatchScore {
 public:
  // A game between these two names starts; other names than the last ones
  // start the score afresh.
  void meet(const std::string& name_a, const std::string& name_b);
  void count_win_a() { ++wins_a_; }
  void count_win_b() { ++wins_b_; }
  void count_draw() { ++draws_; }
  void reset();

  int wins_a() const { return wins_a_; }
  int wins_b() const { return wins_b_; }
  int draws() const { return draws_; }
  const std::string& name_a() const { return name_a_; }
  const std::string& name_b() const { return name_b_; }
  bool met() const { return !name_a_.empty(); }

  // "2 : 1", team A's wins first.
  std::string wins() const;

 private:
  std::string name_a_;
  std::string name_b_;
  int wins_a_ = 0;
  int wins_b_ = 0;
  int draws_ = 0;
};

// Shows the score beside the team names in the main window, on the quiz card
// or, in Classic mode, in the title bar: nothing before the first game.
void show_score(Game& app);

// "Owls  2 : 1  Foxes": the score between the names.
std::string score_line(const MatchScore& score);

// "Draws: 1" under the score once there was one, otherwise empty.
std::string draws_text(const MatchScore& score);

}  // namespace game
