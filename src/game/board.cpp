#include "game/board.hpp"

#include <atk/atk.h>

#include "game/app.hpp"
#include "game/state.hpp"
#include "settings/text.hpp"

namespace game {

std::vector<Disk> disks;
std::optional<Team> teamA;
std::optional<Team> teamB;

namespace {

void on_disk_button_clicked(GtkButton* button, gpointer app) {
  static_cast<Game*>(app)->on_btnDisk_clicked(button);
}

gboolean on_disk_draw(GtkWidget* button, cairo_t* cr, gpointer app) {
  static_cast<Game*>(app)->holes.paint(button, cr);
  return true;  // painted whole
}

void on_disk_style_updated(GtkWidget* button, gpointer app) {
  static_cast<Game*>(app)->holes.restyled(button);
}

// The cells of line `line` (0 column, 1 row, 2 rising, 3 falling diagonal)
// through (x, y), gathered in board order.
std::vector<const Disk*> gather(int line, int x, int y) {
  std::vector<const Disk*> cells;
  for (const Disk& d : disks) {
    const bool belongs = line == 0   ? d.x == x
                         : line == 1 ? d.y == y
                         : line == 2 ? d.y - d.x == y - x
                                     : d.y + d.x == y + x;
    if (belongs) cells.push_back(&d);
  }
  return cells;
}

}  // namespace

void describe_disk(const Disk& disk) {
  const char* owner = !disk.dropped           ? _("empty")
                      : disk.color == COLOR_A ? _("team A")
                                              : _("team B");
  std::string name = settings::fill(_("Column {}"), std::to_string(disk.x + 1));
  name += ", " + settings::fill(_("row {}"), std::to_string(disk.y + 1)) + ", " + owner;
  atk_object_set_name(gtk_widget_get_accessible(disk.button), name.c_str());
}

void build_disks(Game& app) {
  disks.clear();
  disks.reserve(COLUMNS * ROWS);
  for (int row = 1; row <= ROWS; ++row) {
    for (int x = 0; x < COLUMNS; ++x) {
      GtkWidget* button = gtk_button_new();
      gtk_widget_set_sensitive(button, false);
      gtk_widget_set_visible(button, true);
      gtk_widget_set_vexpand(button, true);
      gtk_widget_set_size_request(button, 120, 120);
      gtk_style_context_add_class(gtk_widget_get_style_context(button), "buttonDisk");
      g_signal_connect(button, "clicked", G_CALLBACK(on_disk_button_clicked), &app);
      g_signal_connect(button, "draw", G_CALLBACK(on_disk_draw), &app);
      g_signal_connect(button, "style-updated", G_CALLBACK(on_disk_style_updated), &app);
      disks.emplace_back(button, std::nullopt, false, x, ROWS - row);
      describe_disk(disks.back());
      gtk_grid_attach(app.gridGameGrid->gobj(), button, x, row, 1, 1);
    }
  }
}

std::vector<std::vector<const Disk*>> lines_through(int x, int y) {
  return {gather(0, x, y), gather(1, x, y), gather(2, x, y), gather(3, x, y)};
}

bool check_connections(const Color& color, int x, int y) {
  // One line at a time: the first line that wins ends the search.
  for (int line = 0; line < 4; ++line)
    if (check_victory(color, gather(line, x, y))) return true;
  return false;
}

bool check_victory(const Color& color, const std::vector<const Disk*>& disks_to_check) {
  int count = 0;
  for (const Disk* disk : disks_to_check) {
    if (disk->dropped && disk->color == color) {
      if (++count == 4) return true;
    } else {
      count = 0;
    }
  }
  return false;
}

void change_disks_sensitivity(Disk& disk_above, bool sensitive) {
  gtk_widget_set_sensitive(disk_above.button, sensitive);
  for (Disk& disk : disks) {
    if (&disk != &disk_above && disk.x == disk_above.x && disk.dropped) {
      gtk_widget_set_sensitive(disk.button, !sensitive);
      return;
    }
  }
}

Disk* get_clicked_disk(GtkPopover* popover) {
  GtkWidget* target = gtk_popover_get_relative_to(popover);
  for (Disk& disk : disks)
    if (disk.button == target) return &disk;
  return nullptr;
}

}  // namespace game
