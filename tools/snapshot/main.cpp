// scorchwire-snapshot [--zoom FACTOR] [--scene gallery] OUTPUT.png
// Builds a frame offscreen and writes it as a PNG at the chosen zoom.

#include "GalleryFrame.h"

#include "viewkit/FrameSnapshot.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
// Exit status 2 marks bad arguments, kept apart from the status 1 that main uses when writing
// fails.
int usage()
{
    std::fprintf(stderr, "usage: scorchwire-snapshot [--zoom FACTOR] [--scene gallery] OUTPUT.png\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    double zoom = 1;
    std::string scene = "gallery";
    std::string output;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        // The zoom must be the whole argument and lie within 0.25 to 4; the !(…) form also rejects
        // NaN, and a flag with no value following falls through to usage.
        if (arg == "--zoom" && i + 1 < argc)
        {
            char* end = nullptr;
            zoom = std::strtod(argv[++i], &end);
            if (*end || !(zoom >= 0.25 && zoom <= 4))
                return usage();
        }
        else if (arg == "--scene" && i + 1 < argc)
            scene = argv[++i];
        else if (!arg.empty() && arg[0] != '-' && output.empty())
            output = arg;
        else
            return usage();
    }
    if (output.empty() || scene != "gallery")
        return usage();

    scorchwire::gui::CFrame* frame = scorchwire::snapshot::makeGalleryFrame();
    const bool written = scorchwire::gui::writeFramePNG(frame, zoom, output);
    // The frame is closed whether or not the PNG was written.
    frame->close();
    if (!written)
    {
        std::fprintf(stderr, "scorchwire-snapshot: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
