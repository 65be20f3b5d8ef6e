// Where the answer view stands: which monitors it may use, and its place,
// remembered in a small file of its own beside config.ini, read at start and
// written when the view closes or the program ends.
#include <glib/gstdio.h>

#include <algorithm>
#include <iostream>

#include "game/answer_view.hpp"
#include "game/fit.hpp"
#include "settings/config.hpp"
#include "game/state.hpp"
#include "settings/paths.hpp"
#include "settings/text.hpp"

namespace game {

namespace {

constexpr char SECTION[] = "AnswerView";
constexpr int SMALLEST_SIDE = 120;
constexpr int LARGEST_SIDE = 20000;
// A window's frame starts at the top of its title bar; its height, as the
// toolkit gives it, leaves the title bar out.
constexpr int TITLE_BAR_HEIGHT = 46;
constexpr int TITLE_BAR_MIDDLE = TITLE_BAR_HEIGHT / 2;

std::optional<int> value_of(const std::map<std::string, std::string>& keys, const char* key) {
  const auto found = keys.find(key);
  return found == keys.end() ? std::nullopt : settings::parse_int(found->second);
}

bool contains(const Frame& area, int x, int y) {
  return x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
}

}  // namespace

ViewPlace parse_view_place(const std::string& text) {
  ViewPlace place;
  const settings::IniFile file = settings::parse_ini(text);
  const auto section = file.sections.find(SECTION);
  if (section == file.sections.end()) return place;
  const auto& keys = section->second;
  if (const auto open = keys.find("open"); open != keys.end())
    place.open = settings::parse_bool(open->second).value_or(false);
  const auto x = value_of(keys, "x");
  const auto y = value_of(keys, "y");
  const auto width = value_of(keys, "width");
  const auto height = value_of(keys, "height");
  // A frame is taken whole or not at all, and only with sides a window can have.
  const auto side_fits = [](const std::optional<int>& side) {
    return side && *side >= SMALLEST_SIDE && *side <= LARGEST_SIDE;
  };
  if (x && y && side_fits(width) && side_fits(height) && std::abs(*x) <= LARGEST_SIDE &&
      std::abs(*y) <= LARGEST_SIDE)
    place.frame = Frame{*x, *y, *width, *height};
  return place;
}

std::string view_place_text(const ViewPlace& place) {
  std::string text = std::string("[") + SECTION + "]\nopen=" + (place.open ? "true" : "false") + "\n";
  if (place.frame) {
    text += "x=" + std::to_string(place.frame->x) + "\n";
    text += "y=" + std::to_string(place.frame->y) + "\n";
    text += "width=" + std::to_string(place.frame->width) + "\n";
    text += "height=" + std::to_string(place.frame->height) + "\n";
  }
  return text;
}

std::string view_place_file() { return settings::CONFIG_DIR + "/answer-view.ini"; }

ViewPlace read_view_place() {
  std::string text;
  if (!settings::read_file(view_place_file(), text)) return {};
  return parse_view_place(text);
}

// Like the remembered names, the place is written without asking anyone: one
// line on standard error tells why it could not be.
void save_view_place(const ViewPlace& place) {
  g_mkdir_with_parents(settings::CONFIG_DIR.c_str(), 0700);
  const std::string path = view_place_file();
  if (settings::write_file_atomically(path, view_place_text(place)).empty()) return;
  std::cerr << settings::APP << ": " << _("Could not save the place of the answer view.") << " ("
            << path << ")\n";
}

bool place_on_screen(const Frame& frame, const std::vector<Frame>& monitors) {
  const int x = frame.x + frame.width / 2;
  const int y = frame.y + TITLE_BAR_MIDDLE;
  return std::any_of(monitors.begin(), monitors.end(),
                     [x, y](const Frame& monitor) { return contains(monitor, x, y); });
}

bool shows_game(const Frame& monitor, const Frame& game_monitor) {
  return monitor.x < game_monitor.x + game_monitor.width && game_monitor.x < monitor.x + monitor.width &&
         monitor.y < game_monitor.y + game_monitor.height && game_monitor.y < monitor.y + monitor.height;
}

std::optional<ViewSpot> spot_for_view(const std::optional<Frame>& place, int width, int height,
                                      const Frame& game_monitor, const std::vector<Frame>& monitors,
                                      bool anyway) {
  std::vector<int> allowed;
  for (int index = 0; index < static_cast<int>(monitors.size()); ++index)
    if (!shows_game(monitors[index], game_monitor)) allowed.push_back(index);
  if (allowed.empty() && anyway)
    for (int index = 0; index < static_cast<int>(monitors.size()); ++index) allowed.push_back(index);
  if (allowed.empty()) return std::nullopt;
  const auto kept = std::find_if(allowed.begin(), allowed.end(), [&](int index) {
    return place && place_on_screen(*place, {monitors[index]});
  });
  const int index = kept == allowed.end() ? allowed.front() : *kept;
  const Frame& monitor = monitors[index];
  const Frame wanted =
      kept == allowed.end()
          ? Frame{monitor.x + (monitor.width - width) / 2,
                  monitor.y + (monitor.height - height - TITLE_BAR_HEIGHT) / 2, width, height}
          : *place;
  // Wholly on its monitor, title bar included: not an edge on the next one.
  const Gdk::Point corner =
      keep_inside(Gdk::Rectangle(wanted.x, wanted.y, wanted.width, wanted.height + TITLE_BAR_HEIGHT),
                  Gdk::Rectangle(monitor.x, monitor.y, monitor.width, monitor.height));
  return ViewSpot{index, Frame{corner.get_x(), corner.get_y(), wanted.width, wanted.height}};
}

}  // namespace game
