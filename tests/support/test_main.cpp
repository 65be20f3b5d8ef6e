// Runs every test on the real toolkit under the virtual display. A warning or
// a critical from GLib or GTK fails the test that caused it.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gtkmm/main.h>

#include <cstring>
#include <filesystem>

namespace {

void fail_on_warning(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer) {
  g_log_default_handler(domain, level, message, nullptr);
  if (level & (G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_ERROR))
    ADD_FAILURE() << (domain ? domain : "") << ": " << message;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The toolkit keeps its list of recent files in the user data folder,
  // which GLib fixes at its first use, while every test has a HOME of its
  // own that goes with the test: the list gets a folder for the whole run.
  gchar* data_home = g_dir_make_tmp("dravonel-test-data-XXXXXX", nullptr);
  if (data_home) g_setenv("XDG_DATA_HOME", data_home, true);
  // A runtime folder of the run's own (made private): sockets of the
  // toolkit's services would otherwise be shared with other test sessions.
  gchar* runtime = g_dir_make_tmp("dravonel-test-runtime-XXXXXX", nullptr);
  if (runtime) g_setenv("XDG_RUNTIME_DIR", runtime, true);
  gtk_init(&argc, &argv);
  // gtkmm wrappers for models and dialogs made before any application.
  Gtk::Main::init_gtkmm_internals();
  g_log_set_default_handler(fail_on_warning, nullptr);
  const int status = RUN_ALL_TESTS();
  for (gchar* folder : {data_home, runtime}) {
    if (!folder) continue;
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    g_free(folder);
  }
  return status;
}
