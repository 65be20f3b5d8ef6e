// Dravonel: a vocabulary quiz joined to a four-in-a-row board.
#include <csignal>
#include <exception>
#include <iostream>

#include "game/app.hpp"
#include "game/state.hpp"

int main(int argc, char* argv[]) {
  game::load();
  Glib::RefPtr<game::Game> app;
  try {
    app = game::Game::create();
  } catch (const std::exception& error) {
    std::cerr << "dravonel: " << error.what() << '\n';
    return 1;
  }
  std::signal(SIGINT, SIG_DFL);
  return app->run(argc, argv);
}
