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
#include "game/word_size.hpp"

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

// A place counts only while its title bar, where the window is taken to move
// it, lies on one of these monitors.
bool place_on_screen(const Frame& frame, const std::vector<Frame>& monitors);

// A monitor that overlaps the game's shows the game too: a mirrored projector
// has the same frame as the screen it copies.
bool shows_game(const Frame& monitor, const Frame& game_monitor);

// The monitor the view goes on, by its index, and where on it.
struct ViewSpot {
  int monitor = 0;
  Frame frame;
  bool operator==(const ViewSpot&) const = default;
};

// Where the view may show: on a monitor that does not show the game, where
// it stands (or last stood) while its title bar lies on such a monitor, else
// in the middle of the first of them. None when every monitor shows the game,
// unless the teacher has agreed to show the answers there anyway.
std::optional<ViewSpot> spot_for_view(const std::optional<Frame>& place, int width, int height,
                                      const Frame& game_monitor, const std::vector<Frame>& monitors,
                                      bool anyway);

// The keys that move the round on from here, one line each.
std::vector<std::string> next_step_hints(const Offer& offer);

class AnswerView {
 public:
  // The view the teacher wants: the one there is, or a new one at the
  // remembered place. It shows only where spot_for_view allows and hides
  // while there is no such monitor. The window owns its controller: closing
  // it remembers its place and destroys both. Answers nothing when the form
  // cannot be loaded.
  static AnswerView* want(Game& app, const ViewPlace& place);
  static AnswerView* find_open();

  // Whether the answers would show on the game's screen: every monitor shows
  // the game, and no view has been let show there already.
  static bool needs_consent(Game& app);
  // From the menu: shows the view and gives it the focus. With `anyway` it
  // may show on the game's screen until it gets a monitor of its own.
  static void open(Game& app, bool anyway);
  // At program start when the view was open at the last end. It comes up
  // without the focus, and only once some monitor does not show the game.
  static void reopen_if_remembered(Game& app);
  // At program end: remembers the view the teacher wants and closes it.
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

  const std::optional<WordLabel>& vocable_size() const { return vocable_size_; }

  // Shows the round as the main window shows it now.
  void follow();

  // Shows the view where spot_for_view puts it after the monitors and the
  // game's place as they are now, or hides it. With `present` it comes to the
  // front with the focus.
  void settle(bool present);

 private:
  AnswerView(Game& app, const ViewPlace& place);
  void watch_main_window();
  void watch_monitors();
  void follow_soon();
  // Takes the view's place on screen as its place while its title bar lies
  // where it may show: not where a window manager put it when its monitor
  // went, nor on the game's screen without the teacher's consent. Answers
  // where it stands, when that can be known.
  std::optional<Frame> keep_place(const Frame& game_monitor, const std::vector<Frame>& monitors);
  ViewPlace place(bool open);

  Game& app_;
  // Sized as on the main window, to the width the teacher gives the view.
  std::optional<WordLabel> vocable_size_;
  std::optional<WordLabel> translation_size_;
  std::vector<sigc::connection> watches_;
  sigc::connection pending_;
  std::optional<Frame> place_;
  // The teacher agreed to show the answers on the game's screen.
  bool anyway_ = false;
  // The monitor that showed the main window when last looked at.
  GdkMonitor* game_monitor_ = nullptr;
  // Where the program cannot place windows: the monitor the view fills.
  std::optional<Frame> filled_monitor_;
};

}  // namespace game
