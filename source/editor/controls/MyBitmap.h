#pragma once

#include "viewkit/CBitmap.h"

#include <string>

namespace scorchwire {

/** A picture loaded by resource name that can take a higher-resolution variant. */
class MyBitmap : public gui::CBitmap
{
public:
    explicit MyBitmap(const gui::CResourceDescription& desc);

    /** Loads fileName (resolved like the main picture) as a variant whose scale factor is
        its pixel width over this picture's width in points. False when the file cannot be
        loaded or the variant cannot be added; the bitmap is then unchanged. */
    bool addResolutionVariant(const std::string& fileName);
};

} // namespace scorchwire
