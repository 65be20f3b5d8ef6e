#include "form/screen.hpp"

#include <gtk/gtk.h>

#include <algorithm>
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

namespace form {

namespace {

constexpr char WATCHED_KEY[] = "form-kept-on-screen";
constexpr char SIZE_KEY[] = "form-kept-on-screen-size";
constexpr char PENDING_KEY[] = "form-kept-on-screen-pending";
constexpr char HOOKED_KEY[] = "form-keeps-secondary-windows-on-screen";

Gtk::Allocation allocation(GtkWidget* widget) {
  GtkAllocation box;
  gtk_widget_get_allocation(widget, &box);
  return Gtk::Allocation(&box);
}

GtkRequisition minimum_size(GtkWidget* widget) {
  GtkRequisition minimum;
  gtk_widget_get_preferred_size(widget, &minimum, nullptr);
  return minimum;
}

bool shows(GtkWidget* widget) {
  return widget != nullptr && gtk_widget_get_visible(widget) && gtk_widget_get_child_visible(widget);
}

// The border is what the window's minimum size holds beyond its title bar and
// its content. The title bar, once laid out, stands at the border's top left
// corner; before, the border is shared evenly between the sides.
Margins border_from_sizes(GtkWidget* window, GtkWidget* title, GtkWidget* body, int edge) {
  const GtkRequisition whole = minimum_size(window);
  const GtkRequisition content = minimum_size(body);
  const GtkRequisition head = shows(title) ? minimum_size(title) : GtkRequisition{0, 0};
  const int across = whole.width - std::max(head.width, content.width + 2 * edge);
  const int down = whole.height - head.height - content.height - 2 * edge;
  int left = across / 2;
  int top = down / 2;
  if (shows(title) && gtk_widget_get_mapped(window)) {
    const Gtk::Allocation corner = allocation(title);
    left = std::min(corner.get_x(), across);
    top = std::min(corner.get_y(), down);
  }
  return {left, across - left, top, down - top};
}

// Maximised, tiled or in full screen: the window manager sets place and size.
bool sized_by_window_manager(GdkWindow* window) {
  const GdkWindowState state = gdk_window_get_state(window);
  return (state & (GDK_WINDOW_STATE_FULLSCREEN | GDK_WINDOW_STATE_MAXIMIZED |
                   GDK_WINDOW_STATE_TILED)) != 0;
}

// A window larger than the area (a file chooser at its remembered size, say)
// becomes as small as it must, as far as it can; the window then stands
// inside the area, where it is as large as that allows.
void fit_inside(Gtk::Window& window, const Gdk::Rectangle& area) {
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window.gobj()));
  if (!can_place(window) || surface == nullptr || sized_by_window_manager(surface)) return;
  const Gdk::Rectangle drawn = drawn_part(frame_of(window));
  const int wider = std::max(0, drawn.get_width() - area.get_width());
  const int taller = std::max(0, drawn.get_height() - area.get_height());
  if (wider > 0 || taller > 0) {
    int width = 0;
    int height = 0;
    window.get_size(width, height);
    window.resize(std::max(1, width - wider), std::max(1, height - taller));
  }
  keep_inside(window, area);
}

// Keeps the window inside once the toolkit has laid it out at its new size.
// The pending turn holds no reference: a window that goes first takes it along.
void keep_inside_later(GtkWindow* window) {
  if (g_object_get_data(G_OBJECT(window), PENDING_KEY)) return;
  const guint source = g_idle_add(
      +[](gpointer data) -> gboolean {
        auto* window = GTK_WINDOW(data);
        g_object_steal_data(G_OBJECT(window), PENDING_KEY);
        if (gtk_widget_get_mapped(GTK_WIDGET(window))) {
          Gtk::Window& wrapped = *Glib::wrap(window);
          fit_inside(wrapped, work_area(wrapped));
        }
        return G_SOURCE_REMOVE;
      },
      window);
  g_object_set_data_full(G_OBJECT(window), PENDING_KEY, GUINT_TO_POINTER(source),
                         +[](gpointer pending) { g_source_remove(GPOINTER_TO_UINT(pending)); });
}

gboolean on_map_event(GtkWidget* widget, GdkEvent*, gpointer) {
  keep_inside_later(GTK_WINDOW(widget));
  return FALSE;
}

// A move alone is the user's; a new size may have taken the window over the edge.
gboolean on_configure_event(GtkWidget* widget, GdkEventConfigure* event, gpointer) {
  const gpointer size = GINT_TO_POINTER((event->width << 16) | (event->height & 0xffff));
  if (g_object_get_data(G_OBJECT(widget), SIZE_KEY) == size) return FALSE;
  g_object_set_data(G_OBJECT(widget), SIZE_KEY, size);
  keep_inside_later(GTK_WINDOW(widget));
  return FALSE;
}

// Runs for every widget as it is realised, before a window takes its first
// place: a window over another that has no place of its own opens over it.
gboolean on_realize(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
  auto* object = static_cast<GObject*>(g_value_get_object(&values[0]));
  if (!GTK_IS_WINDOW(object) || g_object_get_data(object, WATCHED_KEY)) return TRUE;
  GtkWindow* window = GTK_WINDOW(object);
  if (gtk_window_get_window_type(window) != GTK_WINDOW_TOPLEVEL ||
      gtk_window_get_transient_for(window) == nullptr)
    return TRUE;
  g_object_set_data(object, WATCHED_KEY, GINT_TO_POINTER(1));
  GtkWindowPosition position = GTK_WIN_POS_NONE;
  g_object_get(object, "window-position", &position, nullptr);
  if (position == GTK_WIN_POS_NONE) gtk_window_set_position(window, GTK_WIN_POS_CENTER_ON_PARENT);
  g_signal_connect(object, "map-event", G_CALLBACK(on_map_event), nullptr);
  g_signal_connect(object, "configure-event", G_CALLBACK(on_configure_event), nullptr);
  return TRUE;
}

}  // namespace

Margins decoration_border(Gtk::Window& window) {
  GtkWidget* widget = GTK_WIDGET(window.gobj());
  const Glib::RefPtr<Gtk::StyleContext> style = window.get_style_context();
  GdkWindow* surface = gtk_widget_get_window(widget);
  if (!style->has_class("csd") && !style->has_class("solid-csd")) return {};
  if (surface != nullptr && sized_by_window_manager(surface)) return {};
  GtkWidget* child = gtk_bin_get_child(GTK_BIN(widget));
  GtkWidget* title = gtk_window_get_titlebar(window.gobj());
  if (child == nullptr || !gtk_widget_get_visible(child)) return {};
  const int edge = static_cast<int>(gtk_container_get_border_width(GTK_CONTAINER(widget)));
  return border_from_sizes(widget, title, child, edge);
}

Margins shadow_margins(Gtk::Window& window) {
  if (!window.get_style_context()->has_class("csd")) return {};
  return decoration_border(window);
}

Extent drawn_minimum_size(Gtk::Window& window) {
  Gtk::Requisition minimum;
  Gtk::Requisition natural;
  window.get_preferred_size(minimum, natural);
  const Margins shadow = shadow_margins(window);
  return {minimum.width - shadow.left - shadow.right, minimum.height - shadow.top - shadow.bottom};
}

WindowFrame frame_of(Gtk::Window& window, std::optional<Extent> size) {
  WindowFrame frame;
  int x = 0;
  int y = 0;
  window.get_position(x, y);
  frame.position = Gdk::Point(x, y);
  frame.border = decoration_border(window);
  frame.shadow = shadow_margins(window);
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window.gobj()));
  if (surface != nullptr && gtk_widget_get_mapped(GTK_WIDGET(window.gobj()))) {
    // The window manager's frame, or the window itself with its shadow.
    GdkRectangle outer;
    gdk_window_get_frame_extents(surface, &outer);
    frame.outer = {outer.width, outer.height};
    if (size) {
      frame.outer.width += size->width - gdk_window_get_width(surface);
      frame.outer.height += size->height - gdk_window_get_height(surface);
    }
  } else {
    Gtk::Requisition minimum;
    Gtk::Requisition natural;
    window.get_preferred_size(minimum, natural);
    frame.outer = size ? *size : Extent{minimum.width, minimum.height};
  }
  return frame;
}

bool can_place(Gtk::Window& window) {
#ifdef GDK_WINDOWING_WAYLAND
  if (GDK_IS_WAYLAND_DISPLAY(gtk_widget_get_display(GTK_WIDGET(window.gobj())))) return false;
#endif
  (void)window;
  return true;
}

Gdk::Rectangle monitor_work_area(GdkMonitor* monitor) {
  GdkRectangle area{0, 0, 0, 0};
#ifdef GDK_WINDOWING_WAYLAND
  if (GDK_IS_WAYLAND_DISPLAY(gdk_monitor_get_display(monitor))) {
    gdk_monitor_get_geometry(monitor, &area);
    return room_beside_unknown_panels(Gdk::Rectangle(&area));
  }
#endif
  gdk_monitor_get_workarea(monitor, &area);
  return Gdk::Rectangle(&area);
}

Gdk::Rectangle work_area(Gtk::Window& window) {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window.gobj()));
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window.gobj()));
  GdkMonitor* monitor = surface ? gdk_display_get_monitor_at_window(display, surface)
                                : gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
  if (monitor == nullptr) return Gdk::Rectangle(0, 0, 0, 0);
  return monitor_work_area(monitor);
}

void keep_inside(Gtk::Window& window, const Gdk::Rectangle& area, std::optional<Extent> size) {
  if (!can_place(window) || area.get_width() <= 0 || area.get_height() <= 0) return;
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window.gobj()));
  if (surface != nullptr && sized_by_window_manager(surface)) return;
  const WindowFrame frame = frame_of(window, size);
  const Gdk::Point place = place_inside(frame, area);
  if (place.get_x() != frame.position.get_x() || place.get_y() != frame.position.get_y())
    window.move(place.get_x(), place.get_y());
}

void keep_secondary_windows_on_screen() {
  GObject* display = G_OBJECT(gdk_display_get_default());
  if (display == nullptr || g_object_get_data(display, HOOKED_KEY)) return;
  g_object_set_data(display, HOOKED_KEY, GINT_TO_POINTER(1));
  g_signal_add_emission_hook(g_signal_lookup("realize", GTK_TYPE_WIDGET), 0, on_realize, nullptr,
                             nullptr);
}

}  // namespace form
