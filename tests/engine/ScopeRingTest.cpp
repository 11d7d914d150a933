#include "engine/ScopeRing.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using scorchwire::ScopeRing;

TEST(ScopeRing, ScalesTheChannelSumToSignedBytes)
{
    const struct {
        float left, right;
        int expected;
    } cases[] = {
        {1.0f, 1.0f, 127},    // full-scale stereo
        {0.9f, 0.9f, 114},    // one channel counted twice, as the mono layout does
        {-1.0f, -1.0f, -127},
        {0.004f, 0.0f, 0},    // truncated toward zero
        {1.1f, 1.1f, -117},   // beyond about +-2.016 the byte wraps around
    };
    for (const auto& c : cases) {
        auto ring = std::make_unique<ScopeRing>();
        ring->push(c.left, c.right);
        std::vector<int8_t> out(ScopeRing::kSize);
        ASSERT_EQ(ring->drain(out.data()), 1);
        EXPECT_EQ(out[0], c.expected) << c.left << " + " << c.right;
    }
}

TEST(ScopeRing, HoldsAtMost16383PendingSamplesThenDrops)
{
    auto ring = std::make_unique<ScopeRing>();
    for (int i = 0; i < 20000; ++i)
        ring->push(0.5f, 0.5f);
    std::vector<int8_t> out(ScopeRing::kSize);
    EXPECT_EQ(ring->drain(out.data()), 16383);
    EXPECT_EQ(ring->drain(out.data()), 0);
    // After reading, the ring accepts samples again and wraps around its end.
    for (int i = 0; i < 100; ++i)
        ring->push(-0.5f, -0.5f);
    ASSERT_EQ(ring->drain(out.data()), 100);
    EXPECT_EQ(out[99], -63);
}

TEST(ScopeRing, NonFiniteSumsDoNotTrap)
{
    auto ring = std::make_unique<ScopeRing>();
    ring->push(1e30f, 1e30f);
    std::vector<int8_t> out(ScopeRing::kSize);
    EXPECT_EQ(ring->drain(out.data()), 1);
}
