#pragma once

#include "viewkit/CColor.h"
#include "viewkit/CVSTGUITimer.h"
#include "viewkit/CView.h"

#include <cstdint>

namespace scorchwire {

/** A bar meter of a peak level on a decibel scale (0 dB at the far end, -rangeDb at the
    start). It rises at once and falls by a release factor on every redraw; its own 30 ms
    timer keeps it redrawing, so it falls even when no levels arrive. Thin dark dividers
    cross the whole bar. */
class Vumeter : public gui::CView
{
public:
    static constexpr uint32_t kRedrawPeriodMs = 30;

    explicit Vumeter(const gui::CRect& size);
    ~Vumeter() override;

    /** The latest peak (linear amplitude, 1 = full scale). */
    void setLevel(float value);
    void draw(gui::CDrawContext* context) override;
    gui::CMessageResult notify(gui::CBaseObject* sender, gui::IdStringPtr message) override;

    void setColour(const gui::CColor& newColour) { colour = newColour; }
    const gui::CColor& getColour() const { return colour; }
    /** Pixels between dividers; 0 draws neither dividers nor the outline. */
    void setDividerPitch(int32_t pitch) { dividerPitch = pitch; }
    bool isHorizontal() const { return horizontal; }
    /** The shown level in whole decibels, as of the last draw. */
    int32_t getLevelDb() const { return levelDb; }
    /** The displayed (decaying) linear value, as of the last draw. */
    float getShownLevel() const { return shown; }

private:
    float level = 0;
    int32_t levelDb = -30;
    bool horizontal;
    int32_t rangeDb = 30;
    int32_t dividerPitch = 3;
    float shown = 0;
    float release = 0.7f;
    gui::CColor colour{190, 150, 30, 255};
    gui::SharedPointer<gui::CVSTGUITimer> redrawTimer;
};

} // namespace scorchwire
