// Opens Dravonel's real main window in one state of a game and saves a picture
// of the screen area its windows cover, or of the whole screen, taken with
// ImageMagick's import. Used by tools/screenshots.sh; not part of the build.
//
//   screenshot-scene SCENE OUTPUT.png [windows|screen|dialog]
//
// SCENE: start, options (the first lesson), options-empty (no list loaded), classic, quiz, finished, victory, settings, about,
// editor (with a list of the language's words), import (the editor with the preview of a spreadsheet export over it),
// review (the words nobody knew, over the victory window).
// "dialog" takes the window that stands over the main window alone.
#include <gtkmm.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <iostream>
#include <string>
#include <vector>

#include "game/answer_view.hpp"
#include "game/app.hpp"
#include "game/board.hpp"
#include "game/drops.hpp"
#include "game/keys.hpp"
#include "game/options.hpp"
#include "game/state.hpp"
#include "about/about.hpp"
#include "editor/editor.hpp"
#include "editor/import_dialog.hpp"
#include "list/vocabulary.hpp"
#include "settings/language.hpp"
#include "settings/window.hpp"
#include "victory/victory.hpp"

namespace {

Glib::RefPtr<game::Game> app;
std::string scene;
std::string output;
bool whole_screen = false;
bool dialog_alone = false;
int status = 0;
gint64 scene_set = 0;
gint64 last_paint = 0;
std::unique_ptr<editor::ImportDialog> import_preview;

game::Game& program() { return *app.operator->(); }

// What a class of the screenshot's language would type: its team names and
// a pair and a list of its own, a right-to-left language with English words
// and names too, for the texts of both directions side by side.
struct SceneWords {
  std::string team_a;
  std::string team_b;
  list::Pair pair;
  std::string list;
};

SceneWords scene_words() {
  const char* language = g_getenv("LANGUAGE");
  const std::string code = language ? std::string(language).substr(0, 2) : "en";
  if (code == "ar")
    return {"النسور", "Foxes", {"الفراشة", "the butterfly"},
            "الحيوانات,الفراشة,the butterfly\nالحيوانات,البومة,the owl\nالحيوانات,القنفذ,the hedgehog\n"
            "Unit 2,يهمس,to whisper\nUnit 2,شجاع,brave\n"};
  if (code == "tr")
    return {"Kartallar", "Tilkiler", {"kelebek", "the butterfly"},
            "Hayvanlar,kelebek,the butterfly\nHayvanlar,baykuş,the owl\nHayvanlar,kirpi,the hedgehog\n"
            "Fiiller,fısıldamak,to whisper\nFiiller,koşmak,to run\n"};
  if (code == "uk")
    return {"Орли", "Лисиці", {"метелик", "the butterfly"},
            "Тварини,метелик,the butterfly\nТварини,сова,the owl\nТварини,їжак,the hedgehog\n"
            "Дієслова,шепотіти,to whisper\nДієслова,бігти,to run\n"};
  return {"Eagles", "Foxes", {"the butterfly", "der Schmetterling"},
          "Animals,the butterfly,der Schmetterling\nAnimals,the owl,die Eule\nAnimals,the hedgehog,der Igel\n"
          "Verbs,to whisper,flüstern\nVerbs,to run,laufen\n"};
}

void drop(std::initializer_list<int> columns) {
  for (int column : columns) app->position_buttons[column]->clicked();
}

void start_game(bool classic) {
  app->load_options_form();
  const SceneWords words = scene_words();
  app->entTeamA->set_text(words.team_a);
  app->entTeamB->set_text(words.team_b);
  if (classic) {
    app->noteOptions->set_current_page(2);
    app->on_btnOptionsApply_clicked(nullptr);
    return;
  }
  // The quiz round is played through the panel; the drops below stand for
  // answers already judged.
  game::create_teams(program());
  game::set_player_number(program(), false);
  game::setup_game(program(), false);
  // Three games of this run between the same names lie behind.
  app->score.meet(words.team_a, words.team_b);
  app->score.count_win_a();
  app->score.count_win_b();
  app->score.count_win_a();
  game::show_score(program());
}

// Drops for the side named active, as after a judged answer.
void team_drop(int column, bool side_a) {
  game::change_position_buttons_sensitivity(true);
  game::color_position_buttons(side_a, !side_a);
  app->position_buttons[column]->clicked();
}

// Without a window manager, GTK misplaces windows at display scale 2.
void centre_over_main_window(Gtk::Window& window) {
  int width = 0;
  int height = 0;
  int x = 0;
  int y = 0;
  window.get_size(width, height);
  app->winGame->get_position(x, y);
  window.move(x + (app->winGame->get_width() - width) / 2, y + (app->winGame->get_height() - height) / 2);
}

void set_scene() {
  if (scene == "settings") {
    game::team_names = {"Owls", "Foxes", "Eagles", "Bears", "Wolves"};
    if (auto* window = settings::Settings::open(*app->winGame)) centre_over_main_window(*window->winSettings);
    return;
  }
  if (scene == "about") {
    if (auto* dialog = about::About::open(*app->winGame)) centre_over_main_window(*dialog->abtdlg);
    return;
  }
  if (scene == "import") {
    editor::Editor* ed = editor::Editor::present(*app->winGame);
    if (ed == nullptr) return;
    const std::filesystem::path file =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/editor/fixtures/semicolon-1252-titel.csv";
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    import_preview = std::make_unique<editor::ImportDialog>(*ed->winEditor, file.string(), bytes.str());
    import_preview->dlgImport->show();
    centre_over_main_window(*ed->winEditor);
    centre_over_main_window(*import_preview->dlgImport);
    return;
  }
  if (scene == "editor") {
    editor::Editor* ed = editor::Editor::present(*app->winGame);
    if (ed == nullptr) return;
    const std::string path = Glib::get_home_dir() + "/" + settings::_("vocabulary") + ".csv";
    std::ofstream(path, std::ios::binary) << scene_words().list;
    ed->load_vocabulary_list(path);
    centre_over_main_window(*ed->winEditor);
    return;
  }
  if (scene == "shortcuts") {
    game::show_shortcuts(program());
    if (app->shortcuts_form) centre_over_main_window(*app->shortcuts_form->get<Gtk::Window>("winShortcuts"));
    return;
  }
  if (scene == "start") return;
  if (scene == "options") {
    app->btnNewGame->clicked();
    return;
  }
  // A teacher with lists of their own, none of them loaded.
  if (scene == "options-empty") {
    game::voc_lists.clear();
    app->btnNewGame->clicked();
    return;
  }
  if (scene == "classic") {
    start_game(true);
    // Column 3 fills up and is closed; side A is to drop.
    drop({3, 3, 3, 2, 3, 4, 3, 3, 2, 1, 4, 5});
    return;
  }
  if (scene == "quiz" || scene == "answer") {
    start_game(false);
    int turn = 0;
    for (int column : {3, 4, 3, 2, 2, 4, 5, 1}) team_drop(column, turn++ % 2 == 0);
    // A round played through the real controls, its countdown run out at once.
    // DRAVONEL_SHOT_PAIR="vocable|translation" shows another pair, such as a long one.
    game::voc_active = {scene_words().pair};
    if (const char* pair = g_getenv("DRAVONEL_SHOT_PAIR")) {
      const std::string text = pair;
      const std::size_t bar = text.find('|');
      if (bar != std::string::npos) game::voc_active = {{text.substr(0, bar), text.substr(bar + 1)}};
    }
    app->btnPlayer->clicked();
    app->btnVocable->clicked();
    while (game::select_vocable(program())) {
    }
    // The teacher's view knows the translation before the class sees it.
    if (scene == "answer") {
      game::AnswerView::open(program(), true);
      if (auto* view = game::AnswerView::find_open()) centre_over_main_window(*view->winAnswer);
      return;
    }
    app->btnTranslation->clicked();
    app->btnTeamB->clicked();
    return;
  }
  if (scene == "review") {
    start_game(false);
    // Four rounds that nobody answered, through the real controls.
    game::voc_active = {{"the butterfly", "der Schmetterling"}, {"the owl", "die Eule"},
                        {"to whisper", "flüstern"}, {"the hedgehog", "der Igel"},
                        {"brave", "mutig"}};
    auto next_pair = std::make_shared<std::size_t>(0);
    app->random = [next_pair](std::size_t count) {
      return count == game::voc_active.size() ? (*next_pair)++ % count : 0;
    };
    for (int round = 0; round < 4; ++round) {
      app->btnPlayer->clicked();
      app->btnVocable->clicked();
      while (game::select_vocable(program())) {
      }
      app->btnTranslation->clicked();
      app->btnNoTeam->clicked();
    }
    for (int column : {0, 1, 0, 1, 0, 1, 0}) team_drop(column, column == 0);
    // The victory window is the one window over the main window now; the
    // review opens centred over it. The victory window then moves aside to
    // the left, so that both show.
    Gtk::Window* victory_window = nullptr;
    for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
      if (window == app->winGame || !window->get_visible()) continue;
      centre_over_main_window(*window);
      victory_window = window;
      if (auto* shown = static_cast<victory::Victory*>(form::tied_controller(window->gobj())))
        shown->btnVictoryReview->clicked();
    }
    if (victory_window) {
      int x = 0;
      int y = 0;
      int width = 0;
      int height = 0;
      app->winGame->get_position(x, y);
      victory_window->get_size(width, height);
      victory_window->move(x + 24, y + (app->winGame->get_height() - height) / 2);
    }
    return;
  }
  if (scene == "finished" || scene == "victory") {
    start_game(true);
    // Side A completes a rising diagonal.
    drop({0, 1, 1, 2, 2, 3, 2, 3, 3, 6, 3});
    for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
      if (window == app->winGame || !window->get_visible()) continue;
      if (scene == "finished") {
        window->hide();
        continue;
      }
      centre_over_main_window(*window);
    }
    return;
  }
  std::cerr << "screenshot-scene: unknown scene " << scene << '\n';
  status = 2;
}

void capture() {
  if (whole_screen) {
    int exit_status = 0;
    Glib::spawn_sync("", std::vector<std::string>{"import", "-window", "root", output},
                     Glib::SPAWN_SEARCH_PATH, {}, nullptr, nullptr, &exit_status);
    if (exit_status != 0) status = 1;
    return;
  }
  Gdk::Rectangle area;
  bool first = true;
  for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
    if (!window->get_visible() || !window->get_window()) continue;
    if (dialog_alone && window == app->winGame) continue;
    if (window->get_type_hint() == Gdk::WINDOW_TYPE_HINT_TOOLTIP) continue;
    int x = 0;
    int y = 0;
    window->get_window()->get_origin(x, y);
    const Gdk::Rectangle frame(x, y, window->get_window()->get_width(),
                               window->get_window()->get_height());
    if (first)
      area = frame;
    else
      area.join(frame);
    first = false;
  }
  // The area is in the toplevels' own units; the display may scale them.
  const int scale = app->winGame->get_scale_factor();
  const std::string geometry =
      std::to_string(area.get_width() * scale) + "x" + std::to_string(area.get_height() * scale) +
      "+" + std::to_string(area.get_x() * scale) + "+" + std::to_string(area.get_y() * scale);
  int exit_status = 0;
  const std::vector<std::string> command{"import", "-window", "root", "-crop", geometry,
                                         "+repage", output};
  Glib::spawn_sync("", command, Glib::SPAWN_SEARCH_PATH, {}, nullptr, nullptr, &exit_status);
  if (exit_status != 0) status = 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3 || argc > 4) {
    std::cerr << "usage: screenshot-scene SCENE OUTPUT.png [windows|screen|dialog]\n";
    return 2;
  }
  scene = argv[1];
  output = argv[2];
  whole_screen = argc == 4 && std::string(argv[3]) == "screen";
  dialog_alone = argc == 4 && std::string(argv[3]) == "dialog";
  game::load();
  app = game::Game::create();
  // The main window opens in the middle of the screen and keeps itself on it
  // as it grows. The scene begins once it stands still, so that the winner's
  // window opens over the main window where it then stands.
  Glib::signal_timeout().connect_once(
      [] {
        set_scene();
        for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
          if (!window->get_visible() || !window->get_window()) continue;
          g_signal_connect(
              window->get_window()->get_frame_clock()->gobj(), "after-paint",
              G_CALLBACK(+[](GdkFrameClock*, gpointer) { last_paint = g_get_monotonic_time(); }),
              nullptr);
        }
        scene_set = g_get_monotonic_time();
        // The picture is taken once the windows have stopped painting:
        // resizes, button transitions and the popover's animation are over.
        Glib::signal_timeout().connect(
            [] {
              const gint64 now = g_get_monotonic_time();
              if (now - scene_set < 1000000 || now - last_paint < 700000) {
                if (now - scene_set < 30000000) return true;
                std::cerr << "screenshot-scene: the windows never stopped painting\n";
              }
              if (status == 0) capture();
              app->quit();
              return false;
            },
            100);
      },
      500);
  char* arguments[] = {argv[0], nullptr};
  app->run(1, arguments);
  // The windows go with the process.
  (void)import_preview.release();
  return status;
}
