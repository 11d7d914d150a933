// Drawing speed of the plug-in's own editor window (800 × 494 at 100 %), opened offscreen with
// the bundle's pictures: a full redraw at 100 % and 200 %. ViewLayerBench measures the view layer
// on a synthetic frame; this is the figure a user's host sees.

#include "controller/ZuruveRizController.h"
#include "editor/ScorchwireEditor.h"
#include "viewkit/CBitmap.h"
#include "viewkit/CDrawContext.h"

#include "HostContext.h"

#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cstdlib>
#include <string>

namespace {

// An application-data folder of its own, so that the benchmark never reads a user's settings.
void useScratchDataFolder()
{
    static std::string folder = [] {
        char pattern[] = "/tmp/scorchwire-bench-XXXXXX";
        return std::string(mkdtemp(pattern) ? pattern : "/tmp");
    }();
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
}

void BM_EditorFullRedraw(benchmark::State& state)
{
    useScratchDataFolder();
    scorchwire::gui::setResourceBasePath(SCORCHWIRE_BUNDLE_PATH "/Contents/Resources");
    scorchwire::host::HostContext context("Benchmark Host");
    auto* controller = new Steinberg::Vst::ZuruveRizController;
    controller->initialize(&context);
    auto* editor = new scorchwire::ScorchwireEditor(controller);
    if (editor->openOffscreen() != Steinberg::kResultOk) {
        state.SkipWithError("the editor did not open");
    } else {
        auto* frame = editor->getFrame();
        frame->setZoom(state.range(0) / 100.0);
        auto target = scorchwire::gui::COffscreenContext::create(frame->getViewSize().getSize());
        for (auto _ : state) {
            frame->render(target.get());
            cairo_surface_flush(target->getPlatformBitmap()->getSurface());
        }
    }
    editor->close();
    editor->release();
    controller->terminate();
    controller->release();
}
BENCHMARK(BM_EditorFullRedraw)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
