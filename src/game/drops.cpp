#include "game/drops.hpp"

#include <atk/atk.h>

#include <algorithm>

#include "game/app.hpp"
#include "game/board.hpp"
#include "game/fit.hpp"
#include "game/score.hpp"
#include "game/state.hpp"
#include "settings/config.hpp"
#include "settings/text.hpp"
#include "victory/victory.hpp"

namespace game {

std::array<bool, 7> column_full{};

namespace {

void describe_position_button(int column) {
  std::string name = settings::fill(_("Drop into column {}"), std::to_string(column + 1));
  if (column_full[column]) name = settings::fill(_("Column {} is full"), std::to_string(column + 1));
  atk_object_set_name(position_buttons[column]->get_accessible()->gobj(), name.c_str());
}

void set_color_class(Gtk::Widget& widget, const char* add, const char* remove) {
  auto style = widget.get_style_context();
  if (remove) style->remove_class(remove);
  if (add) style->add_class(add);
}

}  // namespace

void show_label(Gtk::Button& button, const std::string& label) {
  const char* shown = gtk_button_get_label(button.gobj());
  if (shown == nullptr || shown != label) button.set_label(label);
}

int column_of(GtkButton* button) {
  const std::string name = gtk_widget_get_name(GTK_WIDGET(button));
  return name.back() - '0';
}

void change_position_buttons_sensitivity(bool sensitive) {
  for (int column = 0; column < 7; ++column)
    if (!column_full[column]) position_buttons[column]->set_sensitive(sensitive);
}

void change_position_buttons_visibility(bool visible) {
  for (Gtk::Button* button : position_buttons) button->set_visible(visible);
}

void color_position_buttons(bool booleanA, bool booleanB) {
  teamA->active = booleanA;
  teamB->active = booleanB;
  const char* arrow = settings::position_arrows == 0 ? "▼" : "▲";
  for (int column = 0; column < 7; ++column) {
    Gtk::Button& button = *position_buttons[column];
    if (teamA->active || teamB->active) {
      if (!button.get_sensitive()) continue;
      show_label(button, arrow);
      if (teamA->active)
        set_color_class(button, "colorA", "colorB");
      else
        set_color_class(button, "colorB", "colorA");
    } else {
      show_label(button, "");
      set_color_class(button, nullptr, "colorA");
      set_color_class(button, nullptr, "colorB");
    }
    describe_position_button(column);
  }
}

void reopen_column(int column) {
  column_full[column] = false;
  const bool a_drops = teamA->active;
  const bool b_drops = teamB->active;
  if (a_drops || b_drops) {
    position_buttons[column]->set_sensitive(true);
    color_position_buttons(a_drops, b_drops);
  }
  describe_position_button(column);
}

void Game::on_btnPosition_clicked(GtkButton* button) {
  missed.drop();
  const int column = column_of(button);
  for (auto disk = disks.rbegin(); disk != disks.rend(); ++disk) {
    if (disk->x != column || disk->dropped) continue;
    disk->dropped = true;
    if (boxGameControl->get_visible() && btnPlayer->get_visible())
      change_disks_sensitivity(*disk, true);
    for (const Team* team : {&*teamA, &*teamB}) {
      if (!team->active) continue;
      disk->color = team->color;
      gtk_style_context_add_class(gtk_widget_get_style_context(disk->button),
                                  team == &*teamA ? "colorA" : "colorB");
      describe_disk(*disk);
      if (check_connections(team->color, disk->x, disk->y)) {
        show_victory_message(*this);
        return;
      }
    }
    if (disk->y == ROWS - 1) {
      column_full[column] = true;
      Gtk::Button& full = *position_buttons[column];
      show_label(full, "");
      full.set_sensitive(false);
      set_color_class(full, nullptr, "colorA");
      set_color_class(full, nullptr, "colorB");
      describe_position_button(column);
    }
    break;
  }

  if (std::all_of(disks.begin(), disks.end(), [](const Disk& disk) { return disk.dropped; })) {
    teamA->active = false;
    teamB->active = false;
    show_victory_message(*this);
    return;
  }
  play_sound("drop.wav");
  if (boxGameControl->get_visible())
    on_btnNoTeam_clicked(btnNoTeam->gobj());
  else
    color_position_buttons(!teamA->active, !teamB->active);
}

void show_victory_message(Game& app) {
  if (teamA->active)
    app.score.count_win_a();
  else if (teamB->active)
    app.score.count_win_b();
  else
    app.score.count_draw();
  show_score(app);
  victory::Victory::open(*app.winGame, score_line(app.score), app.missed.pairs());
  if (teamA->active || teamB->active) play_sound("victory.wav");
  reset_game(app, false);
}

void reset_game(Game& app, bool full_reset) {
  // Nothing of the ended round may act on the board afterwards.
  app.countdown.stop();
  for (Disk& disk : disks) {
    gtk_widget_set_sensitive(disk.button, false);
    if (full_reset) {
      GtkStyleContext* style = gtk_widget_get_style_context(disk.button);
      gtk_style_context_remove_class(style, "colorA");
      gtk_style_context_remove_class(style, "colorB");
    }
    disk.color.reset();
    disk.dropped = false;
    // After a partial reset the final position stays on screen and is read as such.
    if (full_reset) describe_disk(disk);
  }
  if (full_reset) {
    app.missed.clear();
    app.boxGameControl->hide();
    show_label(*app.btnPlayer, "?");
    app.lblTranslation->set_text("");
    for (Gtk::Widget* child : app.gridWinner->get_children())
      if (auto* winner = dynamic_cast<Gtk::Button*>(child)) show_label(*winner, "");
    app.btnTeamA->get_style_context()->remove_class("colorA");
    app.btnTeamB->get_style_context()->remove_class("colorB");
    change_position_buttons_visibility(false);
  } else {
    for (Gtk::Widget* child : app.boxGameControl->get_children())
      if (GTK_IS_BUTTON(child->gobj())) child->set_sensitive(false);
    for (Gtk::Button* button : position_buttons) button->set_sensitive(false);
    for (Gtk::Widget* child : app.gridWinner->get_children()) child->set_sensitive(false);
  }
  describe_quiz_controls(app);
  app.btnNewGame->show();
  fit_window(app);
}

}  // namespace game
