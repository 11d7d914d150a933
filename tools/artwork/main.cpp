// scorchwire-artwork: draws the editor's pictures (background and close button at every
// resolution) into a folder, so that the bundle carries no hand-made image files.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The background's size in user units; writePicture multiplies by the scale, so the x2 picture is
// 1600 by 988 pixels.
constexpr double kWidth = 800;
constexpr double kHeight = 494;
constexpr double kQuitSize = 24;

// Traces four quarter arcs clockwise from the top-right corner; cairo joins each arc to the
// previous one with a straight side, and new_sub_path keeps an earlier current point from adding a
// line into the first arc.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// A recessed panel: darker fill, a dark upper rim and a faint light lower rim.
void panel(cairo_t* cr, double x, double y, double w, double h)
{
    roundedRect(cr, x, y, w, h, 8);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(fill, 0, 0.13, 0.13, 0.14, 0.85);
    cairo_pattern_add_color_stop_rgba(fill, 1, 0.17, 0.17, 0.18, 0.85);
    cairo_set_source(cr, fill);
    // Filling with preserve keeps the rounded path, so the dark rim is stroked along the same
    // outline the fill used.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    cairo_stroke(cr);
    // The second outline sits one unit inside with a radius one smaller, so its faint light stroke
    // runs just within the dark one.
    roundedRect(cr, x + 1, y + 1, w - 2, h - 2, 7);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.04);
    cairo_stroke(cr);
}

void drawBackground(cairo_t* cr)
{
    // Dark steel with a glow of embers rising from the bottom edge.
    cairo_pattern_t* base = cairo_pattern_create_linear(0, 0, 0, kHeight);
    cairo_pattern_add_color_stop_rgb(base, 0, 0.25, 0.25, 0.26);
    cairo_pattern_add_color_stop_rgb(base, 0.55, 0.19, 0.19, 0.20);
    cairo_pattern_add_color_stop_rgb(base, 1, 0.13, 0.12, 0.12);
    cairo_set_source(cr, base);
    cairo_paint(cr);
    cairo_pattern_destroy(base);

    // Fine horizontal brushing, fixed so that every build draws the same picture.
    unsigned seed = 12345;
    for (int y = 0; y < int(kHeight); ++y) {
        // A fixed-seed recurrence gives the same row shades on every run; bits 16 to 23 become a
        // shade from 0 to 1, so each row's alpha lies between 0.012 and 0.030.
        seed = seed * 1103515245u + 12345u;
        const double shade = double((seed >> 16) & 0xFF) / 255.0;
        cairo_set_source_rgba(cr, 1, 1, 1, 0.012 + 0.018 * shade);
        // Each strip is half a unit high at a whole-number y, so at scale 1 it covers the top half
        // of a pixel row and at scale 2 exactly one row.
        cairo_rectangle(cr, 0, y, kWidth, 0.5);
        cairo_fill(cr);
    }

    // Both circles sit 120 units below the bottom edge with radii 40 and 520, so only the upper
    // rim of the glow reaches the picture, fading from alpha 0.30 to none.
    cairo_pattern_t* ember = cairo_pattern_create_radial(kWidth / 2, kHeight + 120, 40, kWidth / 2, kHeight + 120, 520);
    cairo_pattern_add_color_stop_rgba(ember, 0, 0.95, 0.35, 0.05, 0.30);
    cairo_pattern_add_color_stop_rgba(ember, 1, 0.95, 0.35, 0.05, 0.0);
    cairo_set_source(cr, ember);
    cairo_paint(cr);
    cairo_pattern_destroy(ember);

    // A faint glow centred at 400, 256, in the middle of the 800-unit width, fading to nothing by
    // radius 130.
    cairo_pattern_t* heat = cairo_pattern_create_radial(400, 256, 30, 400, 256, 130);
    cairo_pattern_add_color_stop_rgba(heat, 0, 1.0, 0.45, 0.1, 0.10);
    cairo_pattern_add_color_stop_rgba(heat, 1, 1.0, 0.45, 0.1, 0.0);
    cairo_set_source(cr, heat);
    cairo_paint(cr);
    cairo_pattern_destroy(heat);

    // Header band and its hot seam.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_rectangle(cr, 0, 0, kWidth, 100);
    cairo_fill(cr);
    cairo_pattern_t* seam = cairo_pattern_create_linear(0, 0, kWidth, 0);
    cairo_pattern_add_color_stop_rgba(seam, 0, 0.9, 0.3, 0.05, 0.0);
    cairo_pattern_add_color_stop_rgba(seam, 0.5, 1.0, 0.55, 0.1, 0.8);
    cairo_pattern_add_color_stop_rgba(seam, 1, 0.9, 0.3, 0.05, 0.0);
    cairo_set_source(cr, seam);
    // The seam lies along the header band's lower edge at y 99, 1.5 units high; its gradient stops
    // leave both ends transparent and the middle brightest.
    cairo_rectangle(cr, 0, 99, kWidth, 1.5);
    cairo_fill(cr);
    cairo_pattern_destroy(seam);

    // Sections: pre-filter, distortion, distortion parameters, meters and scope.
    panel(cr, 50, 118, 185, 200);
    panel(cr, 300, 118, 200, 250);
    panel(cr, 545, 118, 230, 230);
    panel(cr, 32, 376, 736, 108);

    // Screws in the corners.
    for (double x : {14.0, kWidth - 14})
        for (double y : {14.0, kHeight - 14}) {
            cairo_arc(cr, x, y, 4, 0, 2 * M_PI);
            cairo_set_source_rgb(cr, 0.09, 0.09, 0.1);
            cairo_fill_preserve(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            cairo_move_to(cr, x - 2.5, y - 1);
            cairo_line_to(cr, x + 2.5, y + 1);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
            cairo_stroke(cr);
        }
}

void drawQuit(cairo_t* cr, bool pressed)
{
    // The disc's radius is 1.5 under half the size, so its 1.2-wide rim stays inside the 24-unit
    // picture.
    cairo_arc(cr, kQuitSize / 2, kQuitSize / 2, kQuitSize / 2 - 1.5, 0, 2 * M_PI);
    if (pressed)
        cairo_set_source_rgb(cr, 0.75, 0.3, 0.08);
    else
        cairo_set_source_rgb(cr, 0.22, 0.22, 0.23);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.2);
    cairo_set_source_rgb(cr, 0.55, 0.55, 0.56);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
    cairo_move_to(cr, 8, 8);
    cairo_line_to(cr, 16, 16);
    cairo_move_to(cr, 16, 8);
    cairo_line_to(cr, 8, 16);
    cairo_stroke(cr);
}

template <typename Draw>
bool writePicture(const std::string& path, double width, double height, double scale, Draw draw)
{
    // Pixel size is the rounded product, so 24 at scale 1.5 gives 36 by 36; scaling the context
    // before draw lets every drawing function work in 1x units.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(std::lround(width * scale)),
                                                          int(std::lround(height * scale)));
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    draw(cr);
    cairo_destroy(cr);
    // The PNG is written after the context is released; a failing write is reported, and the
    // surface is freed either way.
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!written)
        std::fprintf(stderr, "scorchwire-artwork: cannot write %s\n", path.c_str());
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: scorchwire-artwork FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    // Each call comes before && ok, so a failed picture does not stop the remaining ones from
    // being tried, while the exit status still reports any failure.
    bool ok = writePicture(folder + "/background.png", kWidth, kHeight, 1, drawBackground);
    ok = writePicture(folder + "/backgroundx2.png", kWidth, kHeight, 2, drawBackground) && ok;
    // Three scales times two states make six close-button files, such as quit_1.5x.png and
    // quit_pressed_2x.png.
    const struct { const char* suffix; double scale; } variants[] = {{"", 1}, {"_1.5x", 1.5}, {"_2x", 2}};
    for (const auto& variant : variants) {
        ok = writePicture(folder + "/quit" + variant.suffix + ".png", kQuitSize, kQuitSize, variant.scale,
                          [](cairo_t* cr) { drawQuit(cr, false); }) && ok;
        ok = writePicture(folder + "/quit_pressed" + variant.suffix + ".png", kQuitSize, kQuitSize, variant.scale,
                          [](cairo_t* cr) { drawQuit(cr, true); }) && ok;
    }
    return ok ? 0 : 1;
}
