// The quiz round between two drops: player draw, countdown, vocable,
// translation and the award of the turn.
#include <atk/atk.h>

#include "game/app.hpp"
#include "game/drops.hpp"
#include "game/round.hpp"
#include "game/state.hpp"
#include "settings/config.hpp"
#include "settings/text.hpp"

namespace game {

namespace {

void set_accessible_name(Gtk::Widget& widget, const std::string& name) {
  atk_object_set_name(widget.get_accessible()->gobj(), name.c_str());
}

// The answer is hidden again and no side may drop.
void close_answer(Game& app) {
  app.btnTranslation->set_sensitive(false);
  app.lblTranslation->set_text("");
  for (Gtk::Widget* child : app.gridWinner->get_children()) {
    child->set_sensitive(false);
    if (auto* winner = dynamic_cast<Gtk::Button*>(child)) show_label(*winner, "");
  }
  app.btnTeamA->get_style_context()->remove_class("colorA");
  app.btnTeamB->get_style_context()->remove_class("colorB");
  change_position_buttons_sensitivity(false);
  color_position_buttons(false, false);
}

void award_turn(bool team_a) {
  change_position_buttons_sensitivity(true);
  color_position_buttons(team_a, !team_a);
}

}  // namespace

void describe_quiz_controls(Game& app) {
  const std::string player = app.btnPlayer->get_label();
  set_accessible_name(*app.btnPlayer, player == "?"
                                          ? _("Draw the player who answers")
                                          : settings::fill(_("{} answers: draw another player"), player));
  const std::string shown = app.lblVocable->get_text();
  const char* vocable = app.countdown.running()       ? _("Countdown running")
                        : shown.empty() || shown == "?" ? _("Start the countdown")
                                                        : _("Skip this vocable and count down again");
  set_accessible_name(*app.btnVocable, vocable);
}

void Game::on_btnPlayer_clicked(GtkButton*) {
  missed.abandon();
  countdown.stop();
  const int number = draw_player(players, player_number, random);
  btnPlayer->set_label(settings::fill(_("No. {}"), std::to_string(number)));
  btnVocable->set_sensitive(true);
  lblVocable->set_text("?");
  close_answer(*this);
  describe_quiz_controls(*this);
}

void Game::on_btnVocable_clicked(GtkButton*) {
  missed.abandon();
  close_answer(*this);
  // Team mode waits for a player draw; a click during a count changes nothing.
  if (lblVocable->get_text().empty() || countdown.running()) return;
  countdown.start(settings::timer_length, [this] { return select_vocable(*this); });
  lblVocable->set_text(std::to_string(countdown.left()));
  describe_quiz_controls(*this);
}

bool select_vocable(Game& app) {
  if (!app.countdown.running()) return false;
  if (const int left = app.countdown.step(); left > 0) {
    app.lblVocable->set_text(std::to_string(left));
    return true;
  }
  if (voc_active.empty()) {
    app.lblVocable->set_text("?");
  } else {
    ShownPair pair = draw_vocable(voc_active, settings::selection, app.random);
    translation = std::move(pair.translation);
    app.missed.show(pair.pair);
    app.lblVocable->set_text(pair.shown);
    app.btnTranslation->set_sensitive(true);
    app.lblTranslation->set_text("?");
  }
  describe_quiz_controls(app);
  return false;
}

void Game::on_btnTranslation_clicked(GtkButton*) {
  lblTranslation->set_text(translation);
  for (Gtk::Widget* child : gridWinner->get_children()) child->set_sensitive(true);
  btnTeamA->get_style_context()->add_class("colorA");
  btnTeamB->get_style_context()->add_class("colorB");
  show_label(*btnTeamA, "A");
  show_label(*btnTeamB, "B");
  show_label(*btnNoTeam, "X");
  change_position_buttons_sensitivity(false);
  color_position_buttons(false, false);
}

void Game::on_btnTeamA_clicked(GtkButton*) { award_turn(true); }

void Game::on_btnTeamB_clicked(GtkButton*) { award_turn(false); }

// Ends the round: no side may drop until the next answer is judged.
void Game::on_btnNoTeam_clicked(GtkButton*) {
  missed.abandon();
  countdown.stop();
  show_label(*btnPlayer, "?");
  if (player_number != 2) {
    btnVocable->set_sensitive(false);
    lblVocable->set_text("");
  } else {
    lblVocable->set_text("?");
  }
  close_answer(*this);
  describe_quiz_controls(*this);
}

}  // namespace game
