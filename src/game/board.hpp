// The board: 42 disks, the two sides and the four-in-a-row rules.
#pragma once

#include <gtk/gtk.h>

#include <optional>
#include <string>
#include <vector>

namespace game {

class Game;

// A side's colour value. Only compared, never drawn: the style classes
// colorA and colorB paint the sides.
struct Color {
  double red, green, blue, alpha;
  bool operator==(const Color&) const = default;
};

inline constexpr Color COLOR_A{255, 215, 0, 1};
inline constexpr Color COLOR_B{153, 0, 0, 1};

inline constexpr int COLUMNS = 7;
inline constexpr int ROWS = 6;

struct Disk {
  Disk(GtkWidget* button, std::optional<Color> color, bool dropped, int x, int y)
      : button(button), color(color), dropped(dropped), x(x), y(y) {}

  GtkWidget* button;
  std::optional<Color> color;  // none on an empty cell
  bool dropped;
  int x;  // column, 0 at the left
  int y;  // row, 0 at the bottom
};

struct Team {
  Team(std::string name, Color color) : name(std::move(name)), color(color) {}

  std::string name;
  Color color;
  bool active = false;
};

// Top row first, left to right within a row: the disk at (x, y) stands at
// (5 - y) * 7 + x. Every rule below relies on this order.
extern std::vector<Disk> disks;
extern std::optional<Team> teamA;
extern std::optional<Team> teamB;

void build_disks(Game& app);
bool check_connections(const Color& color, int x, int y);
bool check_victory(const Color& color, const std::vector<const Disk*>& disks_to_check);
void change_disks_sensitivity(Disk& disk_above, bool sensitive);
Disk* get_clicked_disk(GtkPopover* popover);

// The four lines through a cell in the order they are tested: column, row,
// rising diagonal, falling diagonal; each in board order.
std::vector<std::vector<const Disk*>> lines_through(int x, int y);

// What a screen reader says for a cell, kept up to date by every change.
void describe_disk(const Disk& disk);

}  // namespace game
