// Sound, the countdown and which side of a pair the quiz asks.
#include <cmath>

#include "settings/config.hpp"
#include "settings/window.hpp"

namespace settings {

void Settings::on_swtSound_activated(GtkSwitch*, GParamSpec*) { sound = swtSound->get_active(); }

void Settings::on_spnbtnTimerLength_value_changed(GtkSpinButton*) {
  timer_length = static_cast<int>(std::lround(spnbtnTimerLength->get_value()));
}

void Settings::on_btnSelection_toggled(GtkToggleButton*) {
  if (btnSelectionSource->get_active()) selection = "source";
  if (btnSelectionTarget->get_active()) selection = "target";
  if (btnSelectionBoth->get_active()) selection = "both";
}

}  // namespace settings
