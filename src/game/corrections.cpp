// Corrections of placed disks in Team mode, through the disk popover.
#include "game/app.hpp"
#include "game/board.hpp"
#include "game/drops.hpp"

namespace game {

namespace {

// The side must be teamA or teamB itself, not a copy, since the winner is found by comparing
// addresses. When the popover points at no disk nothing changes, but it still closes.
void give_disk(Game& app, const Team& side, const char* add, const char* remove) {
  if (Disk* disk = get_clicked_disk(app.popDisk->gobj())) {
    disk->color = side.color;
    GtkStyleContext* style = gtk_widget_get_style_context(disk->button);
    gtk_style_context_remove_class(style, remove);
    gtk_style_context_add_class(style, add);
    describe_disk(*disk);
    if (check_connections(side.color, disk->x, disk->y)) {
      // show_victory_message credits the active side, so the flags follow the corrected colour,
      // whoever held the turn.
      teamA->active = &side == &*teamA;
      teamB->active = &side == &*teamB;
      show_victory_message(app);
    }
  }
  close_popover(*app.popDisk);
}

}  // namespace

void Game::on_btnDisk_clicked(GtkButton* button) {
  // The popover's anchor records which disk was chosen; get_clicked_disk reads it back for the
  // handlers below.
  popDisk->set_relative_to(*Glib::wrap(GTK_WIDGET(button)));
  popDisk->set_sensitive(true);
  open_popover(*popDisk);
}

void Game::on_btnDiskTeamA_clicked(GtkButton*) { give_disk(*this, *teamA, "colorA", "colorB"); }

void Game::on_btnDiskTeamB_clicked(GtkButton*) { give_disk(*this, *teamB, "colorB", "colorA"); }

void Game::on_btnDiskDelete_clicked(GtkButton*) {
  if (Disk* disk = get_clicked_disk(popDisk->gobj())) {
    // The colour value stays behind; clearing this flag is what empties the cell for the rules and
    // the next drop.
    disk->dropped = false;
    gtk_widget_set_sensitive(disk->button, false);
    GtkStyleContext* style = gtk_widget_get_style_context(disk->button);
    gtk_style_context_remove_class(style, "colorA");
    gtk_style_context_remove_class(style, "colorB");
    describe_disk(*disk);
    change_disks_sensitivity(*disk, false);
    if (column_full[disk->x]) reopen_column(disk->x);
  }
  close_popover(*popDisk);
}

}  // namespace game
