/*
 * Checks CRect's half-open containment and its inset, offset, bound and unite operations. Also
 * checks CColor's hex text parsing and formatting and its HSV conversions in both directions.
 */
#include "viewkit/CColor.h"
#include "viewkit/CRect.h"

#include <gtest/gtest.h>

using namespace scorchwire::gui;

TEST(CRectTest, PointInsideIncludesLeftTopAndExcludesRightBottom)
{
    // The rectangle covers x in [300, 320) and y in [38, 73).
    const CRect r(300, 38, 320, 73);
    struct Case { CPoint p; bool inside; };
    for (const Case& c : {Case{{300, 38}, true}, Case{{319.9, 72.9}, true}, Case{{320, 50}, false},
                          Case{{310, 73}, false}, Case{{299.9, 50}, false}, Case{{310, 37.9}, false}})
        EXPECT_EQ(r.pointInside(c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST(CRectTest, InsetOffsetBoundAndUnite)
{
    CRect r(10, 20, 110, 70);
    // Inset moves each side inward: (10 + 10, 20 + 5, 110 − 10, 70 − 5).
    r.inset(10, 5);
    EXPECT_EQ(r, CRect(20, 25, 100, 65));
    r.offset(-20, 5);
    EXPECT_EQ(r, CRect(0, 30, 80, 70));
    CRect clipped = r;
    clipped.bound(CRect(50, 0, 200, 40));
    EXPECT_EQ(clipped, CRect(50, 30, 80, 40));
    CRect disjoint = r;
    // Bounding by a disjoint rectangle yields an empty one.
    EXPECT_TRUE(disjoint.bound(CRect(500, 500, 600, 600)).isEmpty());
    r.unite(CRect(100, 0, 120, 10));
    EXPECT_EQ(r, CRect(0, 0, 120, 70));
    // Uniting with an empty rectangle leaves the first unchanged.
    EXPECT_EQ(CRect(0, 0, 10, 10).unite(CRect()), CRect(0, 0, 10, 10));
}

TEST(CColorTest, HexRoundTripAndRejectsMalformedText)
{
    CColor c;
    ASSERT_TRUE(parseHexColor("#be961eff", c));
    EXPECT_EQ(c, CColor(190, 150, 30, 255));
    EXPECT_EQ(colorToHexString(CColor(0, 128, 255, 255)), "#0080ffff");
    // Six digits are accepted with alpha defaulting to 255, in either letter case.
    ASSERT_TRUE(parseHexColor("#0080FF", c));
    EXPECT_EQ(c, CColor(0, 128, 255, 255));
    for (const char* bad : {"", "#", "be961eff", "#be961ef", "#zz961eff", "#be961eff00"})
        EXPECT_FALSE(parseHexColor(bad, c)) << bad;
    // Each failed parse left c as the last successful result.
    EXPECT_EQ(c, CColor(0, 128, 255, 255));
}

TEST(CColorTest, HsvConversionsMatchKnownColours)
{
    struct Case { double h, s, v; CColor rgb; };
    for (const Case& k : {Case{0, 1, 1, {255, 0, 0}}, Case{120, 1, 1, {0, 255, 0}}, Case{240, 1, 1, {0, 0, 255}},
                          Case{60, 1, 1, {255, 255, 0}}, Case{0, 0, 0.5, {128, 128, 128}}, Case{360, 1, 1, {255, 0, 0}}})
    {
        CColor c(0, 0, 0, 77);
        // Only red, green and blue are set, so the alpha of 77 survives. A hue of 360 wraps to
        // red.
        c.fromHSV(k.h, k.s, k.v);
        EXPECT_EQ(c, CColor(k.rgb.red, k.rgb.green, k.rgb.blue, 77)) << k.h;
    }
    double h, s, v;
    // With max 190 and min 30: v = 190/255, s = 160/190, and h = 60 × (150 − 30) / 160 = 45.
    CColor(190, 150, 30).toHSV(h, s, v);
    EXPECT_NEAR(h, 45, 0.01);
    EXPECT_NEAR(s, 160.0 / 190.0, 1e-9);
    EXPECT_NEAR(v, 190.0 / 255.0, 1e-9);
}
