// The window that names the winner, or announces a draw, at the end of a game.
#pragma once

#include <gtkmm.h>

#include "form/form.hpp"

namespace victory {

class Victory {
 public:
  // Opens a new victory window over the main window. The window owns its
  // controller: closing the window destroys both. Answers nothing when the
  // form cannot be loaded: the game goes on without the window.
  static Victory* open(Gtk::Window& transient_window);

  std::unique_ptr<form::Form> form;
  Gtk::Window* winVictory = nullptr;
  Gtk::HeaderBar* headVictory = nullptr;
  Gtk::Image* imgVictory = nullptr;
  Gtk::Label* lblVictoryTop = nullptr;
  Gtk::Label* lblVictoryBottom = nullptr;

  void on_winVictory_show(GtkWidget* window);
  bool on_winVictory_delete_event(GtkWidget* window, GdkEvent* event);

  static const std::vector<form::Handler> handlers;

 private:
  explicit Victory(Gtk::Window& transient_window);
};

void add_keyboard_accelerators(Victory& controller);

}  // namespace victory
