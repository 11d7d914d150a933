#include "model/Selector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using scorchwire::clampedSelectorIndex;
using scorchwire::selectorIndex;

TEST(Selector, RoundsHalvesAwayFromZeroAndRefusesWhatIsFarOutside)
{
    EXPECT_EQ(selectorIndex(0.6f, 4), 2);
    EXPECT_EQ(selectorIndex(0.625f, 4), 3);   // 2.5 goes up
    EXPECT_EQ(selectorIndex(0.0625f, 8), 1);  // 0.5 goes up
    EXPECT_EQ(selectorIndex(1.0f, 8), 8);
    EXPECT_EQ(selectorIndex(-0.0625f, 8), -1); // -0.5 goes down, away from zero
    EXPECT_EQ(selectorIndex(std::numeric_limits<float>::quiet_NaN(), 8), -1);
    EXPECT_EQ(selectorIndex(1e7f, 8), -1);
}

// What the editor shows is what the engine plays wherever the engine plays something.
TEST(Selector, TheClampedIndexAgreesInsideTheRangeAndShowsAnEntryOutsideIt)
{
    for (int i = 0; i <= 1000; ++i) {
        const float v = static_cast<float>(i) / 1000.0f;
        EXPECT_EQ(clampedSelectorIndex(v, 8), selectorIndex(v, 8)) << v;
    }
    EXPECT_EQ(clampedSelectorIndex(std::numeric_limits<float>::quiet_NaN(), 8), 0);
    EXPECT_EQ(clampedSelectorIndex(-3.0f, 8), 0);
    EXPECT_EQ(clampedSelectorIndex(2.0f, 8), 8);
    EXPECT_EQ(clampedSelectorIndex(1e9f, 8), 8);
}
