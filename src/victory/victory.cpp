#include "victory/victory.hpp"

#include "game/board.hpp"
#include "settings/language.hpp"
#include "victory/review.hpp"

namespace victory {

using settings::_;

const std::vector<form::Handler> Victory::handlers = {
    FORM_HANDLER(Victory, on_winVictory_show),
    FORM_HANDLER(Victory, on_winVictory_delete_event),
    FORM_HANDLER(Victory, on_btnVictoryReview_clicked),
};

Victory* Victory::open(Gtk::Window& transient_window, const std::string& score,
                       const std::vector<list::Pair>& missed) {
  try {
    return new Victory(transient_window, score, missed);
  } catch (const form::FormError& error) {
    g_printerr("%s\n", error.what());
    return nullptr;
  }
}

Victory::Victory(Gtk::Window& transient_window, const std::string& score,
                 const std::vector<list::Pair>& missed)
    : form(std::make_unique<form::Form>("victory.ui", handlers, this)), missed(missed) {
  FORM_EXPOSE(*form, winVictory);
  FORM_EXPOSE(*form, headVictory);
  FORM_EXPOSE(*form, imgVictory);
  FORM_EXPOSE(*form, lblVictoryTop);
  FORM_EXPOSE(*form, lblVictoryBottom);
  FORM_EXPOSE(*form, lblVictoryScore);
  FORM_EXPOSE(*form, btnVictoryReview);
  ground.emplace(*winVictory);
  ground->cast_shadow(*imgVictory->get_parent());  // the card
  btnVictoryReview->set_visible(!missed.empty());
  // Plain text: the team names are the users' own.
  lblVictoryScore->set_text(score);
  lblVictoryScore->set_visible(!score.empty());
  form::tie_to(*winVictory, this);
  add_keyboard_accelerators(*this);
  winVictory->set_transient_for(transient_window);
  winVictory->show();
}

void add_keyboard_accelerators(Victory& controller) {
  form::close_on_escape(*controller.winVictory, [&controller] {
    controller.on_winVictory_delete_event(GTK_WIDGET(controller.winVictory->gobj()), nullptr);
  });
}

void Victory::on_winVictory_show(GtkWidget*) {
  using game::teamA;
  using game::teamB;
  const game::Team* winner = nullptr;
  auto style = lblVictoryTop->get_style_context();
  if (teamA && teamA->active) {
    winner = &*teamA;
    style->remove_class("colorB");
    style->add_class("colorA");
  } else if (teamB && teamB->active) {
    winner = &*teamB;
    style->remove_class("colorA");
    style->add_class("colorB");
  }
  if (winner) {
    headVictory->set_title(_("Congratulations!"));
    imgVictory->show();
    lblVictoryTop->set_text(winner->name);
    lblVictoryBottom->set_text(_("won the game!"));
  } else {
    headVictory->set_title(_("Game finished!"));
    imgVictory->hide();
    lblVictoryTop->set_text(_("The game"));
    lblVictoryBottom->set_text(_("ended in a draw!"));
  }
}

void Victory::on_btnVictoryReview_clicked(GtkButton*) { Review::open(*winVictory, missed, today()); }

bool Victory::on_winVictory_delete_event(GtkWidget*, GdkEvent*) {
  // A closed victory window is never shown again: every game opens its own.
  form::close(*winVictory);
  return true;
}

}  // namespace victory
