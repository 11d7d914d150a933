#pragma once

#include "viewkit/CViewContainer.h"
#include "viewkit/IDropTarget.h"

#include <cstdint>
#include <vector>

namespace scorchwire::gui {

class CDrawContext;
class IMouseObserver;
class IPlatformFrame;
struct PlatformFrameConfig;
class VSTGUIEditorInterface;

enum class PlatformType
{
    kDefaultNative,
    kX11EmbedWindowID,
};

using ModalViewSessionID = uint32_t;

/** The root container of an editor window. Its children use unzoomed coordinates; the
    zoom scales drawing and the mouse points of the platform entry points (platformOn…).
    The frame collects invalidated rectangles so that a repaint draws only those. */
class CFrame : public CViewContainer
{
public:
    CFrame(const CRect& size, VSTGUIEditorInterface* editor);
    ~CFrame() override;

    /** Opens on a parent window: the platform's back end makes a native window in it (with the
        config given, else the editor's). Without a parent, or when no native window can be
        made, the frame stays offscreen. */
    bool open(void* parent, PlatformType type = PlatformType::kDefaultNative,
              const PlatformFrameConfig* config = nullptr);
    /** Removes every view, closes the native window and releases the caller's reference. */
    void close();
    bool isOpen() const { return opened; }
    void* getParentWindow() const { return parentWindow; }
    /** The native window, null while offscreen. */
    IPlatformFrame* getPlatformFrame() const { return platformFrame; }

    VSTGUIEditorInterface* getEditor() const { return editor; }

    /** Scales the frame: its size becomes the unzoomed size times zoom. */
    bool setZoom(double zoom);
    double getZoom() const { return zoom; }
    /** Sets the zoomed (device) size; the unzoomed size follows from the zoom. */
    bool setSize(CCoord width, CCoord height);
    /** The unzoomed rectangle that the children see. */
    const CRect& getUnzoomedRect() const { return baseRect; }

    void registerMouseObserver(IMouseObserver* observer);
    void unregisterMouseObserver(IMouseObserver* observer);

    /** Puts view above everything and routes mouse and keys to it until the session ends;
        the view receives the focus when it wants it. Answers 0 when refused. */
    ModalViewSessionID beginModalViewSession(CView* view);
    /** Removes and releases the session's view. */
    bool endModalViewSession(ModalViewSessionID session);
    CView* getModalView() const;

    void setFocusView(CView* view);
    CView* getFocusView() const { return focusView; }

    /** The views under the mouse, outermost first (enter/exit tracking). */
    const std::vector<CView*>& getMouseViews() const { return mouseViews; }

    // Platform entry points: points in device pixels of the zoomed frame.
    CMouseEventResult platformOnMouseDown(const CPoint& where, const CButtonState& buttons);
    CMouseEventResult platformOnMouseMoved(const CPoint& where, const CButtonState& buttons);
    CMouseEventResult platformOnMouseUp(const CPoint& where, const CButtonState& buttons);
    void platformOnMouseExited();
    bool platformOnMouseWheel(const CPoint& where, const CMouseWheelAxis& axis, float distance,
                              const CButtonState& buttons);
    int32_t platformOnKeyDown(VstKeyCode& key);
    int32_t platformOnKeyUp(VstKeyCode& key);
    DragOperation platformOnDragEnter(IDataPackage* data, const CPoint& where, const CButtonState& modifiers);
    DragOperation platformOnDragMove(IDataPackage* data, const CPoint& where, const CButtonState& modifiers);
    void platformOnDragLeave(IDataPackage* data, const CPoint& where, const CButtonState& modifiers);
    bool platformOnDrop(IDataPackage* data, const CPoint& where, const CButtonState& modifiers);

    /** Mouse handling in frame (unzoomed) coordinates. */
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;

    /** Draws everything into a context whose device pixels match the zoomed frame. */
    void render(CDrawContext* context);
    /** Draws only the invalidated parts; answers the device rectangles drawn. */
    std::vector<CRect> renderDirty(CDrawContext* context);
    /** The invalidated rectangles in frame coordinates. */
    const std::vector<CRect>& getDirtyRects() const { return dirtyRects; }
    /** The invalidated rectangles in device pixels (for the window's expose requests). */
    std::vector<CRect> getDirtyDeviceRects() const;

    void invalid() override;
    void invalidRect(const CRect& rect) override;
    CPoint& localToFrame(CPoint& point) const override { return point; }
    CPoint& frameToLocal(CPoint& point) const override { return point; }

    /** Called by views that leave the frame's hierarchy. */
    void onViewRemoved(CView* view);

private:
    CPoint toFrame(const CPoint& devicePoint) const { return devicePoint * (1.0 / zoom); }
    CRect toDevice(const CRect& rect) const;
    void updateMouseViews(const CPoint& where, const CButtonState& buttons);
    IDropTarget* dropTargetAt(const CPoint& where) const;
    void drawUnzoomed(CDrawContext* context, const CRect& frameRect);
    void closePlatformFrame();

    VSTGUIEditorInterface* editor;
    CRect baseRect;
    double zoom = 1;
    bool opened = false;
    void* parentWindow = nullptr;
    std::vector<IMouseObserver*> mouseObservers;
    struct ModalSession
    {
        ModalViewSessionID id;
        CView* view;
    };
    std::vector<ModalSession> modalSessions;
    ModalViewSessionID nextSessionId = 1;
    CView* focusView = nullptr;
    std::vector<CView*> mouseViews;
    std::vector<CRect> dirtyRects;
    IDropTarget* dragTarget = nullptr;
    IPlatformFrame* platformFrame = nullptr;
};

} // namespace scorchwire::gui
