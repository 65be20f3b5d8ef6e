// A school day in one run: plays Classic games through the real widgets of
// the main window (new game, names in the options, drops to a win, the
// victory window, closing it) and prints the resident memory after games 1,
// 10 and the last. Memory that grows from game 10 on grows all day.
//   bench/soak.sh [build-bench/bench/soak-bench] [GAMES]
#include <glib.h>
#include <gtkmm.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/app.hpp"
#include "game/state.hpp"

namespace {

constexpr long TARGET_KB = 1024;  // growth allowed from game 10 to game 100

long resident_kb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

void pump() {
  while (gtk_events_pending()) gtk_main_iteration_do(false);
}

// Runs the main loop until the condition holds; false after five seconds.
bool pump_until(const std::function<bool()>& condition) {
  const gint64 end = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
  while (!condition()) {
    if (g_get_monotonic_time() > end) return false;
    pump();
    g_usleep(2000);
  }
  return true;
}

GtkWindow* victory_window() {
  GtkWindow* found = nullptr;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* item = toplevels; item; item = item->next) {
    const char* id = atk_object_get_accessible_id(gtk_widget_get_accessible(GTK_WIDGET(item->data)));
    if (id && std::string(id) == "winVictory" && gtk_widget_get_visible(GTK_WIDGET(item->data)))
      found = GTK_WINDOW(item->data);
  }
  g_list_free(toplevels);
  return found;
}

// One game as a class plays it; false when the program did not follow.
bool play_classic_game(game::Game& app, int number) {
  app.btnNewGame->clicked();
  if (!pump_until([&] { return app.popOptions->get_visible(); })) return false;
  app.noteOptions->set_current_page(2);
  app.entTeamA->set_text("Owls");
  app.entTeamB->set_text("Foxes");
  app.options_form->get<Gtk::Button>("btnOptionsApply")->clicked();
  if (!pump_until([&] { return !app.popOptions->get_visible(); })) return false;
  // Team A fills the first column from the bottom; B answers beside it.
  for (int column : {0, 1, 0, 1, 0, 1, 0}) {
    game::position_buttons[column]->clicked();
    pump();
  }
  GtkWindow* window = nullptr;
  if (!pump_until([&] { return (window = victory_window()) != nullptr; })) return false;
  // Half the games end with Escape, half with the window's close control.
  if (number % 2 == 0)
    gtk_accel_groups_activate(G_OBJECT(window), GDK_KEY_Escape, static_cast<GdkModifierType>(0));
  else
    gtk_window_close(window);
  return pump_until([] { return victory_window() == nullptr; });
}

}  // namespace

int main(int argc, char* argv[]) {
  const int games = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
  gchar* home = g_dir_make_tmp("dravonel-soak-XXXXXX", nullptr);
  if (home == nullptr) return 2;
  g_setenv("HOME", home, true);

  game::load();
  Glib::RefPtr<game::Game> app;
  try {
    app = game::Game::create();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "soak: %s\n", error.what());
    return 2;
  }
  app->activate();
  pump();
  std::printf("after start-up: %ld kB\n", resident_kb());

  std::vector<std::pair<int, long>> marks;
  for (int number = 1; number <= games; ++number) {
    if (!play_classic_game(*app.operator->(), number)) {
      std::fprintf(stderr, "soak: game %d did not run to its end\n", number);
      return 2;
    }
    if (number == 1 || number == 10 || number == games) {
      marks.emplace_back(number, resident_kb());
      std::printf("after game %d: %ld kB\n", number, marks.back().second);
      std::fflush(stdout);
    }
  }
  std::error_code error;
  std::filesystem::remove_all(home, error);
  g_free(home);

  if (games < 100) return 0;
  const long growth = marks.back().second - marks[1].second;
  std::printf("growth from game 10 to game %d: %ld kB (target under %ld kB)\n", games, growth,
              TARGET_KB);
  return growth < TARGET_KB ? 0 : 1;
}
