// Starts a program and measures it from the outside, through the X server:
// the time from its start until its first top-level window is mapped, the
// time until that window is first drawn (its first damage), and its resident
// memory one second after the mapping.
//   first-paint PROGRAM [ARGUMENT...]
// Prints one line: "map_ms paint_ms rss_kib". The program is ended then.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto TIMEOUT = std::chrono::seconds(30);
constexpr auto SETTLE = std::chrono::seconds(1);

// Windows may be gone before we get to ask about them.
int ignore_x_errors(Display*, XErrorEvent*) { return 0; }

std::optional<long> window_pid(Display* display, Window window) {
  static const Atom NET_WM_PID = XInternAtom(display, "_NET_WM_PID", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::optional<long> pid;
  if (XGetWindowProperty(display, window, NET_WM_PID, 0, 1, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) == Success &&
      data != nullptr && format == 32 && count == 1)
    pid = *reinterpret_cast<long*>(data);
  if (data != nullptr) XFree(data);
  return pid;
}

long resident_kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  long value = -1;
  while (status >> key) {
    if (key == "VmRSS:") {
      status >> value;
      break;
    }
    status.ignore(4096, '\n');
  }
  return value;
}

// Waits up to the deadline for the next X event; false on timeout.
bool next_event(Display* display, XEvent& event, Clock::time_point deadline) {
  while (XPending(display) == 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left.count()));
  }
  XNextEvent(display, &event);
  return true;
}

double milliseconds(Clock::duration span) {
  return std::chrono::duration<double, std::milli>(span).count();
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: first-paint PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "first-paint: no X display\n");
    return 2;
  }
  int damage_event = 0;
  int damage_error = 0;
  if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
    std::fprintf(stderr, "first-paint: the X server has no DAMAGE extension\n");
    return 2;
  }
  XSetErrorHandler(ignore_x_errors);
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    close(ConnectionNumber(display));
    execvp(argv[1], argv + 1);
    std::perror(argv[1]);
    _exit(127);
  }

  // Every new top-level window reports its damage from its creation on, so
  // that no drawing is missed between its mapping and our request.
  std::set<Window> watched;
  Window shown = None;
  Clock::time_point mapped;
  std::optional<Clock::time_point> painted;
  const Clock::time_point deadline = start + TIMEOUT;
  XEvent event;
  while (!painted && next_event(display, event, deadline)) {
    if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
      XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
      watched.insert(event.xcreatewindow.window);
    } else if (event.type == MapNotify && shown == None && watched.count(event.xmap.window) &&
               !event.xmap.override_redirect && window_pid(display, event.xmap.window) == pid) {
      shown = event.xmap.window;
      mapped = Clock::now();
    } else if (event.type == damage_event + XDamageNotify && shown != None &&
               reinterpret_cast<XDamageNotifyEvent&>(event).drawable == shown) {
      painted = Clock::now();
    }
  }

  int status = 0;
  if (painted) {
    std::this_thread::sleep_until(mapped + SETTLE);
    const long rss = resident_kib(pid);
    std::printf("%.1f %.1f %ld\n", milliseconds(mapped - start), milliseconds(*painted - start),
                rss);
  } else {
    std::fprintf(stderr, "first-paint: %s showed no window within %lld s\n", argv[1],
                 static_cast<long long>(TIMEOUT.count()));
    status = 1;
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  XCloseDisplay(display);
  return status;
}
