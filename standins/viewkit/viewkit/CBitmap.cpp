/*
 * Backs bitmaps with cairo image surfaces. CPlatformBitmap owns one surface, loaded from a PNG or
 * created blank. CBitmap keeps one or more of them at distinct scale factors, and the first one
 * sets its logical size. Relative resource names resolve against a process-wide base path. When an
 * ARGB32 surface holds only opaque pixels, getDrawingSurface hands out an RGB24 view over the same
 * pixel memory instead, and a mark attached to the surface decides when the pixels must be checked
 * again.
 */
#include "viewkit/CBitmap.h"

#include <cairo.h>

#include <cstdint>

namespace scorchwire::gui {

namespace {
// Attached to a surface once its pixels were checked for opacity; cairo drops attached data
// whenever the surface is drawn to, flushed or marked dirty, so its presence means "unchanged".
constexpr const char* kCheckedMark = "application/x-scorchwire-opacity-checked";
// cairo keeps this pointer rather than a copy, so the mark's byte is static and needs no destroy
// callback; only its presence is ever tested.
const unsigned char kCheckedMarkData = 1;

bool everyPixelOpaque(cairo_surface_t* surface)
{
    // Flushing first puts pending drawing into memory before the bytes are read.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (!data)
        return false;
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y)
    {
        // Rows are addressed by stride, which can exceed width times 4; each ARGB32 pixel is one
        // native 32-bit word with alpha in the top byte, so 0xff there means opaque.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x)
            if ((row[x] >> 24) != 0xff)
                return false;
    }
    return true;
}

std::string& resourceBasePath()
{
    static std::string path;
    return path;
}

std::string resolve(const std::string& name)
{
    // Empty names, absolute paths and an unset base pass through unchanged; e.g. base "/res" and
    // "knob.png" give "/res/knob.png".
    if (name.empty() || name.front() == '/' || resourceBasePath().empty())
        return name;
    return resourceBasePath() + "/" + name;
}
} // namespace

void setResourceBasePath(const std::string& path)
{
    resourceBasePath() = path;
}

const std::string& getResourceBasePath()
{
    return resourceBasePath();
}

SharedPointer<CPlatformBitmap> CPlatformBitmap::createFromPNG(const std::string& path)
{
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    // On failure cairo returns an error surface rather than null, and that surface still has to be
    // destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(surface);
        return {};
    }
    // false: the new object's creation reference is adopted, so its count stays at one.
    return SharedPointer<CPlatformBitmap>(new CPlatformBitmap(surface), false);
}

SharedPointer<CPlatformBitmap> CPlatformBitmap::create(int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(surface);
        return {};
    }
    return SharedPointer<CPlatformBitmap>(new CPlatformBitmap(surface), false);
}

CPlatformBitmap::CPlatformBitmap(cairo_surface_t* surface) : surface(surface) {}

CPlatformBitmap::~CPlatformBitmap()
{
    // The view borrows the pixels: it goes first.
    if (opaqueView)
        cairo_surface_destroy(opaqueView);
    cairo_surface_destroy(surface);
}

cairo_surface_t* CPlatformBitmap::getDrawingSurface() const
{
    // Only ARGB32 surfaces can have an alpha-free view; other formats are drawn as they are.
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
        return surface;
    const unsigned char* mark = nullptr;
    unsigned long markLength = 0;
    cairo_surface_get_mime_data(surface, kCheckedMark, &mark, &markLength);
    if (!mark)
    {
        opaque = everyPixelOpaque(surface);
        cairo_surface_set_mime_data(surface, kCheckedMark, &kCheckedMarkData, 1, nullptr, nullptr);
        // After a recheck an existing view is marked dirty, so cairo keeps no stale cached copy of
        // the shared pixels.
        if (opaqueView)
            cairo_surface_mark_dirty(opaqueView);
    }
    if (!opaque)
        return surface;
    if (!opaqueView)
    {
        // 32 bits per pixel in both formats: the same rows read without their alpha byte.
        opaqueView = cairo_image_surface_create_for_data(cairo_image_surface_get_data(surface), CAIRO_FORMAT_RGB24,
                                                         cairo_image_surface_get_width(surface),
                                                         cairo_image_surface_get_height(surface),
                                                         cairo_image_surface_get_stride(surface));
        // If the view cannot be created, the alpha surface is used and creation is tried again on
        // the next call.
        if (cairo_surface_status(opaqueView) != CAIRO_STATUS_SUCCESS)
        {
            cairo_surface_destroy(opaqueView);
            opaqueView = nullptr;
            return surface;
        }
    }
    return opaqueView;
}

CPoint CPlatformBitmap::getSize() const
{
    return {static_cast<CCoord>(cairo_image_surface_get_width(surface)),
            static_cast<CCoord>(cairo_image_surface_get_height(surface))};
}

void CPlatformBitmap::setScaleFactor(double factor)
{
    if (factor > 0)
        scaleFactor = factor;
}

CBitmap::CBitmap(const CResourceDescription& desc)
{
    if (auto bitmap = CPlatformBitmap::createFromPNG(resolve(desc.name)))
        bitmaps.push_back(bitmap);
}

CBitmap::CBitmap(CCoord width, CCoord height)
{
    if (auto bitmap = CPlatformBitmap::create(static_cast<int>(width), static_cast<int>(height)))
        bitmaps.push_back(bitmap);
}

CBitmap::CBitmap(SharedPointer<CPlatformBitmap> platformBitmap)
{
    if (platformBitmap)
        bitmaps.push_back(platformBitmap);
}

CCoord CBitmap::getWidth() const
{
    // The logical width is the first bitmap's pixel width divided by its scale, e.g. 200 pixels at
    // scale 2 give 100.
    return bitmaps.empty() ? 0 : bitmaps.front()->getSize().x / bitmaps.front()->getScaleFactor();
}

CCoord CBitmap::getHeight() const
{
    return bitmaps.empty() ? 0 : bitmaps.front()->getSize().y / bitmaps.front()->getScaleFactor();
}

CPlatformBitmap* CBitmap::getPlatformBitmap() const
{
    return bitmaps.empty() ? nullptr : bitmaps.front().get();
}

bool CBitmap::addBitmap(SharedPointer<CPlatformBitmap> platformBitmap)
{
    // A bitmap can be added only after a first one exists and only at a scale factor not yet held,
    // so each scale appears once.
    if (!platformBitmap || bitmaps.empty())
        return false;
    for (const auto& existing : bitmaps)
        if (existing->getScaleFactor() == platformBitmap->getScaleFactor())
            return false;
    bitmaps.push_back(platformBitmap);
    return true;
}

CPlatformBitmap* CBitmap::getBestPlatformBitmapForScaleFactor(double scaleFactor) const
{
    // Picks the smallest scale at or above the wanted one, else the largest available; e.g. with
    // scales 1 and 2, a 1.5 request gets 2 and a 3 request also gets 2.
    CPlatformBitmap* best = nullptr;
    CPlatformBitmap* largest = nullptr;
    for (const auto& bitmap : bitmaps)
    {
        const double scale = bitmap->getScaleFactor();
        if (!largest || scale > largest->getScaleFactor())
            largest = bitmap.get();
        // A small tolerance keeps a 2x picture for a 1.9999 zoom computed from pixel sizes.
        if (scale >= scaleFactor - 1e-3 && (!best || scale < best->getScaleFactor()))
            best = bitmap.get();
    }
    return best ? best : largest;
}

} // namespace scorchwire::gui
