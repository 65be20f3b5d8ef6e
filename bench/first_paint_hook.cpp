// A GTK module for the start-up benchmark, loaded into the program under
// test through GTK_MODULES and built into neither program. At the end of the
// first frame that draws a top-level window it waits until the X server has
// carried out the drawing, then writes the monotonic clock in microseconds
// and a line end to the file descriptor named by FIRST_PAINT_FD.
//
// The X server's own reports of damage cannot tell this moment: it paints a
// window's background when the window is mapped and copies old contents
// when it grows, and both come as damage before the program has drawn.
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int report_fd = -1;

void on_after_paint(GdkFrameClock* clock, gpointer) {
  g_signal_handlers_disconnect_by_func(clock, reinterpret_cast<gpointer>(on_after_paint), nullptr);
  gdk_display_sync(gdk_display_get_default());
  const std::string line = std::to_string(g_get_monotonic_time()) + "\n";
  if (write(report_fd, line.data(), line.size()) < 0) std::perror("first-paint hook");
  close(report_fd);
}

gboolean on_window_draw(GtkWidget* window, cairo_t*, gpointer) {
  g_signal_handlers_disconnect_by_func(window, reinterpret_cast<gpointer>(on_window_draw), nullptr);
  g_signal_connect(gtk_widget_get_frame_clock(window), "after-paint", G_CALLBACK(on_after_paint),
                   nullptr);
  return FALSE;
}

// Runs as any widget is mapped; the first top-level window mapped is the one
// measured. GTK emits "draw" only to widgets that have a handler for it, so
// the window gets one.
gboolean on_map_emission(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
  auto* widget = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
  if (!GTK_IS_WINDOW(widget) || !gtk_widget_is_toplevel(widget)) return TRUE;
  g_signal_connect_after(widget, "draw", G_CALLBACK(on_window_draw), nullptr);
  return FALSE;  // removes the hook
}

}  // namespace

extern "C" G_MODULE_EXPORT void gtk_module_init(gint*, gchar***) {
  const char* fd = std::getenv("FIRST_PAINT_FD");
  if (fd == nullptr) return;
  report_fd = std::atoi(fd);
  g_type_class_ref(GTK_TYPE_WIDGET);  // the signal exists once the class does
  g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, on_map_emission,
                             nullptr, nullptr);
}
