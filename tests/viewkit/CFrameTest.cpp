/*
 * Exercises a frame holding a small view tree: how children draw, how hit testing works, how
 * mouse, wheel and drag events are routed, zoom, dirty-rectangle redraw, alpha, and modal
 * sessions. Each test starts from the scene FrameFixture builds. It feeds platform-level events
 * into the frame. It then checks the counters and the last point recorded on each ProbeView, or
 * pixels read back through renderFrame. RecordingObserver registers with the frame to log enter
 * and exit order and to claim right-button presses before any view sees them.
 */
#include "RenderSupport.h"

#include <gtest/gtest.h>

using namespace scorchwire::gui;
using namespace scorchwire::gui::test;

namespace {
/** A frame with a container at (100, 50) holding two probes, and a probe at the top left. */
struct FrameFixture : ::testing::Test
{
    // Child rectangles are relative to their container. With the panel at (100, 50), a lands at
    // (110, 60)..(160, 110) and b at (200, 60)..(250, 110) in frame coordinates. The final render
    // leaves the dirty list empty, which the invalidation test checks before invalidating
    // anything.
    void SetUp() override
    {
        frame = makeFrame(400, 300);
        corner = new ProbeView(CRect(0, 0, 40, 40), kBlueCColor);
        frame->addView(corner);
        panel = new CViewContainer(CRect(100, 50, 300, 250));
        panel->setBackgroundColor(CColor(55, 55, 55, 255));
        frame->addView(panel);
        a = new ProbeView(CRect(10, 10, 60, 60));
        b = new ProbeView(CRect(100, 10, 150, 60), kGreenCColor);
        panel->addView(a);
        panel->addView(b);
        render();
    }
    // Nothing here deletes the views built in SetUp; closing the frame is the only teardown step.
    void TearDown() override { frame->close(); }
    Image render() { return renderFrame(frame); }
    void resetCounts()
    {
        // Zeroes the counters so that draws and events from SetUp's render do not count toward
        // later expectations. The comma operator lets the log be cleared in the same loop
        // statement.
        for (ProbeView* p : {corner, a, b})
            p->draws = p->downs = p->moves = p->ups = p->enters = p->exits = 0, p->log.clear();
    }

    CFrame* frame = nullptr;
    CViewContainer* panel = nullptr;
    ProbeView *corner = nullptr, *a = nullptr, *b = nullptr;
};

// Logs entered and exited views in order and keeps the last press point. It claims a press only
// for the right button.
class RecordingObserver : public IMouseObserver
{
public:
    void onMouseEntered(CView* view, CFrame*) override { entered.push_back(view); }
    void onMouseExited(CView* view, CFrame*) override { exited.push_back(view); }
    CMouseEventResult onMouseDown(CFrame*, const CPoint& where, const CButtonState& buttons) override
    {
        lastDown = where;
        // The observer test sends kRButton | kShift and expects the press kept from the view, so
        // this comparison must not see the modifier bit.
        return buttons.getButtonState() == kRButton ? kMouseEventHandled : kMouseEventNotHandled;
    }
    std::vector<CView*> entered, exited;
    CPoint lastDown;
};
} // namespace

// Rectangles include their left and top edges but exclude the right and bottom. So (159, 109) is
// a's last pixel, and (160, 60) already shows the panel's grey. (50, 50) lies outside every view
// and shows the black background.
TEST_F(FrameFixture, ChildrenDrawRelativeToTheirContainer)
{
    const Image image = render();
    EXPECT_EQ(image.pixel(110, 60), kRedCColor);
    EXPECT_EQ(image.pixel(159, 109), kRedCColor);
    EXPECT_EQ(image.pixel(160, 60), CColor(55, 55, 55, 255));
    EXPECT_EQ(image.pixel(200, 60), kGreenCColor);
    EXPECT_EQ(image.pixel(39, 39), kBlueCColor);
    EXPECT_EQ(image.pixel(50, 50), kBlackCColor);
}

// Without the deep flag only the frame's direct child is returned. With it the search descends to
// the innermost view. x = 300 is the panel's excluded right edge, so nothing is found there.
TEST_F(FrameFixture, HitTestingFindsTheTopmostVisibleView)
{
    EXPECT_EQ(frame->getViewAt(CPoint(120, 70)), panel);
    EXPECT_EQ(frame->getViewAt(CPoint(120, 70), true), a);
    EXPECT_EQ(frame->getViewAt(CPoint(160, 70), true), panel);
    EXPECT_EQ(frame->getViewAt(CPoint(210, 70), true), b);
    EXPECT_EQ(frame->getViewAt(CPoint(300, 70), true), nullptr);

    // A view added later sits above earlier siblings, so cover wins over a until it is hidden.
    auto* cover = new ProbeView(CRect(0, 0, 200, 200));
    panel->addView(cover);
    EXPECT_EQ(frame->getViewAt(CPoint(120, 70), true), cover);
    cover->setVisible(false);
    EXPECT_EQ(frame->getViewAt(CPoint(120, 70), true), a);
    CPoint p(120, 70);
    // onMouseDown takes a non-const point reference, hence the local variable.
    frame->onMouseDown(p, kLButton);
    EXPECT_EQ(cover->downs, 0);
    EXPECT_EQ(a->downs, 1);
    // The point reaches a in its own coordinates: (120, 70) minus the panel origin (100, 50) minus
    // a's offset (10, 10) gives (20, 20).
    EXPECT_EQ(a->lastPoint, CPoint(20, 20));
}

// The view pressed keeps receiving moves and the release, even over b or outside the panel, until
// the button goes up.
TEST_F(FrameFixture, PressCapturesMovesAndReleaseUntilTheButtonIsUp)
{
    frame->platformOnMouseDown(CPoint(120, 70), kLButton);
    frame->platformOnMouseMoved(CPoint(210, 70), kLButton);
    frame->platformOnMouseMoved(CPoint(390, 290), kLButton);
    EXPECT_EQ(a->moves, 2);
    // The expected point equals (390, 290) less the panel origin (100, 50).
    EXPECT_EQ(a->lastPoint, CPoint(290, 240));
    EXPECT_EQ(b->moves, 0);
    frame->platformOnMouseUp(CPoint(210, 70), kLButton);
    EXPECT_EQ(a->ups, 1);
    EXPECT_EQ(b->ups, 0);
    // Once released, a buttonless move over b goes to b, not a.
    frame->platformOnMouseMoved(CPoint(215, 70), 0);
    EXPECT_EQ(b->moves, 1);
    EXPECT_EQ(a->moves, 2);
}

// Entering goes outer to inner: the panel, then a. Exiting goes inner to outer, so the panel is
// the last view left when the mouse jumps to the corner.
TEST_F(FrameFixture, EnterAndExitFollowTheMouseThroughTheHierarchy)
{
    RecordingObserver observer;
    frame->registerMouseObserver(&observer);
    frame->platformOnMouseMoved(CPoint(120, 70), 0);
    EXPECT_EQ(a->enters, 1);
    ASSERT_EQ(observer.entered.size(), 2u);
    EXPECT_EQ(observer.entered[0], panel);
    EXPECT_EQ(observer.entered[1], a);
    frame->platformOnMouseMoved(CPoint(125, 75), 0);
    EXPECT_EQ(a->enters, 1);
    frame->platformOnMouseMoved(CPoint(210, 70), 0);
    EXPECT_EQ(a->exits, 1);
    EXPECT_EQ(b->enters, 1);
    frame->platformOnMouseMoved(CPoint(10, 10), 0);
    EXPECT_EQ(b->exits, 1);
    EXPECT_EQ(corner->enters, 1);
    EXPECT_EQ(observer.exited.back(), panel);
    frame->platformOnMouseExited();
    EXPECT_EQ(corner->exits, 1);
    EXPECT_TRUE(frame->getMouseViews().empty());
    frame->unregisterMouseObserver(&observer);
}

// The observer sees every press first. A left press it declines still reaches a. The right press
// it claims never does.
TEST_F(FrameFixture, MouseObserverSeesPressesFirstAndMayKeepThem)
{
    RecordingObserver observer;
    frame->registerMouseObserver(&observer);
    frame->platformOnMouseDown(CPoint(120, 70), kLButton | kShift);
    EXPECT_EQ(observer.lastDown, CPoint(120, 70));
    EXPECT_EQ(a->downs, 1);
    // Releases the first press so the next press is not captured by a.
    frame->platformOnMouseUp(CPoint(120, 70), 0);
    frame->platformOnMouseDown(CPoint(120, 70), kRButton | kShift);
    EXPECT_EQ(a->downs, 1);
    frame->unregisterMouseObserver(&observer);
}

// Zoom multiplies the frame size (400 × 300 becomes 600 × 450) and divides incoming mouse points
// back. Pixel probes sit one pixel inside the scaled edges.
TEST_F(FrameFixture, ZoomScalesDrawingAndMousePoints)
{
    frame->setZoom(1.5);
    EXPECT_EQ(frame->getViewSize(), CRect(0, 0, 600, 450));
    const Image image = render();
    EXPECT_EQ(image.width(), 600);
    EXPECT_EQ(image.pixel(166, 91), kRedCColor);  // a's left top (110, 60) × 1.5 = (165, 90)
    EXPECT_EQ(image.pixel(238, 163), kRedCColor); // a's right bottom (160, 110) × 1.5 = (240, 165)
    // Just past a's scaled right edge at 240, inside the panel.
    EXPECT_EQ(image.pixel(242, 100), CColor(55, 55, 55, 255));

    struct Case { CPoint unzoomed; ProbeView* view; };
    for (const Case& c : {Case{{110, 60}, a}, Case{{159, 109}, a}, Case{{200, 60}, b}, Case{{39, 39}, corner}})
    {
        const int before = c.view->downs;
        // For example, (159, 109) × 1.5 = (238.5, 163.5), which unzooms to a point still inside a.
        frame->platformOnMouseDown(c.unzoomed * 1.5, kLButton);
        frame->platformOnMouseUp(c.unzoomed * 1.5, kLButton);
        EXPECT_EQ(c.view->downs, before + 1) << c.unzoomed.x << "," << c.unzoomed.y;
    }
    // (160, 109) unzooms onto a's excluded right edge. a's count stays at the 2 presses from the
    // loop.
    frame->platformOnMouseDown(CPoint(160, 109) * 1.5, kLButton);
    EXPECT_EQ(a->downs, 2);
}

// Below 100 % the whole page shows, scaled down, not only its top left part.
TEST_F(FrameFixture, ZoomBelowOneDrawsTheWholePage)
{
    // b's (200, 60)..(250, 110) halves to (100, 30)..(125, 55). The panel's right and bottom
    // edges, 300 and 250, halve to 150 and 125.
    frame->setZoom(0.5);
    const Image image = render();
    EXPECT_EQ(image.width(), 200);
    EXPECT_EQ(image.pixel(112, 42), kGreenCColor);             // b at (200, 60) .. (250, 110) halved
    EXPECT_EQ(image.pixel(145, 120), CColor(55, 55, 55, 255)); // the panel's far corner (290, 240)
}

// Invalidation records the view's frame-coordinate rectangle. renderDirty draws only the views it
// touches, returns the rectangles drawn and empties the dirty list.
TEST_F(FrameFixture, InvalidatingOneViewRedrawsOnlyItsRegion)
{
    resetCounts();
    EXPECT_TRUE(frame->getDirtyRects().empty());
    a->invalid();
    ASSERT_EQ(frame->getDirtyRects().size(), 1u);
    EXPECT_EQ(frame->getDirtyRects()[0], CRect(110, 60, 160, 110));

    auto image = COffscreenContext::create(CPoint(400, 300));
    const auto drawn = frame->renderDirty(image.get());
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0], CRect(110, 60, 160, 110));
    EXPECT_EQ(a->draws, 1);
    EXPECT_EQ(b->draws, 0);
    EXPECT_EQ(corner->draws, 0);
    EXPECT_TRUE(frame->getDirtyRects().empty());

    // Rendering after the zoom change flushes its invalidation before counters are reset. b's
    // (200, 60, 250, 110) doubles to the device rectangle (400, 120, 500, 220), and the 800 × 600
    // context matches the zoomed size.
    frame->setZoom(2);
    render();
    resetCounts();
    b->invalid();
    EXPECT_EQ(frame->getDirtyDeviceRects()[0], CRect(400, 120, 500, 220));
    image = COffscreenContext::create(CPoint(800, 600));
    frame->renderDirty(image.get());
    EXPECT_EQ(b->draws, 1);
    EXPECT_EQ(a->draws, 0);
}

// The dirty rectangle is b's old frame rectangle, so the panel's grey is repainted there.
TEST_F(FrameFixture, HidingAViewInvalidatesWhereItWas)
{
    b->setVisible(false);
    ASSERT_EQ(frame->getDirtyRects().size(), 1u);
    EXPECT_EQ(frame->getDirtyRects()[0], CRect(200, 60, 250, 110));
    const Image image = render();
    EXPECT_EQ(image.pixel(210, 70), CColor(55, 55, 55, 255));
}

// A transparent panel skips its background, exposing the frame's black. Half-alpha red over black
// comes out near 255 × 0.5 ≈ 128 and stays opaque.
TEST_F(FrameFixture, AlphaAndTransparencyShowWhatLiesBelow)
{
    panel->setTransparency(true);
    a->setAlphaValue(0.5f);
    const Image image = render();
    EXPECT_EQ(image.pixel(160, 60), kBlackCColor);
    const CColor blended = image.pixel(120, 70);
    EXPECT_NEAR(blended.red, 128, 2);
    EXPECT_EQ(blended.alpha, 255);
}

// The dialog is given in frame coordinates. While it is modal, presses outside it reach no view.
// The session id must be non-zero.
TEST_F(FrameFixture, ModalSessionTakesTheMouseUntilItEnds)
{
    auto* dialog = new ProbeView(CRect(150, 100, 250, 200), kWhiteCColor);
    const ModalViewSessionID session = frame->beginModalViewSession(dialog);
    ASSERT_NE(session, 0u);
    EXPECT_EQ(frame->getModalView(), dialog);
    frame->platformOnMouseDown(CPoint(120, 70), kLButton);
    EXPECT_EQ(a->downs, 0);
    frame->platformOnMouseDown(CPoint(160, 110), kLButton);
    frame->platformOnMouseUp(CPoint(160, 110), kLButton);
    EXPECT_EQ(dialog->downs, 1);
    EXPECT_EQ(renderFrame(frame).pixel(200, 150), kWhiteCColor);
    // A wrong id ends nothing. The right id removes the dialog, leaving the corner and the panel
    // as the frame's two views.
    EXPECT_FALSE(frame->endModalViewSession(session + 1));
    EXPECT_TRUE(frame->endModalViewSession(session));
    EXPECT_EQ(frame->getModalView(), nullptr);
    EXPECT_EQ(frame->getNbViews(), 2u);
    frame->platformOnMouseDown(CPoint(120, 70), kLButton);
    EXPECT_EQ(a->downs, 1);
}

// The view sits at panel (0, 150)..(50, 200), which is frame (100, 200)..(150, 250). The follow-up
// move and release must not reach it once it is gone.
TEST_F(FrameFixture, RemovingAViewDuringItsOwnEventIsSafe)
{
    class SelfRemoving : public ProbeView
    {
    public:
        using ProbeView::ProbeView;
        CMouseEventResult onMouseDown(CPoint&, const CButtonState&) override
        {
            // The cast holds because the view is added straight to the panel.
            static_cast<CViewContainer*>(getParentView())->removeView(this);
            return kMouseEventHandled;
        }
    };
    panel->addView(new SelfRemoving(CRect(0, 150, 50, 200)));
    EXPECT_EQ(frame->platformOnMouseDown(CPoint(110, 210), kLButton), kMouseEventHandled);
    frame->platformOnMouseMoved(CPoint(111, 211), kLButton);
    frame->platformOnMouseUp(CPoint(111, 211), kLButton);
    EXPECT_EQ(panel->getNbViews(), 2u);
}

// The corner under (10, 10) offers no target, so None comes back. Entering the panel returns
// onDragEnter's Copy. Later moves return onDragMove's Move, and enter is counted only once.
TEST_F(FrameFixture, DropsReachTheInnermostContainerWithADropTarget)
{
    class Target : public IDropTarget
    {
    public:
        DragOperation onDragEnter(DragEventData) override { ++enters; return DragOperation::Copy; }
        DragOperation onDragMove(DragEventData) override { return DragOperation::Move; }
        void onDragLeave(DragEventData) override { ++leaves; }
        bool onDrop(DragEventData data) override
        {
            const void* buffer = nullptr;
            IDataPackage::Type type;
            // getData returns the byte count of item 0 and sets its buffer and type. The string is
            // built from that count, not from a terminator.
            const uint32_t size = data.drag->getData(0, buffer, type);
            dropped.assign(static_cast<const char*>(buffer), size);
            return type == IDataPackage::kFilePath;
        }
        int enters = 0, leaves = 0;
        std::string dropped;
    } target;
    panel->setDropTarget(&target);
    auto package = makeOwned<CDropSource>();
    package->add("/tmp/Lead.vstpreset", IDataPackage::kFilePath);
    EXPECT_EQ(frame->platformOnDragEnter(package.get(), CPoint(10, 10), 0), DragOperation::None);
    EXPECT_EQ(frame->platformOnDragMove(package.get(), CPoint(120, 70), 0), DragOperation::Copy);
    EXPECT_EQ(frame->platformOnDragMove(package.get(), CPoint(121, 71), 0), DragOperation::Move);
    EXPECT_TRUE(frame->platformOnDrop(package.get(), CPoint(121, 71), 0));
    EXPECT_EQ(target.dropped, "/tmp/Lead.vstpreset");
    EXPECT_EQ(target.enters, 1);
}

// vertical sits at frame (110, 150)..(160, 200) and both at frame (200, 150)..(250, 200).
TEST_F(FrameFixture, WheelStepsReachTheViewUnderTheMouseAndSidewaysOnlyViewsThatTakeThem)
{
    // A view that knows only the vertical wheel, inside the panel, and one that knows both.
    class VerticalOnly : public ProbeView
    {
    public:
        using ProbeView::ProbeView;
        bool onWheel(const CPoint&, const float& distance, const CButtonState&) override
        {
            steps += distance;
            return true;
        }
        float steps = 0;
    };
    class BothAxes : public ProbeView
    {
    public:
        using ProbeView::ProbeView;
        bool onWheel(const CPoint&, const CMouseWheelAxis& axis, const float& distance, const CButtonState&) override
        {
            (axis == kMouseWheelAxisX ? sideways : steps) += distance;
            return true;
        }
        float steps = 0, sideways = 0;
    };
    auto* vertical = new VerticalOnly(CRect(10, 100, 60, 150));
    auto* both = new BothAxes(CRect(100, 100, 150, 150));
    panel->addView(vertical);
    panel->addView(both);

    EXPECT_TRUE(frame->platformOnMouseWheel(CPoint(130, 170), kMouseWheelAxisY, 1, CButtonState()));
    // A view overriding only the axis-less overload receives the vertical step, but the sideways
    // one is reported as unhandled.
    EXPECT_FALSE(frame->platformOnMouseWheel(CPoint(130, 170), kMouseWheelAxisX, 1, CButtonState()));
    EXPECT_EQ(vertical->steps, 1.f);
    EXPECT_TRUE(frame->platformOnMouseWheel(CPoint(220, 170), kMouseWheelAxisX, -1, CButtonState()));
    EXPECT_TRUE(frame->platformOnMouseWheel(CPoint(220, 170), kMouseWheelAxisY, 1, CButtonState()));
    EXPECT_EQ(both->sideways, -1.f);
    EXPECT_EQ(both->steps, 1.f);
    EXPECT_FALSE(frame->platformOnMouseWheel(CPoint(390, 290), kMouseWheelAxisY, 1, CButtonState())) << "no view there";
}
