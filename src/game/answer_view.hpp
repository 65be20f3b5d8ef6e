// The teacher's answer view: a small window for the teacher's own screen that
// follows the round on the main window and shows the translation as soon as
// the vocable is drawn, before the class sees it. It only watches the main
// window and never changes it; its keys drive the game as the main window's do.
#pragma once

#include <gtkmm.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "form/form.hpp"
#include "game/keys.hpp"

namespace game {

class Game;

// A window's position and size, or a monitor's area, in screen pixels.
struct Frame {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Frame&) const = default;
};

// Where the answer view was, and whether it was open when the program ended.
struct ViewPlace {
  bool open = false;
  std::optional<Frame> frame;
  bool operator==(const ViewPlace&) const = default;
};

// The place file beside config.ini: config.ini keeps its own lines.
ViewPlace parse_view_place(const std::string& text);
std::string view_place_text(const ViewPlace& place);
std::string view_place_file();
ViewPlace read_view_place();
void save_view_place(const ViewPlace& place);

// A remembered position is used only while its title bar still lies on one
// of these monitors: a projector that has gone must not take the window along.
bool place_on_screen(const Frame& frame, const std::vector<Frame>& monitors);

// Where a view of this size first opens: centred on a monitor other than the
// main window's, since that one is likely the projector. None with one monitor.
std::optional<Frame> place_beside(const Frame& main_window, int width, int height,
                                  const std::vector<Frame>& monitors);

// The keys that move the round on from here, one line each.
std::vector<std::string> next_step_hints(const Offer& offer);

class AnswerView {
 public:
  // Opens the view, or presents the one already open. The window owns its
  // controller: closing it remembers its place and destroys both. Answers
  // nothing when the form cannot be loaded.
  static AnswerView* open(Game& app, const ViewPlace& place = read_view_place());
  static AnswerView* find_open();

  // Reopens the view at program start when it was open at the last end.
  static void reopen_if_remembered(Game& app);
  // At program end: remembers the open view and closes it.
  static void close_for_program_end();

  ~AnswerView();
  AnswerView(const AnswerView&) = delete;
  AnswerView& operator=(const AnswerView&) = delete;

  std::unique_ptr<form::Form> form;
  Gtk::Window* winAnswer = nullptr;
  Gtk::Label* lblAnswerScore = nullptr;
  Gtk::Label* lblAnswerPlayer = nullptr;
  Gtk::Label* lblAnswerVocable = nullptr;
  Gtk::Label* lblAnswerTranslation = nullptr;
  Gtk::Label* lblAnswerShown = nullptr;
  Gtk::Label* lblAnswerKeys = nullptr;

  // Handlers named in answer.ui.
  bool on_winAnswer_delete_event(GtkWidget* window, GdkEvent* event);
  bool on_winAnswer_key_press_event(GtkWidget* window, GdkEventKey* event);

  static const std::vector<form::Handler> handlers;

  // Shows the round as the main window shows it now.
  void follow();

 private:
  AnswerView(Game& app, const ViewPlace& place);
  void watch_main_window();
  void follow_soon();
  ViewPlace place(bool open) const;

  Game& app_;
  std::vector<sigc::connection> watches_;
  sigc::connection pending_;
};

}  // namespace game
