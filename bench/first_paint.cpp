// Starts a program and measures its start: the time until its first
// top-level window is mapped (seen through the X server), the time until that
// window's first frame is on the screen (reported by the GTK module
// first_paint_hook.cpp, loaded through GTK_MODULES), and its resident memory
// one second after the mapping.
//   first-paint PROGRAM [ARGUMENT...]
// Prints one line: "map_ms paint_ms rss_kib". The program is ended then.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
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

double milliseconds(Clock::duration span) {
  return std::chrono::duration<double, std::milli>(span).count();
}

// The hook's report: the steady clock (CLOCK_MONOTONIC) in microseconds.
std::optional<Clock::time_point> read_report(int fd) {
  char text[32] = {};
  const ssize_t length = read(fd, text, sizeof text - 1);
  if (length <= 0) return std::nullopt;
  return Clock::time_point(std::chrono::microseconds(std::strtoll(text, nullptr, 10)));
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
  XSetErrorHandler(ignore_x_errors);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  int report[2];
  if (pipe(report) != 0) {
    std::perror("first-paint");
    return 2;
  }
  fcntl(report[0], F_SETFD, FD_CLOEXEC);
  setenv("FIRST_PAINT_FD", std::to_string(report[1]).c_str(), 1);
  setenv("GTK_MODULES", FIRST_PAINT_HOOK, 1);

  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    close(ConnectionNumber(display));
    execvp(argv[1], argv + 1);
    std::perror(argv[1]);
    _exit(127);
  }
  close(report[1]);

  std::optional<Clock::time_point> mapped;
  std::optional<Clock::time_point> painted;
  const Clock::time_point deadline = start + TIMEOUT;
  while (!(mapped && painted)) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && !mapped && !event.xmap.override_redirect &&
          window_pid(display, event.xmap.window) == pid)
        mapped = Clock::now();
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd ready[2] = {{ConnectionNumber(display), POLLIN, 0}, {report[0], POLLIN, 0}};
    poll(ready, painted ? 1 : 2, static_cast<int>(left.count()));
    if (!painted && (ready[1].revents & (POLLIN | POLLHUP))) {
      painted = read_report(report[0]);
      if (!painted) break;  // the program ended without drawing
    }
  }

  int status = 0;
  if (mapped && painted) {
    std::this_thread::sleep_until(*mapped + SETTLE);
    const long rss = resident_kib(pid);
    std::printf("%.1f %.1f %ld\n", milliseconds(*mapped - start), milliseconds(*painted - start),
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
