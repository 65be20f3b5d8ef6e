// Frame costs on a classroom's screen: plays a Classic game and three Team
// rounds through the main window's real widgets, with pointer clicks and key
// presses sent through the X server (XTest), and reads every frame from the
// windows' frame clocks. bench/frames runs it on displays of several sizes.
//   frames-bench [--full-screen]
// Needs an X display with a window manager (full screen is the window
// manager's); XVFB_PID names the display server, whose CPU time counts with
// the program's: on X the server carries out the drawing.
// Prints one figure a line, "name value":
//   STEP.frame_ms      the longest frame of the step, from the start of its
//                      paint to the server having carried it out
//   STEP.frame_cpu_ms  the CPU time of the costliest frame (the program's
//                      drawing thread and the server), which the load of other
//                      programs on the machine does not lengthen
//   STEP.painted_pct   the largest share of the window a frame of it redrew
//   STEP.frames        the most frames one step took
//   drop.shown_ms      the longest time from a drop's click (the button's
//                      release) to the end of the frame that showed its disk
//   drop.shown_frame   which frame after the click that was, at the latest
//   idle.cpu_ms_per_s  CPU time per second between two countdown ticks
//                      (program and server), the most of any second
//   idle.frames        frames between two ticks, the most of any second
// With FRAMES_TRACE set, each frame is also told on the standard error: the
// step, its time, its CPU time (and the server's share) and what it redrew.
#include <glib.h>
#include <gtkmm.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/app.hpp"
#include "game/board.hpp"
#include "game/options.hpp"
#include "game/state.hpp"
#include "settings/config.hpp"

// Xlib's macros break the C++ bindings' headers: it comes after them.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

namespace {

// A step has ended when no frame has been drawn for this long.
constexpr gint64 QUIET_US = 250'000;
// The frames that answer a countdown tick start within this time of it.
constexpr gint64 TICK_REACTION_US = 300'000;
// Between a button's press and its release, as a quick click.
constexpr int CLICK_MS = 60;

gint64 cpu_ns(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<gint64>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The display server's CPU time, from the kernel's record of its main thread,
// which does the drawing; 0 when no server is named.
gint64 server_ns() {
  static const std::string path = [] {
    const char* pid = std::getenv("XVFB_PID");
    return pid ? std::string("/proc/") + pid + "/schedstat" : std::string();
  }();
  if (path.empty()) return 0;
  std::ifstream stat(path);
  gint64 ns = 0;
  stat >> ns;
  return ns;
}

struct Frame {
  GdkFrameClock* clock = nullptr;
  gint64 start = 0;  // monotonic, in microseconds
  gint64 end = 0;
  double cpu_ms = 0;       // the program's drawing thread and the server
  double painted = 0;      // share of the window's pixels drawn
  bool target = false;     // the watched cell was drawn
  gint64 process_ns = 0;   // the program's CPU time (all threads) at the end
  gint64 server_ns = 0;    // the server's at the end
};

// Records every frame of every top-level window that shows.
class FrameWatch {
 public:
  FrameWatch()
      : map_(g_signal_lookup("map", GTK_TYPE_WIDGET)), draw_(g_signal_lookup("draw", GTK_TYPE_WIDGET)) {
    map_hook_ = g_signal_add_emission_hook(map_, 0, on_map, this, nullptr);
    // A hook runs before the handlers, the last of which may end the drawing.
    draw_hook_ = g_signal_add_emission_hook(draw_, 0, on_draw, this, nullptr);
  }
  ~FrameWatch() {
    g_signal_remove_emission_hook(map_, map_hook_);
    g_signal_remove_emission_hook(draw_, draw_hook_);
  }
  FrameWatch(const FrameWatch&) = delete;
  FrameWatch& operator=(const FrameWatch&) = delete;

  void watch(GtkWidget* toplevel) {
    if (!watched_.insert(toplevel).second) return;
    GdkFrameClock* clock = gtk_widget_get_frame_clock(toplevel);
    if (main_clock_ == nullptr) main_clock_ = clock;
    g_signal_connect(clock, "before-paint", G_CALLBACK(on_before_paint), this);
    g_signal_connect_after(clock, "after-paint", G_CALLBACK(on_after_paint), this);
    g_signal_connect(toplevel, "draw", G_CALLBACK(on_window_draw), this);
  }


  std::vector<Frame> frames;
  GtkWidget* target = nullptr;
  std::string step;  // traced with each frame

 private:
  static gboolean on_map(GSignalInvocationHint*, guint, const GValue* values, gpointer self) {
    auto* widget = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
    if (GTK_IS_WINDOW(widget) && gtk_widget_is_toplevel(widget))
      static_cast<FrameWatch*>(self)->watch(widget);
    return TRUE;
  }

  static void on_before_paint(GdkFrameClock* clock, gpointer self) {
    Open& open = static_cast<FrameWatch*>(self)->open_[clock];
    open = Open{};
    open.start = g_get_monotonic_time();
    open.thread_ns = cpu_ns(CLOCK_THREAD_CPUTIME_ID);
    open.server_ns = server_ns();
  }

  static void on_after_paint(GdkFrameClock* clock, gpointer data) {
    auto* self = static_cast<FrameWatch*>(data);
    // The frame has ended once the server has drawn it.
    gdk_display_sync(gdk_display_get_default());
    const Open& open = self->open_[clock];
    Frame frame;
    frame.clock = clock;
    frame.start = open.start;
    frame.end = g_get_monotonic_time();
    frame.server_ns = server_ns();
    frame.process_ns = cpu_ns(CLOCK_PROCESS_CPUTIME_ID);
    frame.cpu_ms = static_cast<double>(cpu_ns(CLOCK_THREAD_CPUTIME_ID) - open.thread_ns +
                                       frame.server_ns - open.server_ns) / 1e6;
    frame.painted = open.painted;
    frame.target = open.target;
    self->frames.push_back(frame);
    if (self->trace_)
      std::fprintf(stderr, "%-20s %s %8.1f ms %6.2f cpu (server %5.2f) %5.1f%% %s\n", self->step.c_str(),
                   clock == self->main_clock_ ? "main " : "other", (frame.end - frame.start) / 1000.0,
                   frame.cpu_ms, (frame.server_ns - open.server_ns) / 1e6, 100 * frame.painted, open.rectangles.c_str());
  }

  static gboolean on_window_draw(GtkWidget* window, cairo_t* cr, gpointer self) {
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
    double area = 0;
    if (clip->status == CAIRO_STATUS_SUCCESS)
      for (int i = 0; i < clip->num_rectangles; ++i) {
        const cairo_rectangle_t& r = clip->rectangles[i];
        area += r.width * r.height;
        if (static_cast<FrameWatch*>(self)->trace_ && i < 8)
          static_cast<FrameWatch*>(self)->open_[gtk_widget_get_frame_clock(window)].rectangles +=
              " " + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + ":" +
              std::to_string(int(r.width)) + "x" + std::to_string(int(r.height));
      }
    cairo_rectangle_list_destroy(clip);
    const double whole =
        static_cast<double>(gtk_widget_get_allocated_width(window)) * gtk_widget_get_allocated_height(window);
    static_cast<FrameWatch*>(self)->open_[gtk_widget_get_frame_clock(window)].painted += area / whole;
    return FALSE;
  }

  // Marks the frames that draw the target.
  static gboolean on_draw(GSignalInvocationHint*, guint, const GValue* values, gpointer data) {
    auto* self = static_cast<FrameWatch*>(data);
    auto* widget = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
    if (widget == self->target) self->open_[gtk_widget_get_frame_clock(widget)].target = true;
    return TRUE;
  }

  struct Open {
    gint64 start = 0;
    gint64 thread_ns = 0;
    gint64 server_ns = 0;
    double painted = 0;
    bool target = false;
    std::string rectangles;  // traced
  };
  const bool trace_ = std::getenv("FRAMES_TRACE") != nullptr;
  GdkFrameClock* main_clock_ = nullptr;
  guint map_;
  guint draw_;
  gulong map_hook_ = 0;
  gulong draw_hook_ = 0;
  std::map<GdkFrameClock*, Open> open_;
  std::set<GtkWidget*> watched_;
};

// Main loop.

void iterate() { g_main_context_iteration(nullptr, TRUE); }

gboolean raise_flag(gpointer flag) {
  *static_cast<bool*>(flag) = true;
  return G_SOURCE_REMOVE;
}

// Runs the main loop until the condition holds, or for `timeout_ms`: false
// then. The loop sleeps between events, so that the bench adds no wake-ups of
// its own while the program should be idle.
bool run_until(const std::function<bool()>& condition, int timeout_ms = 10'000) {
  bool late = false;
  const guint timer = g_timeout_add(timeout_ms, raise_flag, &late);
  while (!condition() && !late) iterate();
  if (!late) g_source_remove(timer);
  return condition();
}

void run_for(int ms) { run_until([] { return false; }, ms); }

// Input, as the X server delivers a user's.
class User {
 public:
  User() : display_(gdk_x11_display_get_xdisplay(gdk_display_get_default())) {}

  void point_at(Gtk::Widget& widget) {
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(widget.get_toplevel()->gobj()));
    int origin_x = 0;
    int origin_y = 0;
    gdk_window_get_origin(window, &origin_x, &origin_y);
    int x = 0;
    int y = 0;
    widget.translate_coordinates(*widget.get_toplevel(), widget.get_allocated_width() / 2,
                                 widget.get_allocated_height() / 2, x, y);
    XTestFakeMotionEvent(display_, -1, origin_x + x, origin_y + y, CurrentTime);
    XFlush(display_);
  }
  void press() { button(true); }
  void release() { button(false); }
  void key(KeySym symbol) {
    const KeyCode code = XKeysymToKeycode(display_, symbol);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XFlush(display_);
  }

 private:
  void button(bool down) {
    XTestFakeButtonEvent(display_, 1, down, CurrentTime);
    XFlush(display_);
  }
  Display* display_;
};

// The largest figures of each step over the run.
struct StepFigures {
  double frame_ms = 0;
  double frame_cpu_ms = 0;
  double painted = 0;
  int frames = 0;
};

class Bench {
 public:
  explicit Bench(game::Game& app) : app_(app) {
    watch_.watch(GTK_WIDGET(app.winGame->gobj()));
    app.countdown.ticker = [this, real = game::main_loop_ticker()](std::function<bool()> tick) {
      return real([this, tick = std::move(tick)] {
        ticks_.push_back({g_get_monotonic_time(), cpu_ns(CLOCK_PROCESS_CPUTIME_ID) + server_ns()});
        return tick();
      });
    };
  }

  bool run(bool full_screen);
  void print() const;

 private:
  struct Tick {
    gint64 time;
    gint64 cpu_ns;  // program and server
  };

  // Waits until no frame has been drawn for a while.
  void settle() {
    const gint64 limit = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
    for (;;) {
      run_for(20);
      const gint64 now = g_get_monotonic_time();
      const gint64 last = watch_.frames.empty() ? 0 : watch_.frames.back().end;
      if (now - last >= QUIET_US || now > limit) return;
    }
  }

  // Adds the frames from `first` on to the step's figures.
  void count(const std::string& step, std::size_t first) {
    StepFigures& figures = steps_[step];
    int frames = 0;
    for (std::size_t i = first; i < watch_.frames.size(); ++i) {
      const Frame& frame = watch_.frames[i];
      figures.frame_ms = std::max(figures.frame_ms, (frame.end - frame.start) / 1000.0);
      figures.frame_cpu_ms = std::max(figures.frame_cpu_ms, frame.cpu_ms);
      figures.painted = std::max(figures.painted, frame.painted);
      ++frames;
    }
    figures.frames = std::max(figures.frames, frames);
  }

  // Moves the pointer onto the widget, as a user does before a click.
  void hover(Gtk::Widget& widget) {
    watch_.step = "hover";
    const std::size_t first = watch_.frames.size();
    user_.point_at(widget);
    settle();
    count("hover", first);
  }

  // A click on the widget, counted as the step; answers the release's time.
  gint64 click(const std::string& step, Gtk::Widget& widget) {
    hover(widget);
    watch_.step = step;
    const std::size_t first = watch_.frames.size();
    user_.press();
    run_for(CLICK_MS);
    const gint64 released = g_get_monotonic_time();
    user_.release();
    settle();
    count(step, first);
    return released;
  }

  // A drop into the column, which shows its disk; the winning one is counted
  // with the victory window it opens.
  bool drop(int column, bool wins);
  bool start_game(int page);
  bool team_round(Gtk::Button& winner, int column);
  bool switch_full_screen();
  // The window that stands over the main window, such as the victory window.
  Gtk::Window* open_dialog() const;
  void count_ticks(std::size_t first_tick, std::size_t first_frame);

  game::Game& app_;
  FrameWatch watch_;
  User user_;
  std::vector<Tick> ticks_;
  std::map<std::string, StepFigures> steps_;
  double shown_ms_ = 0;
  int shown_frame_ = 0;
  double idle_cpu_ms_per_s_ = 0;
  int idle_frames_ = 0;
};

bool Bench::drop(int column, bool wins) {
  Gtk::Button& button = *game::position_buttons[column];
  game::Disk* cell = nullptr;
  for (auto disk = game::disks.rbegin(); disk != game::disks.rend() && !cell; ++disk)
    if (disk->x == column && !disk->dropped) cell = &*disk;
  if (cell == nullptr || !button.get_sensitive()) return false;
  watch_.target = cell->button;
  const std::size_t first = watch_.frames.size();
  const gint64 released = click(wins ? "victory" : "drop", button);
  watch_.target = nullptr;
  if (!cell->dropped && !wins) return false;
  if (wins) return app_.btnNewGame->get_visible();
  // The last frame that drew the cell is the one that shows it whole.
  GdkFrameClock* clock = gtk_widget_get_frame_clock(GTK_WIDGET(app_.winGame->gobj()));
  int after_click = 0;
  for (std::size_t i = first; i < watch_.frames.size(); ++i) {
    const Frame& frame = watch_.frames[i];
    if (frame.clock != clock || frame.start < released) continue;
    ++after_click;
    if (!frame.target) continue;
    shown_ms_ = std::max(shown_ms_, (frame.end - released) / 1000.0);
    shown_frame_ = std::max(shown_frame_, after_click);
  }
  return true;
}

Gtk::Window* Bench::open_dialog() const {
  for (Gtk::Window* window : Gtk::Window::list_toplevels())
    if (window != app_.winGame && window->get_visible() && window->get_transient_for() == app_.winGame)
      return window;
  return nullptr;
}

bool Bench::start_game(int page) {
  watch_.step = "start";
  app_.btnNewGame->clicked();
  if (!run_until([this] { return app_.popOptions->get_mapped(); })) return false;
  // The options open in full before a teacher chooses: earlier builds, when
  // applied while the options still faded in, kept their grab and then took
  // no click on the board.
  settle();
  app_.noteOptions->set_current_page(page);
  if (page == 0) {
    const std::string list = Glib::get_home_dir() + "/words.csv";
    Glib::file_set_contents(list, "1,dog,Hund\n1,cat,Katze\n1,house,Haus\n2,tree,Baum\n");
    game::load_vocabulary_list(app_, list);
    app_.btnListSelectAll->clicked();
    app_.cmbPlayerNo->set_active(0);
  }
  app_.entTeamA->set_text("Owls");
  app_.entTeamB->set_text("Foxes");
  app_.options_form->get<Gtk::Button>("btnOptionsApply")->clicked();
  if (!run_until([this] { return !app_.popOptions->get_visible(); })) return false;
  settle();
  return !app_.btnNewGame->get_visible();
}

// Frames within a moment of a tick answer it; those after, up to the next
// tick, are the idle second's, as is the CPU time spent then.
void Bench::count_ticks(std::size_t first_tick, std::size_t first_frame) {
  for (std::size_t k = first_tick; k < ticks_.size(); ++k) {
    const gint64 tick = ticks_[k].time;
    const bool last = k + 1 == ticks_.size();
    const gint64 next = last ? G_MAXINT64 : ticks_[k + 1].time;
    StepFigures& figures = steps_["tick"];
    int answering = 0;
    int idle = 0;
    gint64 quiet_from = tick;
    gint64 quiet_cpu = ticks_[k].cpu_ns;
    for (std::size_t i = first_frame; i < watch_.frames.size(); ++i) {
      const Frame& frame = watch_.frames[i];
      if (frame.start < tick || frame.start >= next) continue;
      if (frame.start < tick + TICK_REACTION_US) {
        ++answering;
        figures.frame_ms = std::max(figures.frame_ms, (frame.end - frame.start) / 1000.0);
        figures.frame_cpu_ms = std::max(figures.frame_cpu_ms, frame.cpu_ms);
        figures.painted = std::max(figures.painted, frame.painted);
        quiet_from = frame.end;
        quiet_cpu = frame.process_ns + frame.server_ns;
      } else {
        ++idle;
      }
    }
    figures.frames = std::max(figures.frames, answering);
    if (last) continue;
    const double seconds = (next - quiet_from) / 1e6;
    if (seconds <= 0.2) continue;
    idle_cpu_ms_per_s_ =
        std::max(idle_cpu_ms_per_s_, (ticks_[k + 1].cpu_ns - quiet_cpu) / 1e6 / seconds);
    idle_frames_ = std::max(idle_frames_, idle);
  }
}

bool Bench::team_round(Gtk::Button& winner, int column) {
  click("player draw", *app_.btnPlayer);
  const std::size_t first_tick = ticks_.size();
  click("countdown start", *app_.btnVocable);
  const std::size_t first_frame = watch_.frames.size();
  watch_.step = "tick";
  // The round's seconds pass with the pointer still, as the class waits.
  if (!run_until([this] { return !app_.countdown.running(); }, 30'000)) return false;
  settle();
  count_ticks(first_tick, first_frame);
  if (!app_.btnTranslation->get_sensitive()) return false;
  click("reveal", *app_.btnTranslation);
  click("award", winner);
  return drop(column, false);
}

bool Bench::switch_full_screen() {
  const bool was = app_.full_screen;
  watch_.step = "full-screen switch";
  const std::size_t first = watch_.frames.size();
  user_.key(XK_F11);
  if (!run_until([&] { return app_.full_screen != was; })) return false;
  settle();
  count("full-screen switch", first);
  return true;
}

bool Bench::run(bool full_screen) {
  settle();
  if (full_screen) {
    game::toggle_full_screen(app_);
    if (!run_until([this] { return app_.full_screen; })) {
      std::fprintf(stderr, "frames-bench: the window manager did not make the window full screen\n");
      return false;
    }
    settle();
  }

  // Classic: column 6 half filled, then A's four along the bottom row.
  if (!start_game(2)) return false;
  const int columns[] = {6, 6, 6, 6, 0, 0, 1, 1, 2, 2, 3};
  for (std::size_t i = 0; i < std::size(columns); ++i) {
    if (!drop(columns[i], i + 1 == std::size(columns))) {
      std::fprintf(stderr, "frames-bench: drop %zu into column %d failed\n", i + 1, columns[i]);
      return false;
    }
  }
  Gtk::Window* victory = open_dialog();
  if (victory == nullptr) return false;
  victory->close();
  if (!run_until([this] { return open_dialog() == nullptr; })) return false;
  settle();

  // Team mode: three rounds, each ending with a drop.
  if (!start_game(0)) return false;
  if (!team_round(*app_.btnTeamA, 2) || !team_round(*app_.btnTeamB, 3) ||
      !team_round(*app_.btnTeamA, 4)) {
    std::fprintf(stderr, "frames-bench: a Team round did not run as played\n");
    return false;
  }

  // Out of full screen and back, or into it and back.
  return switch_full_screen() && switch_full_screen();
}

void Bench::print() const {
  for (const auto& [step, figures] : steps_) {
    std::string name = step;
    std::replace(name.begin(), name.end(), ' ', '_');
    std::printf("%s.frame_ms %.2f\n", name.c_str(), figures.frame_ms);
    std::printf("%s.frame_cpu_ms %.2f\n", name.c_str(), figures.frame_cpu_ms);
    std::printf("%s.painted_pct %.1f\n", name.c_str(), 100 * figures.painted);
    std::printf("%s.frames %d\n", name.c_str(), figures.frames);
  }
  std::printf("drop.shown_ms %.2f\n", shown_ms_);
  std::printf("drop.shown_frame %d\n", shown_frame_);
  std::printf("idle.cpu_ms_per_s %.2f\n", idle_cpu_ms_per_s_);
  std::printf("idle.frames %d\n", idle_frames_);
}

}  // namespace

int main(int argc, char* argv[]) {
  const bool full_screen = argc > 1 && std::strcmp(argv[1], "--full-screen") == 0;
  gchar* home = g_dir_make_tmp("dravonel-frames-XXXXXX", nullptr);
  if (home == nullptr) return 2;
  g_setenv("HOME", home, true);

  game::load();
  settings::timer_length = 5;
  Glib::RefPtr<game::Game> app;
  try {
    app = game::Game::create();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "frames-bench: %s\n", error.what());
    return 2;
  }
  app->activate();
  int status = 0;
  {
    Bench bench(*app.operator->());
    if (bench.run(full_screen))
      bench.print();
    else
      status = 1;
  }
  std::error_code error;
  std::filesystem::remove_all(home, error);
  g_free(home);
  return status;
}
