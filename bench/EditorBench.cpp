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

#include <unistd.h>

namespace {

// An empty application-data folder of its own, so that the benchmark never reads a user's
// settings; an offscreen editor writes nothing, so the folder is still empty when removed.
class ScratchDataFolder {
public:
    ScratchDataFolder()
    {
        if (mkdtemp(folder))
            setenv("XDG_DATA_HOME", folder, 1);
    }
    ~ScratchDataFolder() { rmdir(folder); }

private:
    char folder[29] = "/tmp/scorchwire-bench-XXXXXX";
};

void BM_EditorFullRedraw(benchmark::State& state)
{
    ScratchDataFolder dataFolder;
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
