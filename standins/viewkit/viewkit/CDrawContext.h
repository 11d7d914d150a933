#pragma once

#include "viewkit/CBaseObject.h"
#include "viewkit/CBitmap.h"
#include "viewkit/CColor.h"
#include "viewkit/CFontDesc.h"
#include "viewkit/CGraphicsPath.h"
#include "viewkit/CGraphicsTransform.h"
#include "viewkit/CRect.h"

#include <cstdint>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;

namespace scorchwire::gui {

enum CDrawModeFlags : uint32_t
{
    kAliasing = 0,
    kAntiAliasing = 1,
};

struct CDrawMode
{
    constexpr CDrawMode(uint32_t mode = kAliasing) : mode(mode) {}
    constexpr uint32_t modeIgnoringIntegralMode() const { return mode & 0xF; }
    constexpr bool operator==(const CDrawMode& other) const { return mode == other.mode; }
    uint32_t mode;
};

enum CDrawStyle
{
    kDrawStroked = 0,
    kDrawFilled,
    kDrawFilledAndStroked,
};

enum CHoriTxtAlign
{
    kLeftText = 0,
    kCenterText,
    kRightText,
};

enum class PathDrawMode
{
    kPathFilled,
    kPathFilledEvenOdd,
    kPathStroked,
};
constexpr PathDrawMode kPathFilled = PathDrawMode::kPathFilled;
constexpr PathDrawMode kPathFilledEvenOdd = PathDrawMode::kPathFilledEvenOdd;
constexpr PathDrawMode kPathStroked = PathDrawMode::kPathStroked;

/** Draws into a cairo context. Coordinates are user coordinates: the device pixels seen
    through the context's transform stack (the frame's zoom, container offsets). */
class CDrawContext : public CBaseObject
{
public:
    /** Draws through cr (not owned) onto a target of surfaceRect device pixels; scaleFactor
        maps user units to device pixels at the bottom of the transform stack. */
    CDrawContext(cairo_t* cr, const CRect& surfaceRect, double scaleFactor = 1);
    ~CDrawContext() override;

    cairo_t* getCairo() const { return cr; }
    const CRect& getSurfaceRect() const { return surfaceRect; }

    void setLineWidth(CCoord width);
    CCoord getLineWidth() const { return state.lineWidth; }
    void setDrawMode(CDrawMode mode);
    CDrawMode getDrawMode() const { return state.drawMode; }
    void setFillColor(const CColor& color) { state.fillColor = color; }
    CColor getFillColor() const { return state.fillColor; }
    void setFrameColor(const CColor& color) { state.frameColor = color; }
    CColor getFrameColor() const { return state.frameColor; }
    void setFontColor(const CColor& color) { state.fontColor = color; }
    CColor getFontColor() const { return state.fontColor; }
    void setFont(const CFontRef font, CCoord size = 0, int32_t style = -1);
    CFontRef getFont() const { return state.font.get(); }
    /** Multiplies into the alpha of everything drawn afterwards. */
    void setGlobalAlpha(float alpha) { state.globalAlpha = alpha; }
    float getGlobalAlpha() const { return state.globalAlpha; }

    /** Replaces the clip by rect (user coordinates), rounded out to whole device pixels. */
    void setClipRect(const CRect& rect);
    /** The clip in user coordinates. */
    CRect& getClipRect(CRect& rect) const;
    void resetClipRect();

    void saveGlobalState();
    void restoreGlobalState();

    /** Prepends a transform (user coordinates of what follows map through it). */
    void pushTransform(const CGraphicsTransform& transform);
    void popTransform();
    const CGraphicsTransform& getCurrentTransform() const { return state.transform; }
    /** Device pixels per user unit (picks bitmap variants). */
    double getScaleFactor() const;

    void drawLine(const CPoint& start, const CPoint& end);
    void drawLines(const std::vector<std::pair<CPoint, CPoint>>& lines);
    void drawPolygon(const std::vector<CPoint>& points, CDrawStyle style = kDrawStroked);
    void drawRect(const CRect& rect, CDrawStyle style = kDrawStroked);
    /** Angles in degrees: 0 points right and angles grow clockwise on screen. A filled arc
        is the pie slice between the centre and the arc. */
    void drawArc(const CRect& rect, float startAngle, float endAngle, CDrawStyle style = kDrawStroked);
    void drawEllipse(const CRect& rect, CDrawStyle style = kDrawStroked);
    void drawPoint(const CPoint& point, const CColor& color);
    /** Makes rect fully transparent. */
    void clearRect(const CRect& rect);
    /** Draws the bitmap's variant for the current scale into dest, offset selecting the
        top-left point of the bitmap that appears at dest's top-left. */
    void drawBitmap(CBitmap* bitmap, const CRect& dest, const CPoint& offset = {}, float alpha = 1);

    /** One line of text, vertically centred in rect and aligned horizontally. */
    void drawString(const std::string& text, const CRect& rect, CHoriTxtAlign align = kCenterText,
                    bool antialias = true);
    CCoord getStringWidth(const std::string& text) const;

    CGraphicsPath* createGraphicsPath() const { return new CGraphicsPath; }
    CGraphicsPath* createRoundRectGraphicsPath(const CRect& rect, CCoord radius) const;
    void drawGraphicsPath(CGraphicsPath* path, PathDrawMode mode = kPathFilled,
                          const CGraphicsTransform* transform = nullptr);

private:
    struct State
    {
        CGraphicsTransform transform;
        CRect clip;
        CCoord lineWidth = 1;
        CDrawMode drawMode;
        CColor fillColor = kWhiteCColor;
        CColor frameColor = kBlackCColor;
        CColor fontColor = kBlackCColor;
        SharedPointer<CFontDesc> font;
        float globalAlpha = 1;
    };

    void applyMatrix();
    void applyClip();
    void setSource(const CColor& color);
    void stroke();
    /** Half-pixel shift that puts odd-width aliased lines on pixel centres. */
    CCoord lineOffset() const;

    cairo_t* cr;
    CRect surfaceRect;
    CGraphicsTransform baseTransform;
    State state;
    std::vector<State> stateStack;
    std::vector<CGraphicsTransform> transformStack;
};

/** A drawing context on its own image, for small cached pictures and offscreen renders. */
class COffscreenContext : public CDrawContext
{
public:
    /** size in points; the image has size × scaleFactor pixels. Null for an empty size. */
    static SharedPointer<COffscreenContext> create(const CPoint& size, double scaleFactor = 1);
    ~COffscreenContext() override;

    void beginDraw() {}
    void endDraw();
    /** The image as a bitmap (shares the pixels). */
    SharedPointer<CBitmap> getBitmap() const;
    CPlatformBitmap* getPlatformBitmap() const { return bitmap.get(); }

private:
    COffscreenContext(SharedPointer<CPlatformBitmap> bitmap, cairo_t* cr, double scale);

    SharedPointer<CPlatformBitmap> bitmap;
};

/** Draws a scope of user coordinates through a transform for the lifetime of the object. */
class CDrawContextTransform
{
public:
    CDrawContextTransform(CDrawContext* context, const CGraphicsTransform& transform) : context(context)
    {
        context->pushTransform(transform);
    }
    ~CDrawContextTransform() { context->popTransform(); }
    CDrawContextTransform(const CDrawContextTransform&) = delete;
    CDrawContextTransform& operator=(const CDrawContextTransform&) = delete;

private:
    CDrawContext* context;
};

} // namespace scorchwire::gui
