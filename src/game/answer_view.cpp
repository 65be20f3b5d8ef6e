// The teacher's answer view and its menu entry. The view reads the round off
// the main window's own controls whenever one of them changes, so it shows
// exactly what the class sees, plus the translation the class does not see yet.
#include "game/answer_view.hpp"

#include "game/app.hpp"
#include "game/score.hpp"
#include "game/state.hpp"
#include "settings/language.hpp"

namespace game {


// A handler that answer.ui declares and this table lacks makes the form's constructor throw, and
// open then answers null.
const std::vector<form::Handler> AnswerView::handlers = {
    FORM_HANDLER(AnswerView, on_winAnswer_delete_event),
    FORM_HANDLER(AnswerView, on_winAnswer_key_press_event),
};

// The Space hint comes from key_action, the function that decides what the key does, so hint and
// key cannot drift apart. The other hints are independent of it and of each other, and several
// lines can appear together; an offer with nothing in it gives an empty list.
std::vector<std::string> next_step_hints(const Offer& offer) {
  std::vector<std::string> hints;
  switch (key_action(GDK_KEY_space, 0, offer).command) {
    case KeyCommand::draw_player: hints.emplace_back(_("Space: draw the player")); break;
    case KeyCommand::start_countdown: hints.emplace_back(_("Space: start the countdown")); break;
    case KeyCommand::reveal_translation: hints.emplace_back(_("Space: show the translation")); break;
    default: break;
  }
  if (offer.counting) hints.emplace_back(_("The countdown runs."));
  if (offer.winners) hints.emplace_back(_("A, B or X: give the turn to team A, team B or nobody"));
  // One line serves all columns: with only the third and fifth open, the loop skips two, adds the
  // hint at the third and stops.
  for (bool column : offer.columns) {
    if (!column) continue;
    hints.emplace_back(_("1 to 7: drop a disk"));
    break;
  }
  return hints;
}

AnswerView* AnswerView::want(Game& app, const ViewPlace& place) {
  if (AnswerView* view = find_open()) return view;
  try {
    return new AnswerView(app, place);
  } catch (const form::FormError& error) {
    g_printerr("%s\n", error.what());
    return nullptr;
  }
}

// No pointer to the view is stored anywhere here, so none can be left dangling after it closes.
// The cast holds as long as the id "winAnswer" belongs to this form's window alone.
AnswerView* AnswerView::find_open() {
  return static_cast<AnswerView*>(form::tied_controller("winAnswer"));
}

void AnswerView::open(Game& app, bool anyway) {
  AnswerView* view = want(app, read_view_place());
  if (view == nullptr) return;
  view->anyway_ = view->anyway_ || anyway;
  view->settle(true);
}

void AnswerView::reopen_if_remembered(Game& app) {
  // Once the main window's first frame is on screen: the view must not slow
  // the start, and on Wayland the program learns only then which monitor
  // shows the game (before the next frame begins).
  app.winGame->add_tick_callback([&app, frames = 0](const Glib::RefPtr<Gdk::FrameClock>&) mutable {
    if (++frames < 2) return true;
    if (const ViewPlace place = read_view_place(); place.open)
      if (AnswerView* view = want(app, place)) view->settle(false);
    return false;
  });
}

// Saves the place as open, whereas the window's own close button saves it as closed; that
// difference decides whether the next start reopens the view. Saving comes first because place
// reads the living window.
void AnswerView::close_for_program_end() {
  AnswerView* view = find_open();
  if (view == nullptr) return;
  save_view_place(view->place(true));
  form::close(*view->winAnswer);
}

AnswerView::AnswerView(Game& app, const ViewPlace& place)
    : form(std::make_unique<form::Form>("answer.ui", handlers, this)), app_(app), place_(place.frame) {
  FORM_EXPOSE(*form, winAnswer);
  FORM_EXPOSE(*form, lblAnswerScore);
  FORM_EXPOSE(*form, lblAnswerPlayer);
  FORM_EXPOSE(*form, lblAnswerVocable);
  FORM_EXPOSE(*form, lblAnswerTranslation);
  FORM_EXPOSE(*form, lblAnswerShown);
  FORM_EXPOSE(*form, lblAnswerKeys);
  vocable_size_.emplace(*lblAnswerVocable, 0);
  translation_size_.emplace(*lblAnswerTranslation, 0);
  form::tie_to(*winAnswer, this);
  if (place_) winAnswer->set_default_size(place_->width, place_->height);
  watch_main_window();
  watch_monitors();
  follow();
}

// The callbacks hold a bare `this` and sit on the main window's widgets, which outlive the view.
// Left connected, the next change in the game would call into a deleted object.
AnswerView::~AnswerView() {
  pending_.disconnect();
  for (sigc::connection& watch : watches_) watch.disconnect();
}

// Watches the texts, sensitivity and visibility that follow and current_offer depend on. Anything
// follow newly reads needs a watch here too, or the view goes stale.
void AnswerView::watch_main_window() {
  using Widgets = std::initializer_list<Gtk::Widget*>;
  const auto changed = [this] { follow_soon(); };
  for (Gtk::Label* label : {app_.lblVocable, app_.lblTranslation, app_.lblScoreTeamA, app_.lblScore,
                            app_.lblScoreTeamB, app_.lblScoreDraws})
    watches_.push_back(label->property_label().signal_changed().connect(changed));
  watches_.push_back(app_.btnPlayer->property_label().signal_changed().connect(changed));
  for (Gtk::Widget* control : Widgets{app_.btnPlayer, app_.btnVocable, app_.btnTranslation, app_.btnTeamA,
                                      app_.btnTeamB, app_.btnNoTeam})
    watches_.push_back(control->property_sensitive().signal_changed().connect(changed));
  for (Gtk::Widget* position : app_.position_buttons)
    watches_.push_back(position->property_sensitive().signal_changed().connect(changed));
  for (Gtk::Widget* part : Widgets{app_.btnPlayer, app_.boxGameControl, app_.btnNewGame})
    watches_.push_back(part->property_visible().signal_changed().connect(changed));
}

// Several controls change at each step of the round: the view follows once,
// after all of them and before the next frame.
void AnswerView::follow_soon() {
  // The first change queues the idle call and later ones find it still connected: three labels
  // changed in one step give one follow. Returning false from the call disconnects it, which lets
  // the next change queue again.
  if (pending_.connected()) return;
  pending_ = Glib::signal_idle().connect(
      [this] {
        follow();
        return false;
      },
      Glib::PRIORITY_HIGH_IDLE);
}

void AnswerView::follow() {
  // Plain text throughout: team names and vocables are the users' own.
  std::string score;
  // Until the score counts as met, the text stays empty and the label is hidden.
  if (app_.score.met()) {
    score = score_line(app_.score);
    if (const std::string draws = draws_text(app_.score); !draws.empty()) score += "   " + draws;
  }
  lblAnswerScore->set_text(score);
  lblAnswerScore->set_visible(!score.empty());

  // Outside the quiz, the player and vocable labels are emptied, so nothing of the last round
  // lingers.
  const bool quiz = app_.boxGameControl->get_visible();
  lblAnswerPlayer->set_text(quiz && app_.btnPlayer->get_visible() ? app_.btnPlayer->get_label() : "");
  lblAnswerVocable->set_text(quiz ? app_.lblVocable->get_text() : "");
  // From the moment a vocable is drawn the translation button offers its
  // translation; the class sees it once the button has been clicked.
  const bool drawn = quiz && app_.btnTranslation->get_sensitive();
  // A question mark in the main window's label stands for a translation not yet revealed. Right
  // after drawing, drawn is true and shown false: the teacher reads the translation and the note
  // that the class does not see it.
  const bool shown = drawn && app_.lblTranslation->get_text() != "?";
  // Taken from the game's state and not from the main window's label, which may still hold the
  // question mark.
  lblAnswerTranslation->set_text(drawn ? translation : "");
  lblAnswerShown->set_text(!drawn ? "" : shown ? _("The class sees the translation.")
                                               : _("The class does not see the translation yet."));

  std::vector<std::string> hints = next_step_hints(current_offer(app_));
  // A new game is suggested only when no other key hint applies.
  if (hints.empty() && app_.btnNewGame->get_visible()) hints.emplace_back(_("Ctrl+N: new game"));
  std::string keys;
  for (const std::string& hint : hints) keys += (keys.empty() ? "" : "\n") + hint;
  lblAnswerKeys->set_text(keys);
}

// The place is read and saved before close, which deletes this controller: no member may be
// touched after it. True keeps the toolkit from handling the close of a window already destroyed.
bool AnswerView::on_winAnswer_delete_event(GtkWidget*, GdkEvent*) {
  save_view_place(place(false));
  form::close(*winAnswer);
  return true;
}

// The teacher's keys work here as on the main window, through its handler.
// A view that fills its monitor has no title bar: Escape closes it instead.
bool AnswerView::on_winAnswer_key_press_event(GtkWidget* window, GdkEventKey* event) {
  if (filled_monitor_ && event->keyval == GDK_KEY_Escape &&
      (event->state & gtk_accelerator_get_default_mod_mask()) == 0)
    return on_winAnswer_delete_event(window, nullptr);
  return app_.on_winGame_key_press_event(GTK_WIDGET(app_.winGame->gobj()), event);
}

void Game::on_menuAnswerView_clicked(GtkButton*) {
  const bool anyway = AnswerView::needs_consent(*this);
  if (anyway && !ask(N_("The class will see the answers on this screen."), N_("Show Anyway"))) return;
  AnswerView::open(*this, anyway);
}

}  // namespace game
