// Shared test fixtures: a private HOME per test, the real application, and
// helpers that act as a user would.
#pragma once

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/app.hpp"
#include "game/board.hpp"

namespace testing_support {

// Runs the main loop until nothing is pending.
void pump();

// Runs the main loop until the condition holds, for two seconds at most.
bool pump_until(const std::function<bool()>& condition);

// A click of the pointer's first button in the middle of the widget, as the
// toolkit gets it from the display: a press and a release. False when the
// widget does not show.
bool click(Gtk::Widget& widget);

// What a user or a screen reader sees of a widget.
bool has_class(Gtk::Widget& widget, const char* name);
bool has_class(GtkWidget* widget, const char* name);
std::string accessible_name(GtkWidget* widget);
inline std::string accessible_name(Gtk::Widget& widget) { return accessible_name(widget.gobj()); }

// Switches the language as the environment does before the program starts:
// the catalogues looked up, and the reading direction that the toolkit takes
// from its own catalogue. A test that switches switches back to "en".
void use_language(const char* language);

// Where a widget stands in its window: the left edge of its allocation in
// the window's coordinates.
int left_in_window(Gtk::Widget& widget);
int left_in_window(GtkWidget* widget);

// The board cell at column x and row y (0 at the bottom).
game::Disk& cell(int x, int y);

// The windows of a form on screen, by the window's identifier, newest last.
std::vector<GtkWindow*> windows_shown(const char* id);
inline std::vector<GtkWindow*> victory_windows() { return windows_shown("winVictory"); }

// A unit model as the program builds it for the game options.
struct UnitColumns : Gtk::TreeModelColumnRecord {
  Gtk::TreeModelColumn<bool> checked;
  Gtk::TreeModelColumn<Glib::ustring> label;
  Gtk::TreeModelColumn<Glib::ustring> name;
  UnitColumns() {
    add(checked);
    add(label);
    add(name);
  }
};

// Writes a file, creating its folder.
void write_text(const std::filesystem::path& path, const std::string& text);
std::string read_text(const std::filesystem::path& path);

// The content of every file below a folder, folders marked by a slash, so
// that a test sees any file left behind; nothing for a missing folder.
std::map<std::string, std::string> snapshot(const std::filesystem::path& folder);

// Answers the next modal dialog that opens with `response`, from inside its
// own main loop, and remembers its text for the test to check.
class DialogAnswer {
 public:
  explicit DialogAnswer(int response);
  ~DialogAnswer();
  bool answered() const { return answered_; }
  const std::string& text() const { return text_; }
  const std::string& secondary_text() const { return secondary_; }
  Gtk::MessageType message_type() const { return type_; }

 private:
  static gboolean poll(gpointer self);
  int response_;
  guint source_ = 0;
  bool answered_ = false;
  std::string text_;
  std::string secondary_;
  Gtk::MessageType type_ = Gtk::MESSAGE_OTHER;
};

// Every test gets its own empty HOME; settings paths follow it.
class TempHome : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::filesystem::path home;
  std::filesystem::path config_dir() const { return home / ".config" / "dravonel"; }
};

// The real application with its main window, started as the program starts.
class GameTest : public TempHome {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs before the program loads: a test may prepare HOME here.
  virtual void prepare_home() {}
  game::Game& program() const { return *app.operator->(); }
  // Runs the application as the program does and performs a user's action
  // inside the run; the run ends when the action quits, or right after it.
  void run_with(const std::function<void()>& action);
  Glib::RefPtr<game::Game> app;

 private:
  bool ran_ = false;
};

}  // namespace testing_support
