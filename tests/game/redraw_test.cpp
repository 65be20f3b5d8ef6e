// What the main window's frames redraw: a drop shows its disk at once and
// draws no look but its own, and the cells and the ground are painted from
// pictures kept from frame to frame.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "game/app.hpp"
#include "game/board.hpp"
#include "game/drops.hpp"
#include "game/state.hpp"
#include "support/fixtures.hpp"

using testing_support::GameTest;
using testing_support::pump_until;

namespace {

game::Disk& at(int x, int y) { return testing_support::cell(x, y); }

// Everything the main window's frames draw, in window coordinates.
class Redrawn {
 public:
  explicit Redrawn(Gtk::Window& window) : window_(window), region_(cairo_region_create()) {
    drawing_ = window.signal_draw().connect(
        [this](const Cairo::RefPtr<Cairo::Context>& cr) {
          std::vector<Cairo::Rectangle> rectangles;
          cr->copy_clip_rectangle_list(rectangles);
          for (const Cairo::Rectangle& r : rectangles) {
            const cairo_rectangle_int_t box{static_cast<int>(r.x), static_cast<int>(r.y),
                                            static_cast<int>(r.width), static_cast<int>(r.height)};
            cairo_region_union_rectangle(region_, &box);
            if (r.x <= 0 && r.y <= 0 && r.width >= 1 && r.height >= 1) corner_drawn_ = true;
          }
          return false;
        },
        false);
  }
  ~Redrawn() {
    drawing_.disconnect();
    cairo_region_destroy(region_);
  }
  Redrawn(const Redrawn&) = delete;
  Redrawn& operator=(const Redrawn&) = delete;

  void forget() {
    cairo_region_destroy(region_);
    region_ = cairo_region_create();
  }

  // Whether a frame has drawn the middle of the widget.
  bool drew(GtkWidget* widget) const {
    int x = 0;
    int y = 0;
    gtk_widget_translate_coordinates(widget, GTK_WIDGET(window_.gobj()),
                                     gtk_widget_get_allocated_width(widget) / 2,
                                     gtk_widget_get_allocated_height(widget) / 2, &x, &y);
    return cairo_region_contains_point(region_, x, y);
  }

  // Whether a frame has drawn the point, in window coordinates.
  bool drew(int x, int y) const { return cairo_region_contains_point(region_, x, y); }

  // Runs frames until everything asked of the window so far has been drawn:
  // a corner asked for last is drawn in the last of those frames.
  bool finish() {
    corner_drawn_ = false;
    gtk_widget_queue_draw_area(GTK_WIDGET(window_.gobj()), 0, 0, 1, 1);
    return pump_until([this] { return corner_drawn_; });
  }

 private:
  Gtk::Window& window_;
  cairo_region_t* region_;
  bool corner_drawn_ = false;
  sigc::connection drawing_;
};

// A stylesheet over the program's, while it lives.
class ExtraStylesheet {
 public:
  explicit ExtraStylesheet(const char* text) : provider_(Gtk::CssProvider::create()) {
    provider_->load_from_data(text);
    Gtk::StyleContext::add_provider_for_screen(Gdk::Screen::get_default(), provider_,
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  }
  ~ExtraStylesheet() { Gtk::StyleContext::remove_provider_for_screen(Gdk::Screen::get_default(), provider_); }
  ExtraStylesheet(const ExtraStylesheet&) = delete;
  ExtraStylesheet& operator=(const ExtraStylesheet&) = delete;

 private:
  Glib::RefPtr<Gtk::CssProvider> provider_;
};

class Redraw : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(pump_until([this] { return app->winGame->get_mapped(); }));
    app->btnNewGame->clicked();
    app->noteOptions->set_current_page(2);  // Classic
    app->entTeamA->set_text("Owls");
    app->entTeamB->set_text("Foxes");
    program().options_form->get<Gtk::Button>("btnOptionsApply")->clicked();
    redrawn.emplace(*app->winGame);
    ASSERT_TRUE(redrawn->finish());
    redrawn->forget();
  }
  void TearDown() override {
    redrawn.reset();
    GameTest::TearDown();
  }

  std::optional<Redrawn> redrawn;
};

// The drop's frame draws its cell and the drop buttons; the cells it did
// not change are copied from the pictures they had, none drawn anew.
TEST_F(Redraw, DropDrawsOnlyTheLookItChanged) {
  game::position_buttons[0]->clicked();
  ASSERT_TRUE(redrawn->finish());
  redrawn->forget();
  const int before = program().holes.pictures_drawn();
  game::position_buttons[3]->clicked();
  ASSERT_TRUE(redrawn->finish());
  EXPECT_TRUE(redrawn->drew(at(3, 0).button));
  for (Gtk::Button* button : game::position_buttons)
    EXPECT_TRUE(redrawn->drew(GTK_WIDGET(button->gobj()))) << "the arrows take A's colour";
  EXPECT_LE(program().holes.pictures_drawn(), before + 1) << "B's disk at most";
}

// A fading colour would redraw the cell on every frame for a while.
TEST_F(Redraw, DropShowsItsDiskInOneFrame) {
  game::position_buttons[2]->clicked();
  ASSERT_TRUE(pump_until([this] { return redrawn->drew(at(2, 0).button); }));
  redrawn->forget();
  ASSERT_TRUE(redrawn->finish());
  EXPECT_FALSE(redrawn->drew(at(2, 0).button));
}

// A point of the window's ground beside the board and the quiz card.
std::pair<int, int> ground_point(Gtk::Window& window) {
  return {window.get_allocated_width() - 2, window.get_allocated_height() - 2};
}

// The window loses the focus to the victory window, the answer view or a
// dialog: a change of the window's own colour, or a fading window shadow,
// would redraw the whole window, on every frame for a while.
TEST_F(Redraw, LosingTheFocusRedrawsNeitherTheGroundNorTheFramesAfter) {
  // As the toolkit marks a window in full screen, which shows no shadow.
  app->winGame->get_style_context()->add_class("fullscreen");
  ASSERT_TRUE(redrawn->finish());
  redrawn->forget();
  const auto [x, y] = ground_point(*app->winGame);
  for (bool focused : {false, true}) {
    if (focused)
      app->winGame->unset_state_flags(Gtk::STATE_FLAG_BACKDROP);
    else
      app->winGame->set_state_flags(Gtk::STATE_FLAG_BACKDROP, false);
    ASSERT_TRUE(redrawn->finish());
    EXPECT_FALSE(redrawn->drew(x, y)) << (focused ? "focused again" : "unfocused");
    redrawn->forget();
    ASSERT_TRUE(redrawn->finish());
    EXPECT_FALSE(redrawn->drew(at(3, 2).button)) << (focused ? "focused again" : "unfocused");
  }
}

// The board of a finished game is insensitive, under the victory window
// that has the focus, and looks as it did: its cells are copied from the
// pictures they had.
TEST_F(Redraw, AFinishedBoardKeepsItsPictures) {
  for (int column : {0, 1}) game::position_buttons[column]->clicked();
  ASSERT_TRUE(redrawn->finish());
  const int before = program().holes.pictures_drawn();
  game::reset_game(program(), false);
  app->winGame->set_state_flags(Gtk::STATE_FLAG_BACKDROP, false);
  redrawn->forget();
  ASSERT_TRUE(redrawn->finish());
  ASSERT_FALSE(gtk_widget_is_sensitive(at(0, 0).button));
  EXPECT_TRUE(redrawn->drew(at(0, 0).button));
  EXPECT_EQ(program().holes.pictures_drawn(), before);
}

// A new label widget would lay out and redraw the whole row each time.

TEST_F(Redraw, RepaintingTheDropButtonsKeepsTheirLabels) {
  std::vector<GtkWidget*> labels;
  for (Gtk::Button* button : game::position_buttons) labels.push_back(button->get_child()->gobj());
  game::color_position_buttons(true, false);
  for (int column = 0; column < 7; ++column)
    EXPECT_EQ(game::position_buttons[column]->get_child()->gobj(), labels[column]) << column;
}

TEST_F(Redraw, CellsArePaintedFromPicturesKeptAcrossFrames) {
  game::Holes& holes = program().holes;
  const int empty = holes.pictures_drawn();
  EXPECT_GE(empty, 1);
  EXPECT_LE(empty, 4) << "42 empty cells come in a few sizes";

  app->winGame->queue_draw();
  ASSERT_TRUE(redrawn->finish());
  EXPECT_TRUE(redrawn->drew(at(6, 5).button));
  EXPECT_EQ(holes.pictures_drawn(), empty) << "a frame of the same size draws no picture";

  // A's disk and B's disk are drawn once each, then copied.
  for (int column : {0, 1, 0, 1}) {
    game::position_buttons[column]->clicked();
    ASSERT_TRUE(redrawn->finish());
  }
  EXPECT_LE(holes.pictures_drawn(), empty + 2);
  EXPECT_GE(holes.pictures_drawn(), empty + 1);
}

// The colour at (x, y) of the widget, as the main window draws it whole.
std::array<int, 3> colour_at(Gtk::Window& window, GtkWidget* widget, int x, int y) {
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_RGB24, window.get_allocated_width(),
                                             window.get_allocated_height());
  gtk_widget_draw(GTK_WIDGET(window.gobj()), Cairo::Context::create(surface)->cobj());
  surface->flush();
  gtk_widget_translate_coordinates(widget, GTK_WIDGET(window.gobj()), x, y, &x, &y);
  const unsigned char* pixel = surface->get_data() + y * surface->get_stride() + x * 4;
  return {pixel[2], pixel[1], pixel[0]};
}

// The colour at the middle of a cell.
std::array<int, 3> colour_at(Gtk::Window& window, GtkWidget* cell) {
  return colour_at(window, cell, gtk_widget_get_allocated_width(cell) / 2,
                   gtk_widget_get_allocated_height(cell) / 2);
}

// The pictures show what the stylesheet gives each cell: a light hole, A's
// gold disk, B's red one.
TEST_F(Redraw, CellsShowTheirSidesColours) {
  for (int column : {0, 1}) game::position_buttons[column]->clicked();
  ASSERT_TRUE(redrawn->finish());
  const auto gold = colour_at(*app->winGame, at(0, 0).button);
  EXPECT_GT(gold[0], 200);
  EXPECT_GT(gold[1], 150);
  EXPECT_LT(gold[2], 120);
  const auto red = colour_at(*app->winGame, at(1, 0).button);
  EXPECT_GT(red[0], 120);
  EXPECT_LT(red[1], 60);
  EXPECT_LT(red[2], 60);
  const auto hole = colour_at(*app->winGame, at(2, 0).button);
  EXPECT_GT(hole[0], 200);
  EXPECT_GT(hole[1], 200);
  EXPECT_GT(hole[2], 200);
}

TEST_F(Redraw, CellsFollowAChangedStylesheet) {
  game::Holes& holes = program().holes;
  const int before = holes.pictures_drawn();
  {
    ExtraStylesheet red_rims("button.buttonDisk { border-color: #ff0000; }");
    ASSERT_TRUE(redrawn->finish());
  }
  EXPECT_GT(holes.pictures_drawn(), before) << "the red rims are drawn, not the kept pictures";
  ASSERT_TRUE(redrawn->finish());
}

TEST_F(Redraw, GroundIsPaintedFromAPictureKeptAcrossFrames) {
  const int before = program().ground->pictures_drawn();
  EXPECT_GE(before, 1);
  for (int frame = 0; frame < 2; ++frame) {
    app->winGame->queue_draw();
    ASSERT_TRUE(redrawn->finish());
  }
  EXPECT_EQ(program().ground->pictures_drawn(), before);
}

// Full screen and back, or the quiz card shown and hidden again, find the
// picture they had: a window of 4K pixels takes longer to draw it than a
// frame may last.
TEST_F(Redraw, GroundKeepsThePicturesOfTheLastTwoLayouts) {
  settings::Ground& ground = *program().ground;
  Gtk::Window& window = *app->winGame;
  const auto width = [&window] {
    int width = 0;
    int height = 0;
    window.get_size(width, height);
    return width;
  };
  const int smaller = width();
  const int before = ground.pictures_drawn();
  for (int size : {smaller + 120, smaller, smaller + 120, smaller}) {
    window.resize(size, 700);
    ASSERT_TRUE(pump_until([&] { return width() == size; }));
    ASSERT_TRUE(redrawn->finish());
  }
  EXPECT_EQ(ground.pictures_drawn(), before + 1) << "the larger window's";
}

// The board's background and frame are painted with the ground, as the
// stylesheet gives them, and follow a changed stylesheet.
TEST_F(Redraw, TheBoardIsPaintedWithTheGround) {
  settings::Ground& ground = *program().ground;
  const int before = ground.pictures_drawn();
  {
    ExtraStylesheet green(".board { background-image: none; background-color: #00ff00; }");
    ASSERT_TRUE(redrawn->finish());
    EXPECT_EQ(ground.pictures_drawn(), before + 1);
    // Beside the lowest cell of the second column, in the board's corner of
    // its square.
    GtkWidget* cell = at(1, 0).button;
    const auto colour = colour_at(*app->winGame, cell, 0, gtk_widget_get_allocated_height(cell) - 2);
    EXPECT_LT(colour[0], 60);
    EXPECT_GT(colour[1], 200);
    EXPECT_LT(colour[2], 60);
  }
  ASSERT_TRUE(redrawn->finish());
  EXPECT_EQ(ground.pictures_drawn(), before + 2);
}

// The picture holds the stylesheet's ground too: it follows a changed
// stylesheet, and a window that loses and regains the focus keeps it.
TEST_F(Redraw, GroundFollowsAChangedStylesheetButNotTheFocus) {
  settings::Ground& ground = *program().ground;
  const int before = ground.pictures_drawn();
  app->winGame->set_state_flags(Gtk::STATE_FLAG_BACKDROP, false);
  ASSERT_TRUE(redrawn->finish());
  app->winGame->unset_state_flags(Gtk::STATE_FLAG_BACKDROP);
  ASSERT_TRUE(redrawn->finish());
  EXPECT_EQ(ground.pictures_drawn(), before);

  {
    ExtraStylesheet red("window.background { background-color: #ff0000; background-image: none; }");
    ASSERT_TRUE(redrawn->finish());
    EXPECT_EQ(ground.pictures_drawn(), before + 1);
    // The window as the screen shows it: red in the ground's upper left
    // corner, under the light.
    const auto colour = colour_at(*app->winGame, app->winGame->get_child()->gobj(), 2, 2);
    EXPECT_GT(colour[0], 150);
    EXPECT_LT(colour[1], 60);
    EXPECT_LT(colour[2], 60);
  }
  ASSERT_TRUE(redrawn->finish());
  EXPECT_EQ(ground.pictures_drawn(), before + 2);
}

}  // namespace
