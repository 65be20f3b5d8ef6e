#include "game/fit.hpp"

#include <algorithm>
#include <vector>

#include "form/screen.hpp"
#include "game/app.hpp"
#include "game/board.hpp"
#include "game/state.hpp"
#include "game/word_size.hpp"

namespace game {

namespace {

Extent minimum_size(Gtk::Widget& widget) {
  Gtk::Requisition minimum;
  Gtk::Requisition natural;
  widget.get_preferred_size(minimum, natural);
  return {minimum.width, minimum.height};
}

// Shrinks the window to its content, as the layout may have become smaller,
// and keeps it inside the work area, as it may have grown.
void shrink_window(Game& app) {
  if (app.full_screen || app.winGame->is_maximized()) return;
  app.winGame->resize(1, 1);
  form::keep_inside(*app.winGame, screen_area(app), minimum_size(*app.winGame));
}

// The height of the row of drop buttons. A hidden widget measures nothing, so
// while the row is hidden a stand-in of the same look is measured.
int drop_row_height() {
  Gtk::Button& button = *position_buttons[0];
  if (button.get_visible()) return minimum_size(button).height;
  Gtk::Button stand_in("▼");
  stand_in.get_style_context()->add_class("buttonPosition");
  stand_in.show();
  return minimum_size(stand_in).height;
}

// At least the height of the hidden row of drop buttons, from their style
// alone: laying out the arrow loads its large bold font, which the first
// frame does not need. Twice the font's size holds any line of it.
int drop_row_bound() {
  Gtk::Button stand_in;
  const Glib::RefPtr<Gtk::StyleContext> style = stand_in.get_style_context();
  style->add_class("buttonPosition");
  const Pango::FontDescription font = style->get_font();
  const double font_px = font_pixels(font, stand_in);
  int min_height = 0;
  gtk_style_context_get(style->gobj(), gtk_style_context_get_state(style->gobj()), "min-height",
                        &min_height, nullptr);
  auto vertical = [](const Gtk::Border& sides) { return sides.get_top() + sides.get_bottom(); };
  return std::max(min_height, static_cast<int>(2 * font_px) + 1) +
         vertical(style->get_padding()) + vertical(style->get_border()) +
         vertical(style->get_margin());
}

// The quiz panel's smallest size with all a game may show on it: the score
// and the draws, the player that a Duel hides. Hidden parts measure nothing:
// they show for the measure.
Extent largest_quiz_panel(Game& app) {
  using Parts = std::initializer_list<Gtk::Widget*>;
  std::vector<Gtk::Widget*> shown_for_measure;
  for (Gtk::Widget* part :
       Parts{app.boxGameControl, app.boxScore, app.lblScoreDraws, app.lblTopPlayer, app.btnPlayer})
    if (!part->get_visible()) {
      part->show();
      shown_for_measure.push_back(part);
    }
  const Extent size = minimum_size(*app.boxGameControl);
  for (Gtk::Widget* part : shown_for_measure) part->hide();
  return size;
}

// Where windows can be moved, the window grows as the parts of a game show
// and moves the least it must; in full screen it fills the screen whatever it
// holds, and the board with it.
bool holds_room_for_hidden_parts(Game& app) {
  return !form::can_place(*app.winGame) && !app.full_screen;
}

// Gives the game box the room of the game's hidden parts, where it holds it.
void keep_room_for_hidden_parts(Game& app) {
  if (form::can_place(*app.winGame)) return;
  Gtk::Box& box = *app.boxGame;
  box.set_size_request(-1, -1);
  if (!holds_room_for_hidden_parts(app)) return;
  const bool panel_shows = app.boxGameControl->get_visible();
  const GameParts parts{minimum_size(*app.gridGameGrid),
                        panel_shows ? minimum_size(*app.boxGameControl) : Extent{},
                        largest_quiz_panel(app),
                        box.get_spacing(),
                        drop_row_height() + static_cast<int>(app.gridGameGrid->get_row_spacing()),
                        panel_shows,
                        position_buttons[0]->get_visible()};
  const Extent room = room_for_hidden_parts(parts, /*can_place=*/false);
  if (room == Extent{}) return;
  const Extent shown = minimum_size(box);
  box.set_size_request(shown.width + room.width, shown.height + room.height);
}

}  // namespace

Extent room_for_hidden_parts(const GameParts& parts, bool can_place) {
  if (can_place) return {};
  const Extent panel = parts.panel_shows ? parts.quiz_panel : Extent{};
  const int panel_gap = parts.panel_shows ? parts.panel_gap : 0;
  const int board_height = parts.board.height + (parts.drop_row_shows ? 0 : parts.drop_row);
  return {parts.panel_gap + parts.largest_quiz_panel.width - panel_gap - panel.width,
          std::max(board_height, parts.largest_quiz_panel.height) -
              std::max(parts.board.height, panel.height)};
}

int disk_gap(int disk_size) { return std::max(2, (disk_size * 8 + DISK_SIZE / 2) / DISK_SIZE); }

Extent window_extent(Extent chrome, int disk_size) {
  const int gap = disk_gap(disk_size);
  // Six gaps down the board: five between its rows, one beside the drop buttons.
  return {chrome.width + COLUMNS * disk_size + (COLUMNS - 1) * gap,
          chrome.height + ROWS * disk_size + ROWS * gap};
}

int disk_size_for(Extent area, Extent chrome, int largest) {
  for (int size = largest; size > SMALLEST_DISK_SIZE; --size) {
    const Extent window = window_extent(chrome, size);
    if (window.width <= area.width && window.height <= area.height) return size;
  }
  return SMALLEST_DISK_SIZE;
}

int current_disk_size() {
  if (disks.empty()) return DISK_SIZE;
  int width = 0;
  int height = 0;
  gtk_widget_get_size_request(disks.front().button, &width, &height);
  return width;
}

Extent measure_chrome(Game& app, DropRow drop_row_measure) {
  const int disk = current_disk_size();
  const int gap = static_cast<int>(app.gridGameGrid->get_row_spacing());
  const int column_gap = static_cast<int>(app.gridGameGrid->get_column_spacing());
  const Extent window = form::drawn_minimum_size(*app.winGame);
  const Extent board = minimum_size(*app.gridGameGrid);
  const bool drop_row_shows = position_buttons[0]->get_visible();
  const int drop_row = drop_row_shows                             ? 0
                       : drop_row_measure == DropRow::measured ? drop_row_height() + gap
                                                               : drop_row_bound() + gap;
  const int width = window.width - COLUMNS * disk - (COLUMNS - 1) * column_gap;
  // On Wayland the window holds the room of a game already, the quiz panel's
  // and the row's; a panel taller than the board with its row sets the height alone.
  if (holds_room_for_hidden_parts(app)) {
    const int overflow = std::max(0, largest_quiz_panel(app).height - board.height - drop_row);
    return {width, window.height - overflow - ROWS * disk - ROWS * gap};
  }
  // A game control box taller than the board sets the window's height alone.
  int overflow = 0;
  if (app.boxGameControl->get_visible())
    overflow = std::max(0, minimum_size(*app.boxGameControl).height - board.height);
  return {width, window.height - overflow + drop_row - ROWS * disk - ROWS * gap};
}

void set_disk_size(Game& app, int disk_size) {
  for (const Disk& disk : disks) gtk_widget_set_size_request(disk.button, disk_size, disk_size);
  app.gridGameGrid->set_row_spacing(disk_gap(disk_size));
  app.gridGameGrid->set_column_spacing(disk_gap(disk_size));
  keep_room_for_hidden_parts(app);
}

GdkMonitor* window_monitor(Game& app) {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(app.winGame->gobj()));
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(app.winGame->gobj()));
  GdkMonitor* monitor = window ? gdk_display_get_monitor_at_window(display, window)
                               : gdk_display_get_primary_monitor(display);
  return monitor ? monitor : gdk_display_get_monitor(display, 0);
}

Gdk::Rectangle screen_area(Game& app) {
  GdkMonitor* monitor = window_monitor(app);
  app.fitted_monitor = monitor;
  GdkRectangle area{0, 0, DISK_SIZE * COLUMNS, DISK_SIZE * ROWS};
  if (monitor == nullptr) return Gdk::Rectangle(&area);
  if (!app.full_screen) return form::monitor_work_area(monitor);
  gdk_monitor_get_geometry(monitor, &area);
  return Gdk::Rectangle(&area);
}

bool fit_board(Game& app, const Gdk::Rectangle& area) {
  if (disks.empty()) return false;
  // Parts shown or hidden since: measured with the room that goes with them.
  keep_room_for_hidden_parts(app);
  // Beyond the board's own size only in full screen, where the screen is the limit.
  const int largest = app.full_screen ? area.get_height() : DISK_SIZE;
  const Extent room{area.get_width(), area.get_height()};
  // Where the board fits whole even with the bound, the exact row changes
  // nothing; a row on show is measured as it is either way.
  int size = disk_size_for(room, measure_chrome(app, DropRow::bound), largest);
  if (size < largest && !position_buttons[0]->get_visible())
    size = disk_size_for(room, measure_chrome(app, DropRow::measured), largest);
  if (size == current_disk_size()) return false;
  set_disk_size(app, size);
  return true;
}

void fit_window(Game& app) {
  fit_board(app, screen_area(app));
  shrink_window(app);
}

void refit_window(Game& app, bool keep_inside_area) {
  if (fit_board(app, screen_area(app)))
    shrink_window(app);
  // Kept inside at the size the window asks for: a size it reports on its way
  // back from full screen, say, passes.
  else if (keep_inside_area && !app.full_screen && !app.winGame->is_maximized() && app.winGame->get_window())
    form::keep_inside(*app.winGame, screen_area(app), minimum_size(*app.winGame));
}

void place_window(Game& app) {
  const Gdk::Rectangle area = screen_area(app);
  fit_board(app, area);
  const Gdk::Point place =
      form::place_centred(form::frame_of(*app.winGame, minimum_size(*app.winGame)), area);
  app.winGame->move(place.get_x(), place.get_y());

  // Refits wait for the toolkit to settle: the look may be half updated when
  // it reports a change. A new screen may leave the window beyond its edge; a
  // new look (the larger font) leaves the window where the user put it.
  auto refit_later = [&app](bool keep_inside) {
    Glib::signal_idle().connect_once(
        sigc::track_obj([&app, keep_inside] { refit_window(app, keep_inside); }, app));
  };
  auto screen = app.winGame->get_screen();
  auto screen_changed = sigc::track_obj([refit_later] { refit_later(true); }, app);
  screen->signal_size_changed().connect(screen_changed);
  screen->signal_monitors_changed().connect(screen_changed);
  app.winGame->signal_style_updated().connect([refit_later] { refit_later(false); });
}

// A move may bring the window onto another monitor. Runs before the window
// takes its new size, so the allocation is still the old one.
bool Game::on_winGame_configure_event(GtkWidget*, GdkEventConfigure* event) {
  const bool resized = event->width != winGame->get_allocated_width() ||
                       event->height != winGame->get_allocated_height();
  // A move within the monitor changes nothing, and each reading of the work
  // area costs the display several round trips: a drag sends many moves.
  if (!resized && window_monitor(*this) == fitted_monitor) return false;
  if (leaving_full_screen) {
    if (*leaving_full_screen == Extent{event->width, event->height}) leaving_full_screen.reset();
    return false;
  }
  // As large as its monitor, the window is in full screen or on its way in or
  // out: the window manager places it, and the board is fitted on the way.
  GdkRectangle monitor{0, 0, 0, 0};
  if (GdkMonitor* shown_on = window_monitor(*this)) gdk_monitor_get_geometry(shown_on, &monitor);
  if (resized && event->width >= monitor.width && event->height >= monitor.height) return false;
  refit_window(*this, resized);
  return false;
}

}  // namespace game
