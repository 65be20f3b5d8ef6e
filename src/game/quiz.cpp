// The quiz round between two drops.
#include "game/app.hpp"
#include "game/drops.hpp"
#include "game/state.hpp"

namespace game {

// Ends the round: no side may drop until the next answer is judged.
void Game::on_btnNoTeam_clicked(GtkButton* button) {
  btnPlayer->set_label("?");
  if (player_number != 2) {
    btnVocable->set_sensitive(false);
    lblVocable->set_text("");
  } else {
    lblVocable->set_text("?");
  }
  btnTranslation->set_sensitive(false);
  lblTranslation->set_text("");
  for (GtkWidget* winner : {GTK_WIDGET(button), GTK_WIDGET(btnTeamA->gobj()), GTK_WIDGET(btnTeamB->gobj())}) {
    gtk_button_set_label(GTK_BUTTON(winner), "");
    gtk_widget_set_sensitive(winner, false);
  }
  btnTeamA->get_style_context()->remove_class("colorA");
  btnTeamB->get_style_context()->remove_class("colorB");
  change_position_buttons_sensitivity(false);
  color_position_buttons(false, false);
}

}  // namespace game
