#include "viewkit/CBitmap.h"

#include <cairo.h>

namespace scorchwire::gui {

namespace {
std::string& resourceBasePath()
{
    static std::string path;
    return path;
}

std::string resolve(const std::string& name)
{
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
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(surface);
        return {};
    }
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
    cairo_surface_destroy(surface);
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
