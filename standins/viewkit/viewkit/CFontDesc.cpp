/*
 * Defines the shared default fonts and a font description that builds its pango description lazily
 * from the family name, size and style bits, then caches it. Every setter and the destructor drop
 * the cached description, so the next getPangoDescription call rebuilds it from the current
 * values. Building falls back to the default family when the name is empty, and to 12 pixels when
 * the size is zero or negative.
 */
#include "viewkit/CFontDesc.h"

#include <pango/pango.h>

namespace scorchwire::gui {

namespace {
// A family name that fontconfig maps to the system's default sans-serif face.
constexpr const char* kDefaultFamily = "Sans";
} // namespace

const CFontRef kSystemFont = new CFontDesc(kDefaultFamily, 12);
const CFontRef kNormalFontVeryBig = new CFontDesc(kDefaultFamily, 18);
const CFontRef kNormalFontBig = new CFontDesc(kDefaultFamily, 14);
const CFontRef kNormalFont = new CFontDesc(kDefaultFamily, 12);
const CFontRef kNormalFontSmall = new CFontDesc(kDefaultFamily, 11);
const CFontRef kNormalFontSmaller = new CFontDesc(kDefaultFamily, 10);
const CFontRef kNormalFontVerySmall = new CFontDesc(kDefaultFamily, 9);

CFontDesc::CFontDesc(const std::string& name, CCoord size, int32_t style) : name(name), size(size), style(style) {}

// The cached description is not copied: it keeps its default of null, so the copy builds and owns
// its own description.
CFontDesc::CFontDesc(const CFontDesc& other) : CBaseObject(other), name(other.name), size(other.size), style(other.style) {}

CFontDesc::~CFontDesc()
{
    dropDescription();
}

void CFontDesc::setName(const std::string& newName)
{
    name = newName;
    dropDescription();
}

void CFontDesc::setSize(CCoord newSize)
{
    size = newSize;
    dropDescription();
}

void CFontDesc::setStyle(int32_t newStyle)
{
    style = newStyle;
    dropDescription();
}

// Freeing and nulling the pointer makes the next getPangoDescription call rebuild the description
// from the current fields.
void CFontDesc::dropDescription()
{
    if (description)
        pango_font_description_free(description);
    description = nullptr;
}

const PangoFontDescription* CFontDesc::getPangoDescription() const
{
    if (!description)
    {
        // Built on the first call even though the method is const, which is why the pointer is
        // mutable.
        description = pango_font_description_new();
        pango_font_description_set_family(description, name.empty() ? kDefaultFamily : name.c_str());
        // The pango size is in pango units. A size of 0 becomes 12 × PANGO_SCALE, and 14 becomes
        // 14 × PANGO_SCALE.
        pango_font_description_set_absolute_size(description, (size > 0 ? size : 12) * PANGO_SCALE);
        // Only the bold and italic bits reach the description; underline and strikethrough are not
        // applied here.
        pango_font_description_set_weight(description, (style & kBoldFace) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_style(description, (style & kItalicFace) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    }
    return description;
}

} // namespace scorchwire::gui
