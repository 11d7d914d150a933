#pragma once

#include "viewkit/CBaseObject.h"
#include "viewkit/CRect.h"

#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace scorchwire::gui {

/** One pixel image of a bitmap (a cairo image surface) with the scale factor of its pixels
    per point. */
class CPlatformBitmap : public CBaseObject
{
public:
    /** Loads a PNG file; null when the file is missing or not a readable PNG. */
    static SharedPointer<CPlatformBitmap> createFromPNG(const std::string& path);
    /** A transparent image of the given pixel size. */
    static SharedPointer<CPlatformBitmap> create(int width, int height);

    ~CPlatformBitmap() override;

    CPoint getSize() const;
    double getScaleFactor() const { return scaleFactor; }
    void setScaleFactor(double factor);
    cairo_surface_t* getSurface() const { return surface; }
    /** The surface to draw the image from: the same pixels, but when every pixel of an image
        with alpha is opaque, seen as an image without alpha, which cairo copies instead of
        blending. The finding is kept until the pixels change. */
    cairo_surface_t* getDrawingSurface() const;

private:
    explicit CPlatformBitmap(cairo_surface_t* surface);

    cairo_surface_t* surface;
    double scaleFactor = 1;
    mutable bool opaque = false;
    mutable cairo_surface_t* opaqueView = nullptr;
};

/** Where bitmaps named by resource name are read from (the bundle's Resources folder). */
void setResourceBasePath(const std::string& path);
const std::string& getResourceBasePath();

/** A resource named by its file name, relative to the resource base path. */
struct CResourceDescription
{
    CResourceDescription(const char* name) : name(name ? name : "") {}
    CResourceDescription(const std::string& name) : name(name) {}
    std::string name;
};

/** A picture with one or more resolution variants; drawing picks the variant that suits the
    context's scale. Sizes are in points (pixels of the 1x variant). */
class CBitmap : public CBaseObject
{
public:
    explicit CBitmap(const CResourceDescription& desc);
    CBitmap(CCoord width, CCoord height);
    explicit CBitmap(SharedPointer<CPlatformBitmap> platformBitmap);

    CCoord getWidth() const;
    CCoord getHeight() const;
    CPoint getSize() const { return {getWidth(), getHeight()}; }
    bool isLoaded() const { return !bitmaps.empty(); }

    /** The first (main) variant, null when nothing was loaded. */
    CPlatformBitmap* getPlatformBitmap() const;
    /** Adds a variant; refused when no main variant exists or one of that scale is present. */
    bool addBitmap(SharedPointer<CPlatformBitmap> platformBitmap);
    /** The variant with the smallest scale at or above the given one, else the largest. */
    CPlatformBitmap* getBestPlatformBitmapForScaleFactor(double scaleFactor) const;

    size_t getNumRepresentations() const { return bitmaps.size(); }

private:
    std::vector<SharedPointer<CPlatformBitmap>> bitmaps;
};

} // namespace scorchwire::gui
