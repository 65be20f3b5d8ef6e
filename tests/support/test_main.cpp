// Runs every test on the real toolkit under the virtual display. A warning or
// a critical from GLib or GTK fails the test that caused it.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gtkmm/main.h>

#include <cstring>

namespace {

void fail_on_warning(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer) {
  g_log_default_handler(domain, level, message, nullptr);
  if (level & (G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_ERROR))
    ADD_FAILURE() << (domain ? domain : "") << ": " << message;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  gtk_init(&argc, &argv);
  // gtkmm wrappers for models and dialogs made before any application.
  Gtk::Main::init_gtkmm_internals();
  g_log_set_default_handler(fail_on_warning, nullptr);
  return RUN_ALL_TESTS();
}
