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

TEST(ViewPlaceFile, AFirstViewOpensOnAnotherMonitorThanTheMainWindow) {
  const std::vector<Frame> laptop_and_projector = {{0, 0, 1366, 768}, {1366, 0, 1280, 800}};
  const Frame on_projector{1500, 20, 1000, 760};
  const Frame on_laptop{100, 20, 1000, 700};
  EXPECT_EQ(game::place_beside(on_projector, 500, 400, laptop_and_projector), (Frame{433, 184, 500, 400}));
  EXPECT_EQ(game::place_beside(on_laptop, 500, 400, laptop_and_projector), (Frame{1756, 200, 500, 400}));
  EXPECT_EQ(game::place_beside(on_laptop, 500, 400, {{0, 0, 1366, 768}}), std::nullopt) << "one monitor";
}

}  // namespace
