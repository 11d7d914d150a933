#pragma once

#include "viewkit/CColor.h"
#include "viewkit/CView.h"

#include <array>
#include <cstdint>

namespace scorchwire {

/** The latest block of output samples as a filled waveform, stretched or squeezed across
    the view's width, drawn at 86 % opacity. An empty block redraws the previous one. */
class Oscilloscope : public gui::CView
{
public:
    static constexpr int32_t kCapacity = 16384;

    explicit Oscilloscope(const gui::CRect& size);

    /** Takes a block of signed 8-bit samples (127 = full scale). At most kCapacity are kept;
        a negative count or missing bytes count as an empty block. */
    void setData(const int8_t* bytes, int32_t count);
    void draw(gui::CDrawContext* context) override;

    void setLineColour(const gui::CColor& colour) { lineColour = colour; }
    const gui::CColor& getLineColour() const { return lineColour; }

private:
    std::array<float, kCapacity> samples{};
    int32_t sampleCount = 1024;
    int32_t lastSampleCount = 0;
    gui::CColor lineColour{12, 255, 4, 255};
};

} // namespace scorchwire
