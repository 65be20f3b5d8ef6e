// The yardstick of the start-up benchmark: a bare gtkmm application whose
// window, loaded from a form, holds the main window's header bar and a board
// of 42 plain buttons of the same size.
#include <gtkmm.h>

int main(int argc, char* argv[]) {
  auto app = Gtk::Application::create(argc, argv, "org.example.DravonelReference");
  auto builder = Gtk::Builder::create_from_file(REFERENCE_UI);
  Gtk::Window* window = nullptr;
  builder->get_widget("winReference", window);
  return app->run(*window);
}
