#include "dsp/OverdriveStage.h"

#include "dsp/KernelRates.h"

namespace scorchwire {

namespace {
constexpr double kSmoothingMs = 4.0;
} // namespace

OverdriveStage::OverdriveStage()
{
    // Set up once at the design rate; a rate change does not re-initialise them.
    driveSmoother.init(kSmoothingMs, kDesignRate);
    mixSmoother.init(kSmoothingMs, kDesignRate);
}

void OverdriveStage::process(float* buffer, int n)
{
    Run run(*this);
    for (int i = 0; i < n; ++i)
        buffer[i] = run.step(buffer[i]);
    run.store();
}

} // namespace scorchwire
