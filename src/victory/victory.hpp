// The window that names the winner, or announces a draw, at the end of a game.
#pragma once

#include <gtkmm.h>

#include <optional>
#include <string>
#include <vector>

#include "form/form.hpp"
#include "list/vocabulary.hpp"
#include "settings/ground.hpp"

namespace victory {

class Victory {
 public:
  // Opens a new victory window over the main window. The window owns its
  // controller: closing the window destroys both. Answers nothing when the
  // form cannot be loaded: the game goes on without the window.
  // `score` is the match score with the team names, shown under the winner.
  // `missed` are the pairs nobody answered: the window offers their review
  // when there are any.
  static Victory* open(Gtk::Window& transient_window, const std::string& score = {},
                       const std::vector<list::Pair>& missed = {});

  std::unique_ptr<form::Form> form;
  Gtk::Window* winVictory = nullptr;
  Gtk::HeaderBar* headVictory = nullptr;
  Gtk::Image* imgVictory = nullptr;
  Gtk::Label* lblVictoryTop = nullptr;
  Gtk::Label* lblVictoryBottom = nullptr;
  Gtk::Label* lblVictoryScore = nullptr;
  Gtk::Button* btnVictoryReview = nullptr;

  // The light and the disks of the window's ground.
  std::optional<settings::Ground> ground;

  // The pairs for the review, as the game left them.
  const std::vector<list::Pair> missed;

  void on_winVictory_show(GtkWidget* window);
  bool on_winVictory_delete_event(GtkWidget* window, GdkEvent* event);
  void on_btnVictoryReview_clicked(GtkButton* button);

  static const std::vector<form::Handler> handlers;

 private:
  Victory(Gtk::Window& transient_window, const std::string& score, const std::vector<list::Pair>& missed);
};

void add_keyboard_accelerators(Victory& controller);

}  // namespace victory
