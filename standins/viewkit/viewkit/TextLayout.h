#pragma once

#include "viewkit/CFontDesc.h"

#include <string>

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;

namespace scorchwire::gui {

/** One line of text laid out by pango in a font. Created for a cairo context (drawing) or
    for none (measuring in unscaled units; both use unhinted metrics, so they agree). The
    layout is shared with later requests for the same text and font: read it, never change it. */
class TextLayout
{
public:
    TextLayout(const CFontDesc& font, const std::string& text, cairo_t* cr = nullptr);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    PangoLayout* get() const { return layout; }
    /** Logical size: advance width and line height. */
    CPoint getSize() const;
    /** x of the caret before the byte at index (index = text length gives the end). */
    CCoord caretX(size_t byteIndex) const;
    /** The byte index of the character boundary nearest to x. */
    size_t indexAtX(CCoord x) const;

private:
    PangoLayout* layout;
};

} // namespace scorchwire::gui
