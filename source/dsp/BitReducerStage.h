#pragma once

#include <cstdint>

namespace scorchwire {

// "Bit Reducer": a sample-and-hold rate reducer (the bit depth is untouched) with a dry/wet blend.
class BitReducerStage {
public:
    void setParam1(float v); // drive: hold length 1...25 samples
    void setParam2(float v) { mix = v; } // dry/wet
    static constexpr bool kOversampled = false;
    void prepare(double /*hostRate*/) {} // the hold pattern counts samples, not time

    void process(float* buffer, int n);

    // One call of process() taken apart (see DistortionKernel.h).
    class Run {
    public:
        explicit Run(BitReducerStage& stage)
            : owner(stage), phase(static_cast<int>(stage.counter % stage.hold)), held(stage.held)
        {
        }

        float step(float x)
        {
            if (phase == 0)
                held = x;
            const float y = (held - x) * owner.mix + x;
            if (++phase == owner.hold)
                phase = 0;
            ++steps;
            return y;
        }

        void store() const
        {
            owner.held = held;
            owner.counter += steps;
        }

    private:
        BitReducerStage& owner;
        int phase;
        float held;
        std::int64_t steps = 0;
    };

private:
    // Samples processed so far: the hold pattern follows it across calls. 64 bits so that the
    // pattern never breaks on overflow.
    std::int64_t counter = 0;
    int hold = 1;
    float held = 0.0f;
    float mix = 0.5f;
};

} // namespace scorchwire
