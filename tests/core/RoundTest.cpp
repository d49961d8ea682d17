// Round takes halves to the even neighbour, on both sides of zero, and whatever the floating
// point rounding mode says; everything else goes to the nearest integer.

#include <gtest/gtest.h>

#include <cfenv>

#include "core/Types.h"

namespace ui {
namespace {

struct RoundCase {
  double value;
  int expected;
};

class RoundTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundTest, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(Round(GetParam().value), GetParam().expected);
}

// A program that changed the rounding mode does not change how Round rounds.
TEST_P(RoundTest, TheRoundingModeDoesNotMatter) {
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    ASSERT_EQ(std::fesetround(mode), 0);
    EXPECT_EQ(Round(GetParam().value), GetParam().expected) << "rounding mode " << mode;
  }
  std::fesetround(FE_TONEAREST);
}

INSTANTIATE_TEST_SUITE_P(Values, RoundTest,
                         ::testing::Values(RoundCase{0.5, 0}, RoundCase{1.5, 2},
                                           RoundCase{2.5, 2}, RoundCase{3.5, 4},
                                           RoundCase{4.5, 4}, RoundCase{5.5, 6},
                                           RoundCase{-0.5, 0}, RoundCase{-1.5, -2},
                                           RoundCase{-2.5, -2}, RoundCase{0.49999, 0},
                                           RoundCase{0.50001, 1}, RoundCase{2.51, 3},
                                           RoundCase{-2.51, -3}, RoundCase{7.0, 7},
                                           RoundCase{-7.0, -7}, RoundCase{0.0, 0}));

}  // namespace
}  // namespace ui
