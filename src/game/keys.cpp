// The window's keys: the quiz round, the drops and the menu from the keyboard
// or a presenter clicker. A key clicks the very control a mouse would, so it
// runs the same handler and nothing the mouse could not do at that moment.
#include "game/keys.hpp"

#include "game/app.hpp"
#include "game/state.hpp"
#include "settings/text.hpp"

namespace game {

namespace {

bool offered(Gtk::Widget& widget) { return widget.is_visible() && widget.is_sensitive(); }

KeyCommand next_step(const Offer& offer) {
  // While a side holds the turn the next step is its drop, and while the
  // winner buttons wait it is the teacher's judgement: no key guesses them.
  for (bool column : offer.columns)
    if (column) return KeyCommand::none;
  if (offer.winners || offer.counting) return KeyCommand::none;
  if (offer.translation) return KeyCommand::reveal_translation;
  if (offer.countdown) return KeyCommand::start_countdown;
  if (offer.player) return KeyCommand::draw_player;
  return KeyCommand::none;
}

KeyAction with_control(guint keyval) {
  switch (gdk_keyval_to_lower(keyval)) {
    case GDK_KEY_n: return {KeyCommand::new_game};
    case GDK_KEY_q: return {KeyCommand::quit};
    case GDK_KEY_question: return {KeyCommand::shortcuts};
    default: return {};
  }
}

Gtk::Button* menu_entry(Game& app, const char* id) { return app.form->get<Gtk::Button>(id); }

}  // namespace

KeyAction key_action(guint keyval, guint state, const Offer& offer) {
  const guint modifiers = state & gtk_accelerator_get_default_mod_mask();
  if (modifiers == GDK_CONTROL_MASK || modifiers == (GDK_CONTROL_MASK | GDK_SHIFT_MASK))
    return with_control(keyval);
  // Shift only types capitals (and the question mark's Shift on most layouts).
  if ((modifiers & ~GDK_SHIFT_MASK) != 0) return {};

  if (keyval >= GDK_KEY_1 && keyval <= GDK_KEY_7) {
    const int column = static_cast<int>(keyval - GDK_KEY_1);
    return offer.columns[column] ? KeyAction{KeyCommand::drop, column} : KeyAction{};
  }
  if (keyval >= GDK_KEY_KP_1 && keyval <= GDK_KEY_KP_7) {
    const int column = static_cast<int>(keyval - GDK_KEY_KP_1);
    return offer.columns[column] ? KeyAction{KeyCommand::drop, column} : KeyAction{};
  }
  switch (keyval) {
    case GDK_KEY_space:
    case GDK_KEY_KP_Space:
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down:
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right:
      return {next_step(offer)};
    case GDK_KEY_F1: return {KeyCommand::help};
    case GDK_KEY_F11: return {KeyCommand::full_screen};
    default: break;
  }
  if (!offer.winners) return {};
  switch (gdk_keyval_to_lower(keyval)) {
    case GDK_KEY_a: return {KeyCommand::turn_to_a};
    case GDK_KEY_b: return {KeyCommand::turn_to_b};
    case GDK_KEY_x: return {KeyCommand::turn_to_nobody};
    default: return {};
  }
}

bool is_game_key(guint keyval) {
  switch (gdk_keyval_to_lower(keyval)) {
    case GDK_KEY_space: case GDK_KEY_KP_Space: case GDK_KEY_Page_Down: case GDK_KEY_KP_Page_Down:
    case GDK_KEY_Right: case GDK_KEY_KP_Right: case GDK_KEY_a: case GDK_KEY_b: case GDK_KEY_x:
      return true;
    default:
      return (keyval >= GDK_KEY_1 && keyval <= GDK_KEY_7) ||
             (keyval >= GDK_KEY_KP_1 && keyval <= GDK_KEY_KP_7);
  }
}

Offer current_offer(Game& app) {
  Offer offer;
  for (int column = 0; column < 7; ++column) offer.columns[column] = offered(*app.position_buttons[column]);
  offer.counting = app.countdown.running();
  offer.player = offered(*app.btnPlayer);
  offer.countdown = offered(*app.btnVocable) && app.lblVocable->get_text() == "?";
  offer.translation = offered(*app.btnTranslation) && app.lblTranslation->get_text() == "?";
  offer.winners = offered(*app.btnTeamA) && offered(*app.btnTeamB) && offered(*app.btnNoTeam);
  return offer;
}

bool keys_held_elsewhere(Game& app) {
  if (dialog_open(*app.winGame)) return true;
  if (app.menbtnGame->get_active() || app.popDisk->get_visible()) return true;
  if (app.popOptions && app.popOptions->get_visible()) return true;
  GtkWidget* focus = gtk_window_get_focus(app.winGame->gobj());
  if (focus == nullptr) return false;
  // A closed popover keeps the focus on the entry or menu item last used; it
  // holds no keys then, nor while it fades out (it gives up its grab at once).
  if (GtkWidget* popover = gtk_widget_get_ancestor(focus, GTK_TYPE_POPOVER))
    return gtk_widget_get_visible(popover) && gtk_widget_has_grab(popover);
  return GTK_IS_EDITABLE(focus);
}

bool perform(Game& app, const KeyAction& action) {
  Gtk::Button* control = nullptr;
  switch (action.command) {
    case KeyCommand::none: return false;
    case KeyCommand::drop: control = app.position_buttons.at(action.column); break;
    case KeyCommand::draw_player: control = app.btnPlayer; break;
    case KeyCommand::start_countdown: control = app.btnVocable; break;
    case KeyCommand::reveal_translation: control = app.btnTranslation; break;
    case KeyCommand::turn_to_a: control = app.btnTeamA; break;
    case KeyCommand::turn_to_b: control = app.btnTeamB; break;
    case KeyCommand::turn_to_nobody: control = app.btnNoTeam; break;
    // The menu's entries are always there, in a popover that need not show.
    case KeyCommand::new_game: menu_entry(app, "menuNew")->clicked(); return true;
    case KeyCommand::help: menu_entry(app, "menuHelp")->clicked(); return true;
    case KeyCommand::full_screen: menu_entry(app, "menuFullscreen")->clicked(); return true;
    case KeyCommand::quit: menu_entry(app, "menuQuit")->clicked(); return true;
    case KeyCommand::shortcuts: menu_entry(app, "menuShortcuts")->clicked(); return true;
  }
  if (!offered(*control)) return false;
  control->clicked();
  return true;
}

void show_shortcuts(Game& app) {
  if (!app.shortcuts_form) {
    try {
      app.shortcuts_form = std::make_unique<form::Form>("shortcuts.ui", std::vector<form::Handler>{}, &app);
    } catch (const form::FormError& error) {
      g_printerr("%s\n", error.what());
      return;
    }
    auto* window = app.shortcuts_form->get<Gtk::Window>("winShortcuts");
    window->set_transient_for(*app.winGame);
  }
  auto* window = app.shortcuts_form->get<Gtk::Window>("winShortcuts");
  window->show_all();
  window->present();
}

void Game::on_menuShortcuts_clicked(GtkButton*) { show_shortcuts(*this); }

void Game::on_menuResetScore_clicked(GtkButton*) {
  score.reset();
  show_score(*this);
}

// Runs before the window's own handling, so that Space and the arrows drive
// the round whichever button has the focus; entries, popovers and dialogs keep
// their keys.
bool Game::on_winGame_key_press_event(GtkWidget*, GdkEventKey* event) {
  if (keys_held_elsewhere(*this)) return false;
  const guint modifiers = event->state & gtk_accelerator_get_default_mod_mask();
  if (event->keyval == GDK_KEY_Escape && modifiers == 0) {
    if (!full_screen) return false;
    winGame->unfullscreen();
    return true;
  }
  const KeyAction action = key_action(event->keyval, event->state, current_offer(*this));
  // A game key that means nothing now is still the game's: it must not click
  // the button that happens to have the focus.
  return perform(*this, action) || ((modifiers & ~GDK_SHIFT_MASK) == 0 && is_game_key(event->keyval));
}

}  // namespace game
