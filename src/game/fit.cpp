#include "game/fit.hpp"

#include <algorithm>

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

// Moves the window the least it takes to lie inside the work area.
void keep_window_inside(Game& app, Extent size) {
  Gtk::Window& window = *app.winGame;
  int x = 0;
  int y = 0;
  window.get_position(x, y);
  const Gdk::Point place = keep_inside({x, y, size.width, size.height}, screen_area(app));
  if (place.get_x() != x || place.get_y() != y) window.move(place.get_x(), place.get_y());
}

// Shrinks the window to its content, as the layout may have become smaller,
// and keeps it inside the work area, as it may have grown.
void shrink_window(Game& app) {
  if (app.full_screen || app.winGame->is_maximized()) return;
  app.winGame->resize(1, 1);
  keep_window_inside(app, minimum_size(*app.winGame));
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

}  // namespace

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

Gdk::Point keep_inside(const Gdk::Rectangle& window, const Gdk::Rectangle& area) {
  auto place = [](int at, int length, int start, int room) {
    return std::max(start, std::min(at, start + room - length));
  };
  return {place(window.get_x(), window.get_width(), area.get_x(), area.get_width()),
          place(window.get_y(), window.get_height(), area.get_y(), area.get_height())};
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
  const Extent window = minimum_size(*app.winGame);
  const Extent board = minimum_size(*app.gridGameGrid);
  // A game control box taller than the board sets the window's height alone.
  int overflow = 0;
  if (app.boxGameControl->get_visible())
    overflow = std::max(0, minimum_size(*app.boxGameControl).height - board.height);
  const bool drop_row_shows = position_buttons[0]->get_visible();
  const int drop_row = drop_row_shows                             ? 0
                       : drop_row_measure == DropRow::measured ? drop_row_height()
                                                               : drop_row_bound();
  const int gaps_down = drop_row_shows ? ROWS : ROWS - 1;
  return {window.width - COLUMNS * disk - (COLUMNS - 1) * column_gap,
          window.height - overflow + drop_row - ROWS * disk - gaps_down * gap};
}

void set_disk_size(Game& app, int disk_size) {
  for (const Disk& disk : disks) gtk_widget_set_size_request(disk.button, disk_size, disk_size);
  app.gridGameGrid->set_row_spacing(disk_gap(disk_size));
  app.gridGameGrid->set_column_spacing(disk_gap(disk_size));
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
  if (app.full_screen)
    gdk_monitor_get_geometry(monitor, &area);
  else
    gdk_monitor_get_workarea(monitor, &area);
  return Gdk::Rectangle(&area);
}

bool fit_board(Game& app, const Gdk::Rectangle& area) {
  if (disks.empty()) return false;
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
  else if (keep_inside_area && !app.full_screen && !app.winGame->is_maximized() && app.winGame->get_window())
    keep_window_inside(app, {app.winGame->get_window()->get_width(),
                             app.winGame->get_window()->get_height()});
}

void place_window(Game& app) {
  const Gdk::Rectangle area = screen_area(app);
  fit_board(app, area);
  const Extent size = minimum_size(*app.winGame);
  const Gdk::Rectangle centred(area.get_x() + (area.get_width() - size.width) / 2,
                               area.get_y() + (area.get_height() - size.height) / 2, size.width,
                               size.height);
  const Gdk::Point place = keep_inside(centred, area);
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
  refit_window(*this, resized);
  return false;
}

}  // namespace game
