// The stylesheet: sizes that follow the display scale, the background picture
// and the file the program ships.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "game/board.hpp"
#include "settings/ground.hpp"
#include "settings/paths.hpp"
#include "settings/style.hpp"
#include "support/fixtures.hpp"

namespace fs = std::filesystem;
using testing_support::read_text;

namespace {

const std::string REFERENCE = "url(\"../pixmaps/background.jpg\")";

std::string shipped_stylesheet() { return read_text(fs::path(settings::UI_DIR) / "dravonel.css"); }

TEST(StyleScale, WorkedFactors) {
  struct Case {
    double factor;
    const char* scaled;
  };
  const Case cases[] = {
      {1.0, "a 200% b 150% c 125%"},
      {0.85, "a 235% b 176% c 147%"},
      {1.0625, "a 188% b 141% c 118%"},
      {1.25, "a 160% b 120% c 100%"},
      // 200 becomes 150 first, and then, with every other 150, 112.
      {4.0 / 3.0, "a 112% b 112% c 100%"},
      {1.5, "a 133% b 100% c 100%"},
      {1.7, "a 118% b 100% c 100%"},
      {2.0, "a 100% b 100% c 100%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    EXPECT_EQ(settings::scale_stylesheet("a 200% b 150% c 125%", c.factor), c.scaled);
  }
}

TEST(StyleScale, FiguresInsideLongerNumbersChangeToo) {
  EXPECT_EQ(settings::scale_stylesheet("2000", 0.85), "2350");
}

TEST(StyleBackground, ReferenceBecomesAbsolutePath) {
#ifdef _WIN32
  GTEST_SKIP() << "the program on Windows names the picture relative to its folder";
#endif
  EXPECT_EQ(settings::locate_background("a { b: " + REFERENCE + "; }", "/opt/dravonel/pixmaps"),
            "a { b: url(\"/opt/dravonel/pixmaps/background.jpg\"); }");
  EXPECT_EQ(settings::locate_background(REFERENCE, "/home/my \"games\"/pixmaps"),
            "url(\"/home/my \\\"games\\\"/pixmaps/background.jpg\")");
}

using StyleSheet = testing_support::TempHome;

// The program rewrites the three figures wherever they stand, so anywhere but
// in a percentage of their own they would corrupt a colour, a length or a
// longer number.
TEST_F(StyleSheet, ScalableFiguresStandOnlyAsPercentages) {
  const std::string text = shipped_stylesheet();
  for (const char* percentage : {"200%", "150%", "125%"})
    EXPECT_NE(text.find(percentage), std::string::npos) << percentage;
  const std::regex figure("(\\d?)(200|150|125)(%?)");
  for (auto match = std::sregex_iterator(text.begin(), text.end(), figure);
       match != std::sregex_iterator(); ++match) {
    const auto line = std::count(text.begin(), text.begin() + match->position(), '\n') + 1;
    EXPECT_TRUE((*match)[1].length() == 0 && (*match)[3].length() == 1)
        << "line " << line << ": " << match->str();
  }
}

TEST_F(StyleSheet, LoadsWithoutParserWarning) {
  auto provider = Gtk::CssProvider::create();
  std::vector<std::string> errors;
  provider->signal_parsing_error().connect(
      [&errors](const Glib::RefPtr<const Gtk::CssSection>& section, const Glib::Error& error) {
        errors.push_back("line " + std::to_string(section->get_start_line() + 1) + ": " +
                         error.what());
      });
  const std::string text = settings::locate_background(shipped_stylesheet(), settings::PIXMAPS_DIR);
  EXPECT_NO_THROW(provider->load_from_data(text));
  EXPECT_EQ(errors, std::vector<std::string>{});
}

using StyleGame = testing_support::GameTest;

// The colours down the left edge of a window's background, as its style
// paints it.
std::set<guint32> left_edge_colours(Gtk::Window& window, int width, int height) {
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_RGB24, width, height);
  window.get_style_context()->render_background(Cairo::Context::create(surface), 0, 0, width,
                                                height);
  surface->flush();
  std::set<guint32> colours;
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = surface->get_data() + y * surface->get_stride();
    colours.insert(*reinterpret_cast<const guint32*>(row));
  }
  return colours;
}

// The running program has installed the stylesheet: the main window's own
// background is painted from it, and its picture, the grainy tile, is found
// and drawn, also alone in a window whose style keeps nothing else of the
// shipped rule; a picture that cannot be loaded leaves one flat colour.
TEST_F(StyleGame, BackgroundResolvesAfterStart) {
  const std::string picture = (fs::path(settings::PIXMAPS_DIR) / "background.jpg").string();
  const std::string located_reference = "url(\"" + picture + "\")";
  const std::string text = settings::locate_background(shipped_stylesheet(), settings::PIXMAPS_DIR);
  EXPECT_EQ(text.find(REFERENCE), std::string::npos);
  EXPECT_NE(text.find(located_reference), std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(picture)) << picture;

  Gtk::Window& main_window = *program().winGame;
  EXPECT_GT(left_edge_colours(main_window, main_window.get_allocated_width(),
                              main_window.get_allocated_height())
                .size(),
            1u);

  Gtk::Window tile_only;
  tile_only.get_style_context()->add_class("tileOnly");
  auto provider = Gtk::CssProvider::create();
  provider->load_from_data("window.tileOnly { background-image: " + located_reference +
                           "; background-size: auto; background-position: top left;"
                           " background-repeat: repeat; }");
  tile_only.get_style_context()->add_provider(provider, GTK_STYLE_PROVIDER_PRIORITY_USER);
  EXPECT_GT(left_edge_colours(tile_only, 64, 256).size(), 1u);
}

// The main window drawn whole, as the screen shows it.
Cairo::RefPtr<Cairo::ImageSurface> draw_window(Gtk::Window& window) {
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_RGB24, window.get_allocated_width(),
                                             window.get_allocated_height());
  gtk_widget_draw(GTK_WIDGET(window.gobj()), Cairo::Context::create(surface)->cobj());
  surface->flush();
  return surface;
}

// The mean of red, green and blue over the square of `half` pixels each
// side of (x, y): a patch evens out the grain of the tile.
double brightness(const Cairo::RefPtr<Cairo::ImageSurface>& surface, int x, int y, int half = 0) {
  double sum = 0;
  int count = 0;
  for (int row = y - half; row <= y + half; ++row) {
    for (int column = x - half; column <= x + half; ++column) {
      const unsigned char* pixel = surface->get_data() + row * surface->get_stride() + column * 4;
      sum += pixel[0] + pixel[1] + pixel[2];
      count += 3;
    }
  }
  return sum / count;
}

// The program paints the ground's light and the holes of the board under
// the widgets, where the stylesheet lays only a tile and the cells' rims.
// The light is darkest at the bottom corners; an empty cell is a light hole
// whose upper edge lies in shade.
TEST_F(StyleGame, GroundAndHolesArePaintedUnderTheContent) {
  Gtk::Window& window = *program().winGame;
  const auto picture = draw_window(window);

  int box_x = 0, box_y = 0;
  program().boxGame->translate_coordinates(window, 0, 0, box_x, box_y);
  const int box_height = program().boxGame->get_allocated_height();
  const double upper_left = brightness(picture, box_x + 8, box_y + box_height / 10, 5);
  const double lower_left = brightness(picture, box_x + 8, box_y + box_height - 10, 5);
  EXPECT_GT(upper_left - lower_left, 5) << upper_left << " " << lower_left;

  Gtk::Widget& cell = *Glib::wrap(game::disks.front().button);
  int cell_x = 0, cell_y = 0;
  cell.translate_coordinates(window, 0, 0, cell_x, cell_y);
  const int centre_x = cell_x + cell.get_allocated_width() / 2;
  const double middle = brightness(picture, centre_x, cell_y + cell.get_allocated_height() / 2, 2);
  const double upper_edge = brightness(picture, centre_x, cell_y + 6);
  EXPECT_GT(middle, 220);
  EXPECT_GT(middle - upper_edge, 25) << middle << " " << upper_edge;
}


// The board's shadow falls on the ground below it, darkest near its edge,
// where the ground alone darkens downwards. The toolkit draws no shadow of
// its own but redraws the ground as far as the shadow reaches.
TEST_F(StyleGame, TheBoardCastsItsShadowOnTheGround) {
  Gtk::Window& window = *program().winGame;
  Gtk::Widget& board = *program().gridGameGrid;
  const auto picture = draw_window(window);
  int board_x = 0, board_y = 0;
  board.translate_coordinates(window, 0, 0, board_x, board_y);
  const int centre_x = board_x + board.get_allocated_width() / 2;
  const int bottom = board_y + board.get_allocated_height();
  const double near = brightness(picture, centre_x, bottom + 4, 2);
  const double far = brightness(picture, centre_x, bottom + 15, 2);
  EXPECT_LT(near, far - 2) << near << " " << far;

  GtkAllocation clip;
  gtk_widget_get_clip(GTK_WIDGET(board.gobj()), &clip);
  EXPECT_GE(clip.y + clip.height, board.get_allocation().get_y() + board.get_allocated_height() + 40)
      << "the ground under the whole shadow is redrawn when the board moves";
}

// The darkness of a shadow mask at (x, y), from 0 to 1.
double shade(const Cairo::RefPtr<Cairo::ImageSurface>& mask, int x, int y) {
  return mask->get_data()[y * mask->get_stride() + x] / 255.0;
}

// A box of 400 by 300 window pixels, drawn at a quarter of the size: its
// shadow falls 12 pixels low and fades out over the blur's reach, also where
// the box stands at the window's edge.
TEST(GroundShadow, FallsUnderTheBoxAndFadesOut) {
  const settings::ShadowBox box{100, 100, 400, 300, 28};
  const auto mask = settings::shadow_mask(150, 125, 0.25, {box});
  const int centre_x = (100 + 200) / 4;
  EXPECT_NEAR(shade(mask, centre_x, (100 + 150) / 4), 1.0, 0.01) << "under the middle of the box";
  // 16 pixels (a deviation of the blur) outside the box's edge.
  const double above = shade(mask, centre_x, (100 - 16) / 4);
  const double below = shade(mask, centre_x, (400 + 16) / 4);
  const double beside = shade(mask, (500 + 16) / 4, (100 + 150) / 4);
  EXPECT_GT(below, beside + 0.1) << "the shadow falls low";
  EXPECT_GT(beside, above + 0.05);
  EXPECT_GT(beside, 0.05);
  EXPECT_LT(beside, 0.35);
  EXPECT_EQ(shade(mask, centre_x, 2), 0.0) << "none 80 pixels past the blur";
  EXPECT_EQ(shade(mask, 2, 2), 0.0);

  // The same box cut by the window's right edge is as dark along it.
  const auto cut = settings::shadow_mask(125, 125, 0.25, {box});
  EXPECT_NEAR(shade(cut, 124, (100 + 150) / 4), shade(mask, 124, (100 + 150) / 4), 0.01);
}

}  // namespace
