/*
 * Checks the search for four in a row and the handover of clickability between disks on a bare
 * board, without the program or its window. The fixture fills the global list of disks before each
 * test and empties it afterwards, and the tests then change the records directly. That list must
 * keep the game's order, because cells are found in it by index and lines come back in the same
 * order.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "game/board.hpp"

namespace {

using Cell = std::pair<int, int>;
using game::COLOR_A;
using game::COLOR_B;
using game::disks;

// A board of 42 records in the game's order, with real buttons.
class Board : public ::testing::Test {
 protected:
  // Rows go from the top (y 5) down to y 0 and each from left to right, the order that at()
  // computes with. The list is global, so it is cleared first.
  void SetUp() override {
    disks.clear();
    for (int y = 5; y >= 0; --y)
      for (int x = 0; x < 7; ++x) {
        GtkWidget* button = gtk_button_new();
        // A new button has only a floating reference. No container takes it here, so the fixture
        // claims it and gives it back in TearDown.
        g_object_ref_sink(button);
        disks.emplace_back(button, std::nullopt, false, x, y);
      }
  }
  void TearDown() override {
    for (game::Disk& disk : disks) g_object_unref(disk.button);
    disks.clear();
  }
  // For example, cell 3, 2 is index (5 - 2) * 7 + 3 = 24. The range is not checked: x must be 0 to
  // 6 and y 0 to 5.
  static game::Disk& at(int x, int y) { return disks[(5 - y) * 7 + x]; }
  // Changes the records alone. It neither asks for support below a disk nor touches a button's
  // sensitivity, so tests may place disks in mid-air.
  static void drop(const std::vector<Cell>& cells, const game::Color& color) {
    for (auto [x, y] : cells) {
      at(x, y).dropped = true;
      at(x, y).color = color;
    }
  }
};

std::vector<Cell> cells_of(const std::vector<const game::Disk*>& line) {
  std::vector<Cell> cells;
  for (const game::Disk* disk : line) cells.emplace_back(disk->x, disk->y);
  return cells;
}

TEST_F(Board, LinesAreGatheredInBoardOrder) {
  struct Case {
    Cell cell;
    std::vector<std::vector<Cell>> lines;  // column, row, rising, falling
  };
  // Each line holds the cell itself, so a corner's short diagonal has one entry. Board order lists
  // higher rows first, which is why a rising diagonal starts at its upper right end: 6, 5 down to
  // 1, 0 through cell 3, 2.
  const Case cases[] = {
      {{0, 0},
       {{{0, 5}, {0, 4}, {0, 3}, {0, 2}, {0, 1}, {0, 0}},
        {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}},
        {{5, 5}, {4, 4}, {3, 3}, {2, 2}, {1, 1}, {0, 0}},
        {{0, 0}}}},
      {{0, 5},
       {{{0, 5}, {0, 4}, {0, 3}, {0, 2}, {0, 1}, {0, 0}},
        {{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}},
        {{0, 5}},
        {{0, 5}, {1, 4}, {2, 3}, {3, 2}, {4, 1}, {5, 0}}}},
      {{3, 2},
       {{{3, 5}, {3, 4}, {3, 3}, {3, 2}, {3, 1}, {3, 0}},
        {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}},
        {{6, 5}, {5, 4}, {4, 3}, {3, 2}, {2, 1}, {1, 0}},
        {{0, 5}, {1, 4}, {2, 3}, {3, 2}, {4, 1}, {5, 0}}}},
  };
  for (const Case& c : cases) {
    auto lines = game::lines_through(c.cell.first, c.cell.second);
    ASSERT_EQ(lines.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
      EXPECT_EQ(cells_of(lines[i]), c.lines[i]) << "cell " << c.cell.first << "," << c.cell.second
                                                << " line " << i;
  }
}

TEST_F(Board, FindsFourInEveryKindOfLineFromEachOfItsCells) {
  const std::vector<std::vector<Cell>> wins = {
      {{0, 0}, {1, 0}, {2, 0}, {3, 0}},  // row
      {{3, 2}, {4, 2}, {5, 2}, {6, 2}},  // row at the right edge
      {{2, 1}, {2, 2}, {2, 3}, {2, 4}},  // column
      {{0, 0}, {1, 1}, {2, 2}, {3, 3}},  // rising diagonal
      {{3, 2}, {4, 3}, {5, 4}, {6, 5}},  // rising diagonal, upper end
      {{0, 3}, {1, 2}, {2, 1}, {3, 0}},  // falling diagonal
      {{2, 5}, {3, 4}, {4, 3}, {5, 2}},  // falling diagonal, upper end
  };
  for (const auto& line : wins) {
    // A fresh board for each line, or disks of an earlier one could complete a false win.
    TearDown();
    SetUp();
    drop(line, COLOR_A);
    // The last disk of a four may fall at either end or in the middle, so the search has to
    // succeed from each of the cells.
    for (auto [x, y] : line) {
      EXPECT_TRUE(game::check_connections(COLOR_A, x, y)) << "probe " << x << "," << y;
      EXPECT_FALSE(game::check_connections(COLOR_B, x, y));
    }
  }
}

TEST_F(Board, FiveInARowWins) {
  drop({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, COLOR_B);
  EXPECT_TRUE(game::check_connections(COLOR_B, 4, 0));
}

TEST_F(Board, NearMissesDoNotWin) {
  // Three, a gap, and a fourth.
  drop({{0, 0}, {1, 0}, {2, 0}, {4, 0}}, COLOR_A);
  EXPECT_FALSE(game::check_connections(COLOR_A, 4, 0));
  // Three, one of the other side, and a fourth.
  drop({{3, 0}}, COLOR_B);
  // The disks of the step before are still there: the row now reads A, A, A, B, A.
  EXPECT_FALSE(game::check_connections(COLOR_A, 2, 0));
  // Three on a diagonal and one beside it.
  drop({{0, 1}, {1, 2}, {2, 3}, {4, 4}}, COLOR_A);
  EXPECT_FALSE(game::check_connections(COLOR_A, 2, 3));
}

TEST_F(Board, RemovedDiskBreaksARunDespiteItsColour) {
  drop({{1, 0}, {1, 1}, {1, 2}, {1, 3}}, COLOR_A);
  at(1, 3).dropped = false;  // removed: the colour value stays
  drop({{1, 4}}, COLOR_A);
  // Going by colour alone, the column would hold five in a row; the removed disk leaves a run of
  // three and a single one.
  EXPECT_FALSE(game::check_connections(COLOR_A, 1, 4));
}

TEST_F(Board, CheckVictoryCountsConsecutiveDroppedDisksOnly) {
  drop({{0, 0}, {1, 0}, {2, 0}}, COLOR_A);
  // The line points to the records, so disks dropped later show up in it without gathering it
  // again.
  auto row = game::lines_through(0, 0)[1];
  EXPECT_FALSE(game::check_victory(COLOR_A, row));
  drop({{3, 0}}, COLOR_A);
  EXPECT_TRUE(game::check_victory(COLOR_A, row));
  EXPECT_FALSE(game::check_victory(COLOR_B, row));
  EXPECT_FALSE(game::check_victory(COLOR_A, {}));
}

TEST_F(Board, TopDiskHandoverMovesClickabilityWithinTheColumn) {
  drop({{2, 0}, {2, 1}}, COLOR_A);
  // drop() leaves the buttons alone, so the state before the second disk is set by hand: the lower
  // disk was on top and clickable.
  gtk_widget_set_sensitive(at(2, 0).button, true);
  game::change_disks_sensitivity(at(2, 1), true);
  EXPECT_TRUE(gtk_widget_get_sensitive(at(2, 1).button));
  EXPECT_FALSE(gtk_widget_get_sensitive(at(2, 0).button));

  // The record is cleared before the handover; the disk below then becomes clickable again.
  at(2, 1).dropped = false;
  game::change_disks_sensitivity(at(2, 1), false);
  EXPECT_FALSE(gtk_widget_get_sensitive(at(2, 1).button));
  EXPECT_TRUE(gtk_widget_get_sensitive(at(2, 0).button));
}

TEST_F(Board, TopDiskHandoverOnTheOnlyDiskChangesThatDiskAlone) {
  // New buttons start out sensitive, so they are all switched off to make a stray change visible.
  for (game::Disk& disk : disks) gtk_widget_set_sensitive(disk.button, false);
  drop({{5, 0}}, COLOR_B);
  game::change_disks_sensitivity(at(5, 0), true);
  for (const game::Disk& disk : disks)
    EXPECT_EQ(gtk_widget_get_sensitive(disk.button), &disk == &at(5, 0));
}

TEST_F(Board, ClickedDiskIsFoundThroughThePopover) {
  GtkWidget* other = gtk_button_new();
  g_object_ref_sink(other);
  GtkWidget* popover = gtk_popover_new(at(4, 3).button);
  g_object_ref_sink(popover);
  EXPECT_EQ(game::get_clicked_disk(GTK_POPOVER(popover)), &at(4, 3));
  // Pointed at a button that belongs to no disk, the popover must give null and not some disk.
  gtk_popover_set_relative_to(GTK_POPOVER(popover), other);
  EXPECT_EQ(game::get_clicked_disk(GTK_POPOVER(popover)), nullptr);
  // Destroying unties the popover from its button; the test's own reference keeps the memory valid
  // until the next line.
  gtk_widget_destroy(popover);
  g_object_unref(popover);
  g_object_unref(other);
}

}  // namespace
