/*
 * Builds a fixed demonstration frame for offscreen snapshots. Two private views draw geometry and
 * a knob, and helpers make labels and offscreen bitmaps. makeGalleryFrame opens the frame without
 * a parent and stacks every view on one page container. Before returning the frame, it ticks a
 * timer by hand to move one knob, pops up the option menu and then hands focus back to the text
 * field with part of its text selected, so that a single render captures the whole state.
 */
#include "GalleryFrame.h"

#include "viewkit/OptionMenuPopup.h"
#include "viewkit/vstgui.h"

#include <cmath>

namespace scorchwire::snapshot {

using namespace gui;

namespace {
// Used for both the frame and its page container, so the page covers the whole frame.
constexpr CRect kFrameRect(0, 0, 800, 494);
// Used for the stroked shapes, the knob arc, the stripe diagonal, the text field frame and the
// colour chooser's starting colour.
constexpr CColor kAccent(190, 150, 30, 255);
constexpr CColor kText(192, 196, 193, 255);

/** Geometry primitives of the drawing context, one of each. */
class ShapesView : public CView
{
public:
    using CView::CView;
    // Each shape is 40 points square, placed in 50-point steps from the view's top-left corner, so
    // the row needs 410 × 40 points; the view at makeGalleryFrame is 420 × 42.
    void draw(CDrawContext* c) override
    {
        const CPoint o = viewSize.getTopLeft();
        // Aliased drawing keeps the square, the outline and the line on whole pixels; from the
        // ellipse on, anti-aliasing is used.
        c->setDrawMode(kAliasing);
        c->setFillColor(CColor(70, 110, 170, 255));
        c->drawRect(CRect(o.x, o.y, o.x + 40, o.y + 40), kDrawFilled);
        c->setFrameColor(kAccent);
        c->setLineWidth(1);
        c->drawRect(CRect(o.x + 50, o.y, o.x + 90, o.y + 40), kDrawStroked);
        c->drawLine(CPoint(o.x + 100, o.y), CPoint(o.x + 140, o.y + 40));
        c->setDrawMode(kAntiAliasing);
        c->setFillColor(CColor(200, 80, 60, 255));
        c->drawEllipse(CRect(o.x + 150, o.y, o.x + 190, o.y + 40), kDrawFilled);
        c->setLineWidth(4);
        // The arc runs from 145 to 395 degrees, a 250-degree sweep that wraps past 360; this is
        // the same range the knob uses (145 + 250 × value).
        c->drawArc(CRect(o.x + 200, o.y + 2, o.x + 236, o.y + 38), 145, 35 + 360, kDrawStroked);
        c->setFillColor(CColor(120, 190, 90, 255));
        c->drawPolygon({CPoint(o.x + 250, o.y + 40), CPoint(o.x + 270, o.y), CPoint(o.x + 290, o.y + 40)}, kDrawFilled);
        // The false argument takes over the reference returned by the create call instead of
        // adding another one.
        SharedPointer<CGraphicsPath> box(c->createRoundRectGraphicsPath(CRect(o.x + 300, o.y, o.x + 350, o.y + 40), 8), false);
        c->setFillColor(CColor(25, 25, 25, 255));
        // The same rounded box is filled dark and then stroked in kAccent, with the width raised
        // to 2.
        c->drawGraphicsPath(box.get(), kPathFilled);
        c->setLineWidth(2);
        c->drawGraphicsPath(box.get(), kPathStroked);
        SharedPointer<CGraphicsPath> wave(c->createGraphicsPath(), false);
        wave->beginSubpath(CPoint(o.x + 360, o.y + 20));
        // Adds 61 points with y = 20 + 16·sin(0.21·x). Over 60 steps this covers 12.6 radians,
        // about two periods, and stays between 4 and 36 inside the 40-point row.
        for (int x = 0; x <= 60; ++x)
            wave->addLine(CPoint(o.x + 360 + x, o.y + 20 + 16 * std::sin(x * 0.21)));
        c->setFrameColor(CColor(12, 255, 4, 255));
        c->drawGraphicsPath(wave.get(), kPathStroked);
        // The wave is stroked while still open, then closed back to its first point and filled
        // with alpha 90. The fill therefore lies between the curve and the straight chord joining
        // its ends.
        wave->closeSubpath();
        c->setFillColor(CColor(9, 191, 3, 90));
        c->drawGraphicsPath(wave.get(), kPathFilled);
        setDirty(false);
    }
};

/** A rotary control drawn with ellipses, an arc and a pointer line. */
class GalleryKnob : public CControl
{
public:
    // The control has no listener and tag 0; the initial value sets where the pointer starts.
    GalleryKnob(const CRect& size, float initial) : CControl(size, nullptr, 0) { setValue(initial); }
    void draw(CDrawContext* c) override
    {
        CRect r = viewSize;
        // A 10-point margin means an 80 × 80 knob gets a 60 × 60 dial with a radius of 30.
        r.inset(10, 10);
        const CPoint centre = r.getCenter();
        const double radius = r.getWidth() / 2;
        c->setDrawMode(kAntiAliasing);
        c->setFillColor(CColor(38, 41, 46, 255));
        c->drawEllipse(r, kDrawFilled);
        c->setFrameColor(CColor(80, 80, 80, 255));
        c->setLineWidth(2);
        c->drawEllipse(CRect(r).inset(3, 3), kDrawStroked);
        // Maps a value from 0 to 1 onto 145 to 395 degrees. For example, 0.5 gives 270, which
        // points straight up because y grows downward, and 0.8 gives 345.
        const float angle = 145 + 250 * getValue();
        // Line widths scale with the view width: an 80-point knob gets a 3.2-point arc and a
        // 1.6-point pointer.
        c->setLineWidth(0.04 * getWidth());
        c->setFrameColor(kAccent);
        c->drawArc(r, 145, angle, kDrawStroked);
        const double radians = angle * M_PI / 180;
        c->setLineWidth(0.02 * getWidth());
        // The pointer runs along the angle from 0.75·r + 1 to r + 1 out from the centre; with r =
        // 30, that is from 23.5 to 31 points.
        c->drawLine(centre + CPoint(std::cos(radians), std::sin(radians)) * (0.75 * radius + 1),
                    centre + CPoint(std::cos(radians), std::sin(radians)) * (radius + 1));
        setDirty(false);
    }
};

// Returns a new transparent label in the gallery's text colour; the caller adds it to a container.
CTextLabel* label(const CRect& r, const std::string& text, CFontRef font, CHoriTxtAlign align = kCenterText)
{
    auto* l = new CTextLabel(r, text);
    l->setTransparency(true);
    l->setFont(font);
    l->setFontColor(kText);
    l->setHoriAlign(align);
    return l;
}

/** A picture drawn offscreen at 1x and 2x, so that zoomed snapshots pick the sharper one. */
SharedPointer<CBitmap> makeStripes()
{
    // Draws twelve alternating 10-point bars over 120 × 40 points at the given scale, plus an
    // accent diagonal from the bottom left to the top right.
    auto draw = [](double scale) {
        auto context = COffscreenContext::create(CPoint(120, 40), scale);
        for (int i = 0; i < 12; ++i)
        {
            context->setFillColor(i % 2 ? CColor(60, 64, 72, 255) : CColor(90, 96, 108, 255));
            context->drawRect(CRect(i * 10, 0, i * 10 + 10, 40), kDrawFilled);
        }
        context->setDrawMode(kAntiAliasing);
        context->setFrameColor(kAccent);
        context->setLineWidth(1);
        context->drawLine(CPoint(0, 39), CPoint(120, 1));
        return context;
    };
    // The 1x context's bitmap is the one returned; the 2x context's platform bitmap is attached to
    // it as a second representation.
    auto one = draw(1), two = draw(2);
    auto bitmap = one->getBitmap();
    bitmap->addBitmap(SharedPointer<CPlatformBitmap>(two->getPlatformBitmap()));
    return bitmap;
}

// A 16 × 16 icon with a downward-pointing triangle whose apex sits at (8, 10).
SharedPointer<CBitmap> makeTriangleIcon()
{
    auto context = COffscreenContext::create(CPoint(16, 16), 1);
    // Clears to transparent so that only the triangle covers the label behind it.
    context->clearRect(CRect(0, 0, 16, 16));
    context->setDrawMode(kAntiAliasing);
    context->setFillColor(CColor(180, 180, 180, 255));
    context->drawPolygon({CPoint(3, 6), CPoint(8, 10), CPoint(13, 6)}, kDrawFilled);
    return context->getBitmap();
}
} // namespace

CFrame* makeGalleryFrame()
{
    auto* frame = new CFrame(kFrameRect, nullptr);
    frame->open(nullptr);
    auto* page = new CViewContainer(kFrameRect);
    page->setBackgroundColor(CColor(55, 55, 55, 255));
    frame->addView(page);

    auto title = makeOwned<CFontDesc>("Sans", 24, kBoldFace);
    auto small = makeOwned<CFontDesc>("Sans", 11);
    auto medium = makeOwned<CFontDesc>("Sans", 14);
    page->addView(label(CRect(20, 10, 400, 46), "View layer gallery", title.get(), kLeftText));
    page->addView(label(CRect(20, 50, 400, 66), "CDrawContext: rects, lines, ellipse, arc, polygon, paths", small.get(), kLeftText));
    page->addView(new ShapesView(CRect(20, 72, 440, 114)));

    // Bitmaps: a picture with a 2x variant and the offscreen triangle icon on a label.
    auto stripes = makeStripes();
    // The view is the same 120 × 40 size as the stripes, so the picture is drawn without scaling.
    auto* picture = new CView(CRect(20, 130, 140, 170));
    picture->setBackground(stripes.get());
    page->addView(picture);
    auto* iconBox = new CTextLabel(CRect(150, 130, 280, 170), "menu icon");
    iconBox->setBackColor(CColor(25, 25, 25, 255));
    iconBox->setFrameColor(CColor(90, 90, 90, 255));
    iconBox->setFontColor(kText);
    iconBox->setFont(small.get());
    iconBox->setHoriAlign(kLeftText);
    iconBox->setTextInset(CPoint(8, 0));
    page->addView(iconBox);
    // Places the 16-point icon at the right end of the box (x 258 to 274 within 150 to 280) and
    // centres it vertically (142 to 158 within 130 to 170).
    auto* icon = new CTextLabel(CRect(258, 142, 274, 158));
    icon->setTransparency(true);
    icon->setBackground(makeTriangleIcon().get());
    page->addView(icon);

    // Text alignment in framed labels.
    const char* names[] = {"left", "centre", "right"};
    // The loop casts i straight to the alignment type, so names must follow the enumeration's
    // order starting at 0.
    for (int i = 0; i < 3; ++i)
    {
        auto* l = new CTextLabel(CRect(20 + i * 140, 186, 150 + i * 140, 210), names[i]);
        l->setBackColor(CColor(30, 32, 36, 255));
        l->setFrameColor(CColor(110, 110, 110, 255));
        l->setFontColor(kWhiteCColor);
        l->setFont(medium.get());
        l->setHoriAlign(static_cast<CHoriTxtAlign>(i));
        l->setTextInset(CPoint(6, 0));
        page->addView(l);
    }

    // Controls: knobs in a container with a rounded background, one faded by alpha.
    auto* knobPanel = new CViewContainer(CRect(20, 226, 440, 336));
    knobPanel->setBackgroundColor(CColor(30, 32, 36, 255));
    page->addView(knobPanel);
    const float values[] = {0, 0.5f, 0.8f, 1};
    for (int i = 0; i < 4; ++i)
    {
        // Knobs are 80 × 80 at x = 10, 110, 210 and 310 in panel coordinates, with their captions
        // directly below from y 84 to 104.
        auto* knob = new GalleryKnob(CRect(10 + i * 100, 5, 90 + i * 100, 85), values[i]);
        // Only the last knob, the one at value 1, is faded.
        if (i == 3)
            knob->setAlphaValue(0.4f);
        knobPanel->addView(knob);
        knobPanel->addView(label(CRect(10 + i * 100, 84, 90 + i * 100, 104), i == 3 ? "alpha 0.4" : "knob", small.get()));
    }
    // Added after the knobs and covering the whole panel, so its not being drawn is visible in the
    // snapshot.
    auto* hidden = new CTextLabel(CRect(0, 0, 420, 110), "hidden view: never drawn");
    hidden->setVisible(false);
    knobPanel->addView(hidden);

    // A timer moves the second knob once when ticked by hand.
    auto* animated = static_cast<CControl*>(knobPanel->getView(2));
    // The 30 given here matches the 30 passed to advanceAll, so the callback runs once and sets
    // 0.65; stopping the timer afterwards keeps it from firing again.
    auto timer = makeOwned<CVSTGUITimer>([animated](CVSTGUITimer*) { animated->setValue(0.65f); }, 30);
    CVSTGUITimer::advanceAll(30);
    timer->stop();

    // Text field in edit, with part of its text selected.
    page->addView(label(CRect(20, 350, 200, 370), "CTextEdit (editing):", small.get(), kLeftText));
    // The field has no listener and tag 0; the later selection from 0 to 7 covers "Crunchy".
    auto* edit = new CTextEdit(CRect(20, 372, 240, 398), nullptr, 0, "Crunchy Lead");
    edit->setBackColor(CColor(20, 20, 20, 255));
    edit->setFrameColor(kAccent);
    edit->setFontColor(kWhiteCColor);
    edit->setFont(medium.get());
    edit->setHoriAlign(kLeftText);
    edit->setTextInset(CPoint(6, 0));
    page->addView(edit);

    // Colour chooser.
    page->addView(label(CRect(470, 50, 780, 66), "CColorChooser", small.get(), kLeftText));
    CColorChooserUISettings settings;
    // The chooser has no listener and starts on kAccent; its size is set after construction.
    auto* chooser = new CColorChooser(nullptr, kAccent, settings);
    chooser->setViewSize(CRect(470, 70, 780, 260));
    page->addView(chooser);

    // Option menu with check marks, a separator and a sub-menu.
    page->addView(label(CRect(470, 280, 780, 296), "COptionMenu (popped up):", small.get(), kLeftText));
    auto* box = new CViewContainer(CRect(470, 300, 600, 322));
    box->setBackgroundColor(CColor(25, 25, 25, 255));
    page->addView(box);
    // The menu has no listener and tag 4.
    auto* menu = new COptionMenu(CRect(470, 300, 600, 322), nullptr, 4, nullptr, nullptr, COptionMenu::kCheckStyle);
    // A fully transparent back colour lets the dark box container underneath show through.
    menu->setBackColor(CColor(255, 255, 255, 0));
    menu->setFontColor(CColor(200, 200, 200, 255));
    for (const char* entry : {"Overdrive", "Clip Inferno", "Hot Valve", "-", "Bit Reducer"})
        menu->addEntry(entry);
    // Index 2, "Hot Valve", is shown disabled; the "-" entry at index 3 is the separator.
    menu->getEntry(2)->setEnabled(false);
    auto* more = new COptionMenu();
    more->addEntry("Rock");
    more->addEntry("Metal");
    more->setStyle(COptionMenu::kCheckStyle);
    more->setCurrent(1);
    // The sub-menu becomes entry 5, after the five plain entries.
    menu->addEntry(more, "Factory");
    menu->setCurrent(1);
    page->addView(menu);

    // The open list takes the focus when it pops up; the snapshot gives it back to the field.
    menu->popup(frame, CPoint(600, 300));
    frame->setFocusView(edit);
    edit->setSelection(0, 7);
    // Hovering over item 5 of column 0, the "Factory" sub-menu entry, opens that sub-menu; this
    // step is skipped when the popup view is not an OptionMenuPopup.
    if (auto* popup = dynamic_cast<OptionMenuPopup*>(menu->getPopupView()))
        frame->platformOnMouseMoved(popup->getItemRect(0, 5).getCenter(), CButtonState());
    return frame;
}

} // namespace scorchwire::snapshot
