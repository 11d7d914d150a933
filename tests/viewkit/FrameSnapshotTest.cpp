/*
 * Tests writeFramePNG against a two-colour frame. Each snapshot must come out at the frame's size
 * times the zoom, with blue on the left and red on the right, and the frame's own zoom must stay
 * at 1. The function must also refuse a null frame, a zero zoom, and a path in a folder that does
 * not exist.
 */
#include "RenderSupport.h"

#include "viewkit/FrameSnapshot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace scorchwire::gui;
using namespace scorchwire::gui::test;

namespace {

// A 100 x 60 frame: blue on the left half, red on the right.
struct FrameSnapshotTest : ::testing::Test
{
    void SetUp() override
    {
        // mkdtemp rewrites the XXXXXX in place, so the buffer must be writable; each test gets its
        // own folder, which TearDown removes.
        char folder[] = "/tmp/scorchwire-snapshot-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        this->folder = folder;
        frame = makeFrame(100, 60);
        frame->addView(new ProbeView(CRect(0, 0, 50, 60), kBlueCColor));
        frame->addView(new ProbeView(CRect(50, 0, 100, 60), kRedCColor));
    }
    void TearDown() override
    {
        frame->close();
        std::filesystem::remove_all(folder);
    }

    std::string folder;
    CFrame* frame = nullptr;
};

struct Png
{
    explicit Png(const std::string& path) : surface(cairo_image_surface_create_from_png(path.c_str())) {}
    ~Png() { cairo_surface_destroy(surface); }
    bool readable() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface); }
    int height() const { return cairo_image_surface_get_height(surface); }
    uint32_t argb(int x, int y) const
    {
        // Rows are stride bytes apart, and the stride may exceed width times 4, so each row start
        // is found from the stride.
        const auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        return reinterpret_cast<const uint32_t*>(row)[x];
    }
    cairo_surface_t* surface;
};

TEST_F(FrameSnapshotTest, WritesTheZoomedFrameAndKeepsTheFramesZoom)
{
    const struct { double zoom; int width, height; } cases[] = {{2, 200, 120}, {1, 100, 60}, {1.5, 150, 90}};
    for (const auto& c : cases) {
        const std::string path = folder + "/frame.png";
        ASSERT_TRUE(writeFramePNG(frame, c.zoom, path)) << c.zoom;
        const Png png(path);
        ASSERT_TRUE(png.readable()) << c.zoom;
        EXPECT_EQ(png.width(), c.width) << c.zoom;
        EXPECT_EQ(png.height(), c.height) << c.zoom;
        // Samples a quarter and three quarters of the way across, at mid-height. For zoom 1.5 that
        // is (37, 45) blue and (112, 45) red. 0xFF0000FF is opaque blue in cairo's ARGB word.
        EXPECT_EQ(png.argb(c.width / 4, c.height / 2), 0xFF0000FFu) << c.zoom;
        EXPECT_EQ(png.argb(3 * c.width / 4, c.height / 2), 0xFFFF0000u) << c.zoom;
        EXPECT_EQ(frame->getZoom(), 1.0) << c.zoom;
    }
}

TEST_F(FrameSnapshotTest, RefusesWithoutFrameZoomOrWritableFile)
{
    EXPECT_FALSE(writeFramePNG(nullptr, 1, folder + "/none.png"));
    EXPECT_FALSE(writeFramePNG(frame, 0, folder + "/flat.png"));
    EXPECT_FALSE(writeFramePNG(frame, 1, folder + "/missing/folder.png"));
    EXPECT_EQ(access((folder + "/flat.png").c_str(), F_OK), -1);
    EXPECT_EQ(frame->getZoom(), 1.0);
}

} // namespace
