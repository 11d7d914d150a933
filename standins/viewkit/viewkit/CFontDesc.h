#pragma once

#include "viewkit/CBaseObject.h"
#include "viewkit/CRect.h"

#include <cstdint>
#include <string>

typedef struct _PangoFontDescription PangoFontDescription;

namespace scorchwire::gui {

enum CTxtFace : int32_t
{
    kNormalFace = 0,
    kBoldFace = 1 << 1,
    kItalicFace = 1 << 2,
    kUnderlineFace = 1 << 3,
    kStrikethroughFace = 1 << 4,
};

/** A font by family name, size in pixels and style. fontconfig picks the face; an unknown
    family falls back to fontconfig's substitute. */
class CFontDesc : public CBaseObject
{
public:
    explicit CFontDesc(const std::string& name = {}, CCoord size = 0, int32_t style = kNormalFace);
    CFontDesc(const CFontDesc& other);
    ~CFontDesc() override;

    const std::string& getName() const { return name; }
    CCoord getSize() const { return size; }
    int32_t getStyle() const { return style; }
    void setName(const std::string& newName);
    void setSize(CCoord newSize);
    void setStyle(int32_t newStyle);

    /** The pango description of this font, owned by the font. */
    const PangoFontDescription* getPangoDescription() const;

private:
    void dropDescription();

    std::string name;
    CCoord size;
    int32_t style;
    mutable PangoFontDescription* description = nullptr;
};

using CFontRef = CFontDesc*;

/** The shared default fonts (never released). */
extern const CFontRef kSystemFont;
extern const CFontRef kNormalFontVeryBig;
extern const CFontRef kNormalFontBig;
extern const CFontRef kNormalFont;
extern const CFontRef kNormalFontSmall;
extern const CFontRef kNormalFontSmaller;
extern const CFontRef kNormalFontVerySmall;

} // namespace scorchwire::gui
