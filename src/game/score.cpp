#include "game/score.hpp"

#include "game/app.hpp"
#include "game/fit.hpp"
#include "game/state.hpp"
#include "settings/text.hpp"

namespace game {

void MatchScore::meet(const std::string& name_a, const std::string& name_b) {
  // The order of the names counts: "Owls" against "Foxes" followed by "Foxes" against "Owls"
  // starts again at 0 : 0.
  if (name_a == name_a_ && name_b == name_b_) return;
  name_a_ = name_a;
  name_b_ = name_b;
  reset();
}

void MatchScore::reset() {
  wins_a_ = 0;
  wins_b_ = 0;
  draws_ = 0;
}

std::string MatchScore::wins() const {
  return std::to_string(wins_a_) + " : " + std::to_string(wins_b_);
}

std::string draws_text(const MatchScore& score) {
  if (score.draws() == 0) return {};
  return settings::fill(_("Draws: {}"), std::to_string(score.draws()));
}

std::string score_line(const MatchScore& score) {
  // Each name keeps its own direction, so that the line reads in the window's
  // direction whatever the scripts of the names.
  return settings::isolate(score.name_a(), score.name_b()) + "  " + score.wins() + "  " +
         settings::isolate(score.name_b(), score.name_a());
}

void show_score(Game& app) {
  const MatchScore& score = app.score;
  app.boxScore->set_visible(score.met());
  // Classic mode has no quiz card: the title bar carries the score there.
  const bool classic = score.met() && !app.boxGameControl->get_visible();
  // Setting an empty subtitle also removes a score left there from an earlier Classic game.
  app.headGame->set_subtitle(classic ? score_line(score) : "");
  if (!score.met()) return;
  // Plain text throughout: the names are the users' own.
  app.lblScoreTeamA->set_text(score.name_a());
  app.lblScoreTeamB->set_text(score.name_b());
  app.lblScore->set_text(score.wins());
  const std::string draws = draws_text(score);
  app.lblScoreDraws->set_text(draws);
  app.lblScoreDraws->set_visible(!draws.empty());
}

}  // namespace game
