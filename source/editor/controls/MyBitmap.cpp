#include "editor/controls/MyBitmap.h"

namespace scorchwire {

using namespace gui;

MyBitmap::MyBitmap(const CResourceDescription& desc) : CBitmap(desc) {}

bool MyBitmap::addResolutionVariant(const std::string& fileName)
{
    // Loaded through CBitmap so that the name resolves against the resource folder.
    const CBitmap variant{CResourceDescription(fileName)};
    CPlatformBitmap* image = variant.getPlatformBitmap();
    if (!image || getWidth() <= 0)
        return false;
    image->setScaleFactor(image->getSize().x / getWidth());
    return addBitmap(SharedPointer<CPlatformBitmap>(image));
}

} // namespace scorchwire
