// The board fits the screen: the disks keep their 120 pixels wherever the
// whole main window fits the work area of its monitor, shrink (never below 48)
// where it would not, and in full screen grow to fill the screen.
#pragma once

#include <gdkmm/rectangle.h>
#include <gdkmm/types.h>

#include "form/placement.hpp"

namespace game {

class Game;

inline constexpr int DISK_SIZE = 120;
inline constexpr int SMALLEST_DISK_SIZE = 48;

using form::Extent;
using form::keep_inside;

// The gap between neighbouring disks: 8 pixels beside disks of 120, in
// proportion beside smaller and larger ones.
int disk_gap(int disk_size);

// The chrome of the main window is all it holds besides its disks and their
// gaps: the header bar, the margins, the game control box, the board's frame
// and the row of drop buttons. The size of the window with disks of this size:
Extent window_extent(Extent chrome, int disk_size);

// The largest disk size, at most `largest`, with which the window fits
// `area`; SMALLEST_DISK_SIZE when even that does not fit.
int disk_size_for(Extent area, Extent chrome, int largest);

// The parts of a game around the board, as they measure and whether they show.
struct GameParts {
  Extent board;       // as it shows
  Extent quiz_panel;  // as it shows
  Extent largest_quiz_panel;  // with all a game may show on it
  int panel_gap = 0;  // between the board and the quiz panel beside it
  int drop_row = 0;   // the row of drop buttons with its gap to the board
  bool panel_shows = false;
  bool drop_row_shows = false;
};

// The room the game box keeps for the parts of a game that are hidden: none
// where the program places its windows. Where it cannot (Wayland), a window
// that grows stays where the compositor put it and may run past the screen's
// edge, so the main window holds a game's room from the start, the board in
// its middle.
Extent room_for_hidden_parts(const GameParts& parts, bool can_place);

// How a hidden row of drop buttons is counted: laid out as it will show, or
// by a bound on its height that needs no font.
enum class DropRow { measured, bound };

// The chrome of the main window as it stands, measured at the disks' current
// size, without the invisible shadow around the window. The row of drop
// buttons counts while it is hidden too, so that the board keeps its size when
// a game starts.
Extent measure_chrome(Game& app, DropRow drop_row);

int current_disk_size();

// Gives the 42 disks this size and the board the gaps that go with it, and on
// Wayland the game box the room of a game that goes with them.
void set_disk_size(Game& app, int disk_size);

// The monitor that shows the main window; before it is shown, the primary one.
GdkMonitor* window_monitor(Game& app);

// The work area of the monitor that shows the main window; the whole monitor
// in full screen, and on Wayland, which tells no work area. Remembers the monitor as the one the board is fitted to.
Gdk::Rectangle screen_area(Game& app);

// Sizes the disks for the window to fit `area`. True when their size changed.
bool fit_board(Game& app, const Gdk::Rectangle& area);

// Fits the board to the screen, then shrinks the window to its content unless
// it is maximised or in full screen, leaving it where it stands but inside the
// work area.
void fit_window(Game& app);

// The same once the screen, the monitor under the window or the look has
// changed, but the window shrinks only when the disks changed: a window that
// the user made larger stays so. With `keep_inside_area` (the window grew with
// longer texts in the game control box, or the screen changed) the window is
// also kept inside the work area.
void refit_window(Game& app, bool keep_inside_area);

// At start-up: fits the board and puts the window in the middle of the work
// area, then follows the screen's changes.
void place_window(Game& app);

}  // namespace game
