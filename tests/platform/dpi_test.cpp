/*
 * Checks that the scale factor is the DPI divided by 96, and 1.0 for zero or negative values.
 */
#include <gtest/gtest.h>

#include "platform/dpi.hpp"

TEST(PlatformDpi, ScaleFactorFromAppliedDpi) {
  struct Case {
    long dpi;
    double factor;
  };
  for (const Case& c : {Case{96, 1.0}, Case{120, 1.25}, Case{128, 4.0 / 3.0}, Case{144, 1.5},
                        Case{192, 2.0}, Case{0, 1.0}, Case{-5, 1.0}})
    EXPECT_DOUBLE_EQ(platform::dpi_scale_factor(c.dpi), c.factor) << c.dpi;
}
