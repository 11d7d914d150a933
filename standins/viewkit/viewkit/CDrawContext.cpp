/*
 * Draws on a cairo context. A base transform scales user coordinates to device pixels, and a state
 * holds the clip, the extra transform, colours, line width, font, draw mode and global alpha. Each
 * drawing call builds a cairo path, then fills it with the fill colour or strokes it with the
 * frame colour and line width; the colours are scaled by the global alpha. The clip is stored in
 * device pixels and applied again whenever the state is restored. COffscreenContext draws into a
 * new image bitmap and hands it out as a CBitmap.
 */
#include "viewkit/CDrawContext.h"

#include "viewkit/TextLayout.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>

namespace scorchwire::gui {

namespace {
constexpr double kRadiansPerDegree = M_PI / 180.0;

cairo_matrix_t toCairo(const CGraphicsTransform& t)
{
    cairo_matrix_t m;
    // cairo_matrix_init takes xx, yx, xy, yy, x0 and y0 in that order, hence m21 before m12.
    cairo_matrix_init(&m, t.m11, t.m21, t.m12, t.m22, t.dx, t.dy);
    return m;
}

void ellipsePath(cairo_t* cr, const CRect& r, double startDegrees, double endDegrees)
{
    const double w = r.getWidth() / 2, h = r.getHeight() / 2;
    if (w <= 0 || h <= 0)
        return;
    // The scale turns a unit circle into the ellipse. Restoring the matrix afterwards keeps the
    // path, which cairo holds in device space. An empty rectangle adds nothing to the path.
    cairo_save(cr);
    cairo_translate(cr, r.left + w, r.top + h);
    cairo_scale(cr, w, h);
    cairo_arc(cr, 0, 0, 1, startDegrees * kRadiansPerDegree, endDegrees * kRadiansPerDegree);
    cairo_restore(cr);
}
} // namespace

CDrawContext::CDrawContext(cairo_t* cr, const CRect& surfaceRect, double scaleFactor)
: cr(cr), surfaceRect(surfaceRect)
{
    // The scale factor goes into the base transform, so views draw in points while the clip and
    // surfaceRect are in device pixels.
    baseTransform.scale(scaleFactor, scaleFactor);
    state.clip = surfaceRect;
    state.font = kNormalFont;
    applyMatrix();
    applyClip();
    setDrawMode(kAliasing);
}

CDrawContext::~CDrawContext() = default;

void CDrawContext::applyMatrix()
{
    const cairo_matrix_t m = toCairo(baseTransform * state.transform);
    cairo_set_matrix(cr, &m);
}

void CDrawContext::applyClip()
{
    cairo_reset_clip(cr);
    // The clip is in device pixels, so it is set under the identity matrix, and the drawing matrix
    // is put back afterwards.
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, state.clip.left, state.clip.top, state.clip.getWidth(), state.clip.getHeight());
    cairo_clip(cr);
    applyMatrix();
}

void CDrawContext::setLineWidth(CCoord width)
{
    state.lineWidth = width;
}

void CDrawContext::setDrawMode(CDrawMode mode)
{
    state.drawMode = mode;
    cairo_set_antialias(cr, mode.modeIgnoringIntegralMode() == kAntiAliasing ? CAIRO_ANTIALIAS_DEFAULT
                                                                             : CAIRO_ANTIALIAS_NONE);
}

void CDrawContext::setFont(const CFontRef font, CCoord size, int32_t style)
{
    if (!font)
        return;
    if (size == 0 && style < 0)
    {
        state.font = font;
        return;
    }
    // Size 0 together with a negative style means keep the font as it is. Any other change is made
    // on a copy, so the shared font description is not modified.
    auto copy = makeOwned<CFontDesc>(*font);
    if (size != 0)
        copy->setSize(size);
    if (style >= 0)
        copy->setStyle(style);
    state.font = copy;
}

void CDrawContext::setClipRect(const CRect& rect)
{
    CRect device = (baseTransform * state.transform).transform(rect);
    // Rounded outwards to whole pixels and kept inside the surface. Example at scale 2: (0.3, 0,
    // 10, 10) becomes (0.6, 0, 20, 20) and then (0, 0, 20, 20).
    device = CRect(std::floor(device.left), std::floor(device.top), std::ceil(device.right), std::ceil(device.bottom));
    device.bound(surfaceRect);
    state.clip = device;
    applyClip();
}

CRect& CDrawContext::getClipRect(CRect& rect) const
{
    rect = (baseTransform * state.transform).inverse().transform(state.clip);
    return rect;
}

void CDrawContext::resetClipRect()
{
    state.clip = surfaceRect;
    applyClip();
}

void CDrawContext::saveGlobalState()
{
    stateStack.push_back(state);
}

void CDrawContext::restoreGlobalState()
{
    if (stateStack.empty())
        return;
    state = stateStack.back();
    stateStack.pop_back();
    // The clip and the antialias setting live in cairo, so they are applied again; applyClip also
    // restores the matrix of the saved transform.
    applyClip();
    setDrawMode(state.drawMode);
}

void CDrawContext::pushTransform(const CGraphicsTransform& transform)
{
    // The previous transform goes on its own stack, separate from saveGlobalState, so pushes and
    // pops must pair up among themselves.
    transformStack.push_back(state.transform);
    state.transform = state.transform * transform;
    applyMatrix();
}

void CDrawContext::popTransform()
{
    if (transformStack.empty())
        return;
    state.transform = transformStack.back();
    transformStack.pop_back();
    applyMatrix();
}

double CDrawContext::getScaleFactor() const
{
    return (baseTransform * state.transform).getScale();
}

void CDrawContext::setSource(const CColor& color)
{
    // Every colour is scaled by the global alpha: alpha 128 at a global alpha of 0.5 draws at
    // about 0.25.
    cairo_set_source_rgba(cr, color.normRed(), color.normGreen(), color.normBlue(),
                          color.normAlpha() * state.globalAlpha);
}

void CDrawContext::stroke()
{
    // The line width is set at stroke time because setLineWidth only records it.
    cairo_set_line_width(cr, state.lineWidth);
    setSource(state.frameColor);
    cairo_stroke(cr);
}

CCoord CDrawContext::lineOffset() const
{
    if (state.drawMode.modeIgnoringIntegralMode() == kAntiAliasing)
        return 0;
    const double width = std::round(state.lineWidth);
    // Only aliased drawing with an odd whole line width is shifted by half a unit, which centres
    // the line on a pixel row. Width 1 gives 0.5, while widths 2 and 1.5 give 0.
    return width == state.lineWidth && std::fmod(width, 2.0) == 1.0 ? 0.5 : 0;
}

void CDrawContext::drawLine(const CPoint& start, const CPoint& end)
{
    const CCoord o = lineOffset();
    cairo_new_path(cr);
    cairo_move_to(cr, start.x + o, start.y + o);
    cairo_line_to(cr, end.x + o, end.y + o);
    stroke();
}

void CDrawContext::drawLines(const std::vector<std::pair<CPoint, CPoint>>& lines)
{
    for (const auto& line : lines)
        drawLine(line.first, line.second);
}

void CDrawContext::drawPolygon(const std::vector<CPoint>& points, CDrawStyle style)
{
    if (points.size() < 2)
        return;
    auto trace = [&](CCoord o) {
        cairo_new_path(cr);
        cairo_move_to(cr, points[0].x + o, points[0].y + o);
        for (size_t i = 1; i < points.size(); ++i)
            cairo_line_to(cr, points[i].x + o, points[i].y + o);
        cairo_close_path(cr);
    };
    if (style != kDrawStroked)
    {
        // The fill uses the unshifted outline; only the stroke takes the aliasing offset.
        trace(0);
        setSource(state.fillColor);
        cairo_fill(cr);
    }
    if (style != kDrawFilled)
    {
        trace(lineOffset());
        stroke();
    }
}

void CDrawContext::drawRect(const CRect& rect, CDrawStyle style)
{
    if (style != kDrawStroked)
    {
        cairo_new_path(cr);
        cairo_rectangle(cr, rect.left, rect.top, rect.getWidth(), rect.getHeight());
        setSource(state.fillColor);
        cairo_fill(cr);
    }
    if (style != kDrawFilled)
    {
        // The stroke lies inside the rectangle: a 1-pixel frame covers its outermost pixels.
        CRect inner = rect;
        // Example: a rect from 0 to 10 with line width 2 gives an inner rect from 1 to 9, so the
        // stroke covers 0 … 2 and 8 … 10.
        inner.inset(state.lineWidth / 2, state.lineWidth / 2);
        cairo_new_path(cr);
        cairo_rectangle(cr, inner.left, inner.top, inner.getWidth(), inner.getHeight());
        stroke();
    }
}

void CDrawContext::drawArc(const CRect& rect, float startAngle, float endAngle, CDrawStyle style)
{
    if (style != kDrawStroked)
    {
        cairo_new_path(cr);
        // Starting at the centre and closing the path makes the filled arc a pie slice. Angles are
        // in degrees.
        cairo_move_to(cr, rect.getCenter().x, rect.getCenter().y);
        ellipsePath(cr, rect, startAngle, endAngle);
        cairo_close_path(cr);
        setSource(state.fillColor);
        cairo_fill(cr);
    }
    if (style != kDrawFilled)
    {
        cairo_new_path(cr);
        ellipsePath(cr, rect, startAngle, endAngle);
        stroke();
    }
}

void CDrawContext::drawEllipse(const CRect& rect, CDrawStyle style)
{
    auto trace = [&] {
        cairo_new_path(cr);
        ellipsePath(cr, rect, 0, 360);
        cairo_close_path(cr);
    };
    if (style != kDrawStroked)
    {
        trace();
        setSource(state.fillColor);
        cairo_fill(cr);
    }
    if (style != kDrawFilled)
    {
        trace();
        stroke();
    }
}

void CDrawContext::drawPoint(const CPoint& point, const CColor& color)
{
    cairo_new_path(cr);
    cairo_rectangle(cr, point.x, point.y, 1, 1);
    setSource(color);
    cairo_fill(cr);
}

void CDrawContext::clearRect(const CRect& rect)
{
    cairo_save(cr);
    // CLEAR erases the rectangle to transparent, and save and restore put the operator back.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_new_path(cr);
    cairo_rectangle(cr, rect.left, rect.top, rect.getWidth(), rect.getHeight());
    cairo_fill(cr);
    cairo_restore(cr);
}

void CDrawContext::drawBitmap(CBitmap* bitmap, const CRect& dest, const CPoint& offset, float alpha)
{
    if (!bitmap)
        return;
    // The variant is chosen for the effective scale, so a 2x context draws from a 2x image when
    // one exists.
    CPlatformBitmap* image = bitmap->getBestPlatformBitmapForScaleFactor(getScaleFactor());
    if (!image)
        return;
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, dest.left, dest.top, dest.getWidth(), dest.getHeight());
    cairo_clip(cr);
    // Clips to dest, then moves so that point offset of the bitmap lands on dest's top-left
    // corner, then shrinks by the variant's scale. A 200-pixel-wide 2x image covers 100 units.
    cairo_translate(cr, dest.left - offset.x, dest.top - offset.y);
    const double scale = 1.0 / image->getScaleFactor();
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, image->getDrawingSurface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cr, alpha * state.globalAlpha);
    cairo_restore(cr);
}

void CDrawContext::drawString(const std::string& text, const CRect& rect, CHoriTxtAlign align, bool /*antialias*/)
{
    if (text.empty() || !state.font)
        return;
    TextLayout layout(*state.font, text, cr);
    const CPoint size = layout.getSize();
    CCoord x = rect.left;
    if (align == kCenterText)
        x = rect.left + (rect.getWidth() - size.x) / 2;
    else if (align == kRightText)
        x = rect.right - size.x;
    const CCoord y = rect.top + (rect.getHeight() - size.y) / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    setSource(state.fontColor);
    pango_cairo_show_layout(cr, layout.get());
}

CCoord CDrawContext::getStringWidth(const std::string& text) const
{
    if (text.empty() || !state.font)
        return 0;
    return TextLayout(*state.font, text).getSize().x;
}

CGraphicsPath* CDrawContext::createRoundRectGraphicsPath(const CRect& rect, CCoord radius) const
{
    auto* path = new CGraphicsPath;
    path->addRoundRect(rect, radius);
    return path;
}

void CDrawContext::drawGraphicsPath(CGraphicsPath* path, PathDrawMode mode, const CGraphicsTransform* transform)
{
    if (!path || path->isEmpty())
        return;
    // A given transform applies only while the path is replayed and drawn.
    if (transform)
        pushTransform(*transform);
    path->replay(cr);
    if (mode == kPathStroked)
        stroke();
    else
    {
        cairo_set_fill_rule(cr, mode == kPathFilledEvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        setSource(state.fillColor);
        cairo_fill(cr);
    }
    if (transform)
        popTransform();
}

SharedPointer<COffscreenContext> COffscreenContext::create(const CPoint& size, double scaleFactor)
{
    // The pixel size rounds up: 100.5 × 50 points at scale 2 gives 201 × 100 pixels.
    const int width = static_cast<int>(std::ceil(size.x * scaleFactor));
    const int height = static_cast<int>(std::ceil(size.y * scaleFactor));
    auto bitmap = CPlatformBitmap::create(width, height);
    if (!bitmap)
        return {};
    bitmap->setScaleFactor(scaleFactor);
    cairo_t* cr = cairo_create(bitmap->getSurface());
    return SharedPointer<COffscreenContext>(new COffscreenContext(bitmap, cr, scaleFactor), false);
}

COffscreenContext::COffscreenContext(SharedPointer<CPlatformBitmap> bitmap, cairo_t* cr, double scale)
: CDrawContext(cr, CRect(0, 0, bitmap->getSize().x, bitmap->getSize().y), scale), bitmap(bitmap)
{
}

COffscreenContext::~COffscreenContext()
{
    // The cairo context made in create belongs to this object and is destroyed with it.
    cairo_destroy(getCairo());
}

void COffscreenContext::endDraw()
{
    // Flushing makes the drawn pixels visible to code that reads the surface directly.
    cairo_surface_flush(bitmap->getSurface());
}

SharedPointer<CBitmap> COffscreenContext::getBitmap() const
{
    // The new CBitmap shares the same pixels, with the scale factor set in create.
    return makeOwned<CBitmap>(bitmap);
}

} // namespace scorchwire::gui
