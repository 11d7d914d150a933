// Drawing speed of the view layer on an editor-sized frame: 800 × 494 with about 60 views
// (background picture, knobs, labels, menus, boxes, a scope path and two divided meters).
// Targets: a full redraw under 4 ms at 100 % and under 12 ms at 200 %; invalidating one knob
// redraws only that knob's rectangle.

#include "viewkit/vstgui.h"

#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cmath>

using namespace scorchwire::gui;

namespace {
// The size every container and the background picture are built to. At zoom 1 it is 800 × 494
// pixels.
constexpr CRect kFrameRect(0, 0, 800, 494);
constexpr CColor kAccent(190, 150, 30, 255);

// A knob whose face is drawn with anti-aliased ellipses, an arc and a line, so each knob costs
// several fills and strokes per redraw.
class BenchKnob : public CControl
{
public:
    BenchKnob(const CRect& size, float v) : CControl(size) { setValue(v); }
    void draw(CDrawContext* c) override
    {
        // The face is the view rectangle inset by 10 on each side. For the 160 × 160 knob that
        // gives 140 × 140, with a radius of 70.
        CRect r = viewSize;
        r.inset(10, 10);
        const CPoint centre = r.getCenter();
        const double radius = r.getWidth() / 2;
        c->setDrawMode(kAntiAliasing);
        c->setFillColor(CColor(38, 41, 46, 255));
        c->drawEllipse(r, kDrawFilled);
        c->setFrameColor(CColor(80, 80, 80, 255));
        c->setLineWidth(2);
        c->drawEllipse(CRect(r).inset(3, 3), kDrawStroked);
        // The value arc starts at 145 degrees and spans up to 250 more. At the big knob's value of
        // 0.7 it ends at 145 + 175 = 320.
        const float angle = 145 + 250 * getValue();
        // Stroke widths follow the view width. The arc is 0.04 × 160 = 6.4 wide on the big knob
        // and 2.4 wide on a 60-wide knob.
        c->setLineWidth(0.04 * getWidth());
        c->setFrameColor(kAccent);
        c->drawArc(r, 145, angle, kDrawStroked);
        const double a = angle * M_PI / 180;
        c->setLineWidth(0.02 * getWidth());
        // The pointer runs along the end angle, from three quarters of the radius out to one pixel
        // past the rim.
        c->drawLine(centre + CPoint(std::cos(a), std::sin(a)) * (0.75 * radius + 1),
                    centre + CPoint(std::cos(a), std::sin(a)) * (radius + 1));
        c->setFillColor(CColor(38, 41, 46, 40));
        c->drawEllipse(CRect(r).inset(2, 2), kDrawFilled);
        // Clearing the dirty flag after drawing keeps a later dirty pass from drawing this knob
        // again until something invalidates it.
        setDirty(false);
    }
};

class BenchMeter : public CView
{
public:
    using CView::CView;
    void draw(CDrawContext* c) override
    {
        c->setFillColor(kAccent);
        // The filled part is always 430 wide, whatever the meter's width (716 here), so both
        // meters show a fixed level.
        c->drawRect(CRect(viewSize).setWidth(430), kDrawFilled);
        c->setFrameColor(CColor(34, 34, 34, 255));
        c->setLineWidth(1);
        c->drawRect(viewSize, kDrawStroked);
        // Draws one 1-pixel stroked rectangle every 6 pixels, at x = 0, 6 … 714. A 716-wide meter
        // gets 120 of them.
        for (CCoord x = 0; x < getWidth(); x += 6)
            c->drawRect(CRect(viewSize.left + x + 1, viewSize.top, viewSize.left + x + 2, viewSize.bottom), kDrawStroked);
        setDirty(false);
    }
};

class BenchScope : public CView
{
public:
    using CView::CView;
    void draw(CDrawContext* c) override
    {
        c->setDrawMode(kAntiAliasing);
        SharedPointer<CGraphicsPath> path(c->createGraphicsPath(), false);
        const CCoord h = getHeight();
        path->beginSubpath(CPoint(viewSize.left, viewSize.top + h * 0.5));
        // Adds one segment per pixel column: a sine with a period of about 126 columns (2π / 0.05)
        // and an amplitude of 0.45 of the height. The 720-wide scope gets 720 segments.
        for (int col = 0; col < static_cast<int>(getWidth()); ++col)
            path->addLine(CPoint(viewSize.left + col, viewSize.top + h / 2 + std::sin(col * 0.05) * h * 0.45));
        c->setFrameColor(kAccent);
        c->setLineWidth(2);
        c->drawGraphicsPath(path.get(), kPathStroked);
        // Closing the subpath only after the stroke keeps the closing line out of the outline. The
        // fill then covers the area between the wave and the line back to the start at mid-height.
        path->closeSubpath();
        c->setFillColor(CColor(142, 112, 22, 172));
        c->drawGraphicsPath(path.get(), kPathFilled);
        setDirty(false);
    }
};

// A container that paints a dark rounded rectangle, radius 4, as its own background.
class RoundBox : public CViewContainer
{
public:
    explicit RoundBox(const CRect& size) : CViewContainer(size) { setTransparency(true); }
    void drawRect(CDrawContext* c, const CRect& update) override
    {
        c->setDrawMode(kAntiAliasing);
        SharedPointer<CGraphicsPath> path(c->createRoundRectGraphicsPath(viewSize, 4), false);
        c->setFillColor(CColor(25, 25, 25, 255));
        c->drawGraphicsPath(path.get(), kPathFilled);
        // The children are drawn after the rounded shape, so they appear on top of it.
        CViewContainer::drawRect(c, update);
    }
};

// Builds one bitmap with two resolutions. The same bands are painted at scale 1 and scale 2, and
// the scale-2 platform bitmap is added to the scale-1 bitmap.
SharedPointer<CBitmap> makeBackground()
{
    auto paint = [](double scale) {
        auto context = COffscreenContext::create(kFrameRect.getSize(), scale);
        for (int i = 0; i < 20; ++i)
        {
            context->setFillColor(CColor(50 + i, 50 + i, 55 + i, 255));
            // 20 bands of 25 rows cover rows 0 to 500, which spans the full 494-pixel height. Each
            // band is one step lighter in every channel than the band above it.
            context->drawRect(CRect(0, i * 25, 800, i * 25 + 25), kDrawFilled);
        }
        return context;
    };
    auto one = paint(1), two = paint(2);
    auto bitmap = one->getBitmap();
    bitmap->addBitmap(SharedPointer<CPlatformBitmap>(two->getPlatformBitmap()));
    return bitmap;
}

CTextLabel* label(const CRect& r, const char* text, CFontRef font)
{
    auto* l = new CTextLabel(r, text);
    l->setTransparency(true);
    l->setFont(font);
    l->setFontColor(CColor(192, 196, 193, 255));
    return l;
}

/** An editor-like frame; knob receives the knob that the partial-redraw benchmark touches. */
CFrame* makeFrame(CView*& knob)
{
    auto* frame = new CFrame(kFrameRect, nullptr);
    frame->open(nullptr);
    auto* main = new CViewContainer(kFrameRect);
    main->setBackgroundColor(CColor(55, 55, 55, 255));
    main->setBackground(makeBackground().get());
    frame->addView(main);

    auto big = makeOwned<CFontDesc>("Sans", 28, kBoldFace);
    auto title = makeOwned<CFontDesc>("Sans", 18);
    auto small = makeOwned<CFontDesc>("Sans", 10);
    auto* scope = new BenchScope(CRect(40, 415, 760, 480));
    scope->setAlphaValue(0.86f);
    main->addView(scope);
    // Each of the three boxes holds one option menu. The menu's rectangle is moved to the box's
    // own origin, so it fills the box exactly.
    for (CRect r : {CRect(300, 38, 500, 73), CRect(345, 155, 455, 175), CRect(86, 155, 196, 175)})
    {
        auto* box = new RoundBox(r);
        auto* menu = new COptionMenu(CRect(r).originize(), nullptr, 0);
        menu->setTransparency(true);
        for (const char* entry : {"Overdrive", "Clip Inferno", "Hot Valve"})
            menu->addEntry(entry);
        menu->setCurrent(1);
        box->addView(menu);
        main->addView(box);
    }
    main->addView(new BenchMeter(CRect(41, 384, 757, 390)));
    main->addView(new BenchMeter(CRect(41, 392, 757, 398)));
    main->addView(label(CRect(22, 36, 322, 72), "SCORCHWIRE", big.get()));
    const char* names[] = {"DISTORTION", "DRIVE", "PRE-FILTER", "CUTOFF", "RES", "ENV", "PARAMETERS", "PUNCH", "FILTER",
                           "DRY/WET", "LOW", "LO MID", "HI MID", "HI", "A", "B", "C", "D", "E", "F", "G", "H"};
    // Places 22 labels in two rows of 11, 70 pixels apart: label i goes to column i % 11 and row i
    // / 11. For example, i = 12 lands at x 90..160, y 250..286. Only the first three labels use
    // the title font.
    for (int i = 0; i < 22; ++i)
        main->addView(label(CRect(20 + (i % 11) * 70, 120 + (i / 11) * 130, 90 + (i % 11) * 70, 156 + (i / 11) * 130),
                            names[i], i < 3 ? title.get() : small.get()));
    // The big knob is handed back through knob, so the partial-redraw benchmark can invalidate
    // just its 160 × 160 rectangle.
    knob = new BenchKnob(CRect(320, 176, 480, 336), 0.7f);
    main->addView(knob);
    // Adds 14 small knobs in two rows of 7 with values i / 13, running from 0 to 1, so each draws
    // a different arc length.
    for (int i = 0; i < 14; ++i)
        main->addView(new BenchKnob(CRect(20 + (i % 7) * 60, 180 + (i / 7) * 70, 80 + (i % 7) * 60, 240 + (i / 7) * 70),
                                    i / 13.0f));
    auto* panel = new CViewContainer(CRect(550, 260, 770, 340));
    panel->setTransparency(true);
    for (int i = 0; i < 4; ++i)
    {
        // Panel children use coordinates relative to the panel. Each label (y 52..70) overlaps the
        // bottom 6 rows of its knob (y 10..58) and shows one of names[10..13].
        panel->addView(new BenchKnob(CRect(10 + i * 50, 10, 58 + i * 50, 58), 0.3f));
        panel->addView(label(CRect(10 + i * 50, 52, 58 + i * 50, 70), names[10 + i], small.get()));
    }
    main->addView(panel);
    // A hidden container the size of the whole frame, added after main. countViews still counts
    // it.
    auto* settings = new CViewContainer(kFrameRect);
    settings->setVisible(false);
    frame->addView(settings);
    return frame;
}

// Counts a container's direct children, then recurses into every child that is itself a container.
// A box holding one menu adds 1 at its parent's level and 1 for the menu.
size_t countViews(const CViewContainer* container)
{
    size_t count = container->getNbViews();
    for (uint32_t i = 0; i < container->getNbViews(); ++i)
        if (auto* inner = dynamic_cast<const CViewContainer*>(container->getView(i)))
            count += countViews(inner);
    return count;
}

void BM_FullRedraw(benchmark::State& state)
{
    // The benchmark argument 100 or 200 becomes a zoom of 1.0 or 2.0.
    const double zoom = state.range(0) / 100.0;
    CView* knob = nullptr;
    CFrame* frame = makeFrame(knob);
    frame->setZoom(zoom);
    auto context = COffscreenContext::create(frame->getViewSize().getSize());
    for (auto _ : state)
    {
        frame->render(context.get());
        // Flushing the cairo surface makes pending drawing reach the surface inside the timed
        // iteration.
        cairo_surface_flush(context->getPlatformBitmap()->getSurface());
    }
    // The view count is gathered after timing, so the recursion is not part of the measurement.
    state.counters["views"] = static_cast<double>(countViews(frame));
    frame->close();
}
BENCHMARK(BM_FullRedraw)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_RedrawOneKnob(benchmark::State& state)
{
    const double zoom = state.range(0) / 100.0;
    CView* knob = nullptr;
    CFrame* frame = makeFrame(knob);
    frame->setZoom(zoom);
    auto context = COffscreenContext::create(frame->getViewSize().getSize());
    // One full render before timing leaves the frame clean, so each iteration redraws only what
    // invalid() marks.
    frame->render(context.get());
    double drawnPixels = 0;
    for (auto _ : state)
    {
        knob->invalid();
        // The sum is reset on every iteration, so after the loop it holds the area of the last
        // dirty pass only.
        drawnPixels = 0;
        for (const CRect& r : frame->renderDirty(context.get()))
            drawnPixels += r.getWidth() * r.getHeight();
    }
    const double framePixels = frame->getWidth() * frame->getHeight();
    // The expected area is the knob's size times the zoom squared. At argument 200 that is 160 ×
    // 160 × 4 = 102400.
    const double knobPixels = knob->getWidth() * knob->getHeight() * zoom * zoom;
    // The run is skipped with an error unless the summed dirty area equals the knob area exactly.
    if (drawnPixels != knobPixels)
        state.SkipWithError("the redraw covered more than the knob");
    // At zoom 1 the share is 25600 / 395200, about 0.065.
    state.counters["drawn_share_of_frame"] = drawnPixels / framePixels;
    frame->close();
}
BENCHMARK(BM_RedrawOneKnob)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
} // namespace
