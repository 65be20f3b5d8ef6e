// Where the quiz controls and the drop buttons sit on the main window.
#include "game/state.hpp"
#include "settings/config.hpp"
#include "settings/window.hpp"

namespace settings {

void apply_control_position(int position) {
  position_control = position == 0 ? 0 : 1;
  game::boxGame->child_property_pack_type(*game::boxGameControl) =
      position_control == 0 ? Gtk::PACK_START : Gtk::PACK_END;
}

void apply_arrow_position(int position) {
  position_arrows = position == 0 ? 0 : 1;
  const int row = position_arrows == 0 ? 0 : 7;
  // Every button gets the arrow, those of full columns too.
  const char* arrow = position_arrows == 0 ? "▼" : "▲";
  for (int column = 0; column < 7; ++column) {
    Gtk::Button* button = game::position_buttons[column];
    game::gridGameGrid->remove(*button);
    game::gridGameGrid->attach(*button, column, row, 1, 1);
    button->set_label(arrow);
  }
}

void Settings::on_btnGameControl_toggled(GtkToggleButton*) {
  apply_control_position(btnGameControlLeft->get_active() ? 0 : 1);
}

void Settings::on_btnArrow_toggled(GtkToggleButton*) {
  apply_arrow_position(btnArrowTop->get_active() ? 0 : 1);
}

}  // namespace settings
