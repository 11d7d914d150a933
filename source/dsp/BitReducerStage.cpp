#include "dsp/BitReducerStage.h"

namespace scorchwire {

namespace {
constexpr int kMinHold = 1;
constexpr int kMaxHold = 25;
} // namespace

void BitReducerStage::setParam1(float v)
{
    const float length = 24.0f * v + 1.0f;
    // Values outside 0...1 (or NaN) from a stored state must not give a hold of 0 or less.
    if (!(length >= kMinHold))
        hold = kMinHold;
    else if (length > kMaxHold)
        hold = kMaxHold;
    else
        hold = static_cast<int>(length);
}

void BitReducerStage::process(float* buffer, int n)
{
    Run run(*this);
    for (int i = 0; i < n; ++i)
        buffer[i] = run.step(buffer[i]);
    run.store();
}

} // namespace scorchwire
