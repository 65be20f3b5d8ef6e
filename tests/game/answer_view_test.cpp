// The answer view's plain parts: the keys it names and the file that keeps
// its place.
#include <gtest/gtest.h>

#include "game/answer_view.hpp"

using game::Frame;
using game::ViewPlace;

namespace {

TEST(AnswerViewHints, NameTheKeysThatMoveTheRoundOn) {
  struct Case {
    const char* step;
    game::Offer offer;
    std::vector<std::string> hints;
  };
  game::Offer held;
  held.winners = true;
  held.columns[6] = true;
  game::Offer classic;
  classic.columns = {true, true, false, true, true, true, true};
  const Case cases[] = {
      {"waiting for the draw", {.player = true}, {"Space: draw the player"}},
      {"player drawn", {.player = true, .countdown = true}, {"Space: start the countdown"}},
      {"counting down", {.player = true, .counting = true}, {"The countdown runs."}},
      {"vocable shown", {.player = true, .translation = true}, {"Space: show the translation"}},
      {"answer shown", {.winners = true}, {"A, B or X: give the turn to team A, team B or nobody"}},
      {"turn awarded", held, {"A, B or X: give the turn to team A, team B or nobody", "1 to 7: drop a disk"}},
      {"Classic mode", classic, {"1 to 7: drop a disk"}},
      {"nothing offered", {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(game::next_step_hints(c.offer), c.hints) << c.step;
}

TEST(ViewPlaceFile, ReadsBackWhatItWrites) {
  for (const ViewPlace& place : {ViewPlace{}, ViewPlace{true, Frame{-1280, 40, 520, 420}},
                                 ViewPlace{false, Frame{1920, 0, 800, 600}}})
    EXPECT_EQ(game::parse_view_place(game::view_place_text(place)), place);
}

TEST(ViewPlaceFile, DamageCostsOnlyWhatIsDamaged) {
  struct Case {
    const char* text;
    ViewPlace place;
  };
  const Case cases[] = {
      {"", {}},
      {"open=true\n", {}},  // outside the section
      {"[AnswerView]\nopen=yes\n", {true, {}}},
      {"[AnswerView]\nopen=maybe\nx=1\ny=2\nwidth=300\nheight=200\n", {false, Frame{1, 2, 300, 200}}},
      {"[AnswerView]\nopen=1\nx=1\ny=2\nwidth=300\n", {true, {}}},  // a frame is whole or not at all
      {"[AnswerView]\nopen=1\nx=1\ny=zwei\nwidth=300\nheight=200\n", {true, {}}},
      {"[AnswerView]\nopen=1\nx=1\ny=2\nwidth=3\nheight=200\n", {true, {}}},  // too small to find
      {"[AnswerView]\nopen=1\nx=1\ny=2\nwidth=300\nheight=99999999\n", {true, {}}},
      {"[AnswerView]\nopen=1\nx=99999999\ny=2\nwidth=300\nheight=200\n", {true, {}}},
      {"[AnswerView]\nopen=\xff\nx=5\ny=6\nwidth=300\nheight=200\n", {false, Frame{5, 6, 300, 200}}},
      {"[AnswerView\nopen=true\n", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(game::parse_view_place(c.text), c.place) << c.text;
}

TEST(ViewPlaceFile, APlaceOffEveryMonitorIsNotUsed) {
  const std::vector<Frame> laptop_and_projector = {{0, 0, 1366, 768}, {1366, 0, 1280, 800}};
  const std::vector<Frame> laptop = {{0, 0, 1366, 768}};
  const Frame on_projector{1500, 100, 400, 300};
  const Frame on_laptop{100, 100, 400, 300};
  const Frame title_above_screen{100, -100, 400, 300};
  EXPECT_TRUE(game::place_on_screen(on_projector, laptop_and_projector));
  EXPECT_FALSE(game::place_on_screen(on_projector, laptop)) << "the projector has gone";
  EXPECT_TRUE(game::place_on_screen(on_laptop, laptop));
  EXPECT_FALSE(game::place_on_screen(title_above_screen, laptop));
  EXPECT_FALSE(game::place_on_screen(on_laptop, {}));
}

TEST(AnswerViewSpot, KeepsOffEveryMonitorThatShowsTheGame) {
  const Frame laptop{0, 0, 1366, 768};
  const Frame projector{1366, 0, 1280, 800};
  const Frame small_projector{1366, 0, 1024, 768};
  const Frame mirror{0, 0, 1366, 768};
  const Frame side_screen{2646, 0, 1920, 1080};
  const Frame on_projector{1500, 100, 520, 360};
  const Frame on_side_screen{3000, 200, 520, 360};
  using Spot = std::optional<game::ViewSpot>;
  const Spot laptop_middle = game::ViewSpot{0, {423, 181, 520, 360}};
  const Spot projector_middle = game::ViewSpot{1, {1746, 197, 520, 360}};
  struct Case {
    const char* what;
    std::optional<Frame> place;
    Frame game;
    std::vector<Frame> monitors;
    bool anyway;
    Spot spot;
  };
  const Case cases[] = {
      {"game on the projector: the laptop's middle", {}, projector, {laptop, projector}, false, laptop_middle},
      {"game on the laptop: the projector's middle", {}, laptop, {laptop, projector}, false, projector_middle},
      {"one monitor: nowhere", {}, laptop, {laptop}, false, {}},
      {"one monitor, the teacher agreed", {}, laptop, {laptop}, true, laptop_middle},
      {"the view's monitor unplugged: hidden", on_projector, laptop, {laptop}, false, {}},
      {"the game's monitor unplugged, the game on the view's: hidden",
       Frame{100, 100, 520, 360}, laptop, {laptop}, false, {}},
      {"its monitor back: where it was", on_projector, laptop, {laptop, projector}, false,
       game::ViewSpot{1, on_projector}},
      {"back smaller, its title bar beyond it: the middle", Frame{2300, 100, 520, 360}, laptop,
       {laptop, small_projector}, false, game::ViewSpot{1, {1618, 181, 520, 360}}},
      {"over the edge onto the game's screen: wholly on its own", Frame{1300, 100, 520, 360}, laptop,
       {laptop, projector}, false, game::ViewSpot{1, {1366, 100, 520, 360}}},
      {"below the bottom of its monitor: lifted", Frame{1500, 600, 520, 360}, laptop, {laptop, projector},
       false, game::ViewSpot{1, {1500, 394, 520, 360}}},
      {"title bar above every monitor: brought back", Frame{1500, -300, 520, 360}, laptop,
       {laptop, projector}, false, projector_middle},
      {"title bar beside every monitor: brought back", Frame{5000, 100, 520, 360}, laptop,
       {laptop, projector}, false, projector_middle},
      {"on the game's screen: moved off it", Frame{100, 100, 520, 360}, laptop, {laptop, projector}, false,
       projector_middle},
      {"agreed, but a monitor of its own came: moved there", Frame{100, 100, 520, 360}, laptop,
       {laptop, projector}, true, projector_middle},
      {"a mirrored projector shows the game too", {}, laptop, {laptop, mirror}, false, {}},
      {"three monitors: stays on the one it is on", on_side_screen, projector,
       {laptop, projector, side_screen}, false, game::ViewSpot{2, on_side_screen}},
      {"larger than the monitor: its corner on it", Frame{5000, 0, 1600, 1000}, projector,
       {laptop, projector}, false, game::ViewSpot{0, {0, 0, 1600, 1000}}},
  };
  for (const Case& c : cases) {
    const int width = c.place ? c.place->width : 520;
    const int height = c.place ? c.place->height : 360;
    EXPECT_EQ(game::spot_for_view(c.place, width, height, c.game, c.monitors, c.anyway), c.spot) << c.what;
  }
}

}  // namespace
