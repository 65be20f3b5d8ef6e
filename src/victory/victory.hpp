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
  // `score` is the match score with the team names, shown under the winner.
  static Victory* open(Gtk::Window& transient_window, const std::string& score = {});

  std::unique_ptr<form::Form> form;
  Gtk::Window* winVictory = nullptr;
  Gtk::HeaderBar* headVictory = nullptr;
  Gtk::Image* imgVictory = nullptr;
  Gtk::Label* lblVictoryTop = nullptr;
  Gtk::Label* lblVictoryBottom = nullptr;
  Gtk::Label* lblVictoryScore = nullptr;

  void on_winVictory_show(GtkWidget* window);
  bool on_winVictory_delete_event(GtkWidget* window, GdkEvent* event);

  static const std::vector<form::Handler> handlers;

 private:
  Victory(Gtk::Window& transient_window, const std::string& score);
};

void add_keyboard_accelerators(Victory& controller);

}  // namespace victory
