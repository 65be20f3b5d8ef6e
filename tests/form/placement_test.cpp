#include "form/placement.hpp"

#include <gtest/gtest.h>

#include <string>

using form::Extent;
using form::Margins;
using form::WindowFrame;

namespace {

// GTK's border around a window with a header bar: under a compositor all of
// it is shadow; without one, a solid frame that it draws.
constexpr Margins SHADOW{26, 26, 23, 29};
constexpr Margins SOLID{4, 4, 4, 4};
constexpr Margins NONE{};

std::string describe(const WindowFrame& frame) {
  return "at " + std::to_string(frame.position.get_x()) + "," +
         std::to_string(frame.position.get_y()) + " covering " +
         std::to_string(frame.outer.width) + "x" + std::to_string(frame.outer.height);
}

TEST(DrawnPart, LeavesOutTheShadowAndKeepsTheSolidFrame) {
  // The position is the corner inside the border, as GTK reports it.
  EXPECT_EQ(form::drawn_part({{240, 29}, {852, 794}, SHADOW, SHADOW}),
            Gdk::Rectangle(240, 29, 800, 742));
  EXPECT_EQ(form::drawn_part({{100, 100}, {410, 356}, SOLID, NONE}),
            Gdk::Rectangle(96, 96, 410, 356));
  // A window that the window manager decorates stands where its frame does.
  EXPECT_EQ(form::drawn_part({{50, 60}, {345, 148}, NONE, NONE}), Gdk::Rectangle(50, 60, 345, 148));
}

TEST(PlaceInside, KeepsItsPlaceOrMovesTheLeastByWhatItDraws) {
  struct Case {
    const char* what;
    Gdk::Rectangle area;
    WindowFrame frame;
    Gdk::Point place;
  };
  const Gdk::Rectangle wide(0, 0, 1280, 800);
  const Gdk::Rectangle small(0, 0, 1024, 768);
  const Gdk::Rectangle under_panel(0, 27, 1280, 773);
  const Case cases[] = {
      {"inside: stays", wide, {{100, 100}, {500, 400}, NONE, NONE}, {100, 100}},
      // A grown Team window whose shadow alone crosses the edges stays where
      // it is (counting the shadow moved it by -48,-21).
      {"grown, only the shadow beyond", wide, {{240, 29}, {1088, 792}, SHADOW, SHADOW}, {240, 29}},
      // Its drawn part right on the edges: still no move.
      {"grown to the edges", wide, {{156, 3}, {1176, 849}, SHADOW, SHADOW}, {156, 3}},
      // Grown over the edges: back just inside them, the shadow beyond
      // (counting the shadow took it to 0,51).
      {"grown over the edges", small, {{120, 90}, {1024, 751}, SHADOW, SHADOW}, {52, 69}},
      {"shadow beyond the top left", wide, {{0, 0}, {852, 794}, SHADOW, SHADOW}, {0, 0}},
      {"drawn part beyond the top left", wide, {{-30, -5}, {852, 794}, SHADOW, SHADOW}, {0, 0}},
      // Without a compositor the frame is drawn: it may not cross the left
      // edge (it stood at x -4) nor the panel.
      {"solid frame at the left edge", under_panel, {{0, 60}, {900, 700}, SOLID, NONE}, {4, 60}},
      {"solid frame under the panel", under_panel, {{300, 20}, {900, 700}, SOLID, NONE}, {300, 31}},
      {"solid frame wider than the area", under_panel, {{400, 60}, {1288, 700}, SOLID, NONE}, {4, 60}},
      {"solid frame over the bottom", under_panel, {{300, 200}, {900, 700}, SOLID, NONE}, {300, 104}},
      // Larger than the area: the drawn top left corner in it.
      {"larger than the area", small, {{300, 200}, {1400, 900}, SHADOW, SHADOW}, {0, 0}},
      // A dialog in the window manager's frame.
      {"framed dialog over the right edge", wide, {{1100, 300}, {345, 148}, NONE, NONE}, {935, 300}},
      {"on a second monitor", Gdk::Rectangle(1280, 0, 1024, 768),
       {{1500, 100}, {552, 452}, SHADOW, SHADOW}, {1500, 100}},
      {"shortcuts window grown to the right", small, {{66, 276}, {1010, 416}, SHADOW, SHADOW},
       {66, 276}},
      {"shortcuts window grown past the edge", small, {{336, 276}, {1010, 416}, SHADOW, SHADOW},
       {66, 276}},
  };
  for (const Case& c : cases) {
    const Gdk::Point place = form::place_inside(c.frame, c.area);
    EXPECT_EQ(place.get_x(), c.place.get_x()) << c.what << ", " << describe(c.frame);
    EXPECT_EQ(place.get_y(), c.place.get_y()) << c.what << ", " << describe(c.frame);
    // Wherever it ends, what it draws lies inside when it can.
    const WindowFrame placed{place, c.frame.outer, c.frame.border, c.frame.shadow};
    const Gdk::Rectangle drawn = form::drawn_part(placed);
    if (drawn.get_width() <= c.area.get_width() && drawn.get_height() <= c.area.get_height()) {
      EXPECT_GE(drawn.get_x(), c.area.get_x()) << c.what;
      EXPECT_GE(drawn.get_y(), c.area.get_y()) << c.what;
      EXPECT_LE(drawn.get_x() + drawn.get_width(), c.area.get_x() + c.area.get_width()) << c.what;
      EXPECT_LE(drawn.get_y() + drawn.get_height(), c.area.get_y() + c.area.get_height()) << c.what;
    }
  }
}

TEST(PlaceCentred, CentresWhatIsDrawn) {
  // The drawn 800x742 in the middle of 1280x800, the shadow around it.
  EXPECT_EQ(form::place_centred({{0, 0}, {852, 794}, SHADOW, SHADOW}, {0, 0, 1280, 800}),
            Gdk::Point(240, 29));
  EXPECT_EQ(form::place_centred({{0, 0}, {808, 708}, SOLID, NONE}, {0, 27, 1280, 773}),
            Gdk::Point(240, 63));
  // Too large to centre: its drawn corner at the area's.
  EXPECT_EQ(form::place_centred({{0, 0}, {1100, 900}, SHADOW, SHADOW}, {0, 0, 1024, 768}),
            Gdk::Point(0, 0));
}

}  // namespace

TEST(RoomBesideUnknownPanels, LeavesRoomForATopBarOrBottomPanelAndASideDock) {
  const Gdk::Rectangle room = form::room_beside_unknown_panels(Gdk::Rectangle(1280, 0, 1280, 800));
  EXPECT_EQ(room.get_width(), 1280 - form::UNKNOWN_PANELS.width);
  EXPECT_EQ(room.get_height(), 800 - form::UNKNOWN_PANELS.height);
  // Centred, so a window the desktop puts below a top bar or above a bottom
  // panel fits either way.
  EXPECT_EQ(room.get_x(), 1280 + form::UNKNOWN_PANELS.width / 2);
  EXPECT_EQ(room.get_y(), form::UNKNOWN_PANELS.height / 2);
  const Gdk::Rectangle tiny = form::room_beside_unknown_panels(Gdk::Rectangle(0, 0, 40, 30));
  EXPECT_EQ(tiny.get_width(), 0);
  EXPECT_EQ(tiny.get_height(), 0);
}
