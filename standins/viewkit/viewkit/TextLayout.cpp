#include "viewkit/TextLayout.h"

#include <cairo.h>
#include <pango/pangocairo.h>

namespace scorchwire::gui {

namespace {
PangoContext* sharedContext()
{
    static PangoContext* context = [] {
        auto* ctx = pango_font_map_create_context(pango_cairo_font_map_get_default());
        // Unhinted metrics scale linearly with the zoom, so text measured at 100 % matches
        // what is drawn at any zoom.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(ctx, options);
        cairo_font_options_destroy(options);
        return ctx;
    }();
    return context;
}
} // namespace

TextLayout::TextLayout(const CFontDesc& font, const std::string& text, cairo_t* cr)
{
    PangoContext* context = sharedContext();
    if (cr)
        pango_cairo_update_context(cr, context);
    else
        pango_context_set_matrix(context, nullptr);
    layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, font.getPangoDescription());
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
}

TextLayout::~TextLayout()
{
    g_object_unref(layout);
}

CPoint TextLayout::getSize() const
{
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return {static_cast<CCoord>(logical.width) / PANGO_SCALE, static_cast<CCoord>(logical.height) / PANGO_SCALE};
}

CCoord TextLayout::caretX(size_t byteIndex) const
{
    PangoRectangle pos;
    pango_layout_index_to_pos(layout, static_cast<int>(byteIndex), &pos);
    return static_cast<CCoord>(pos.x) / PANGO_SCALE;
}

size_t TextLayout::indexAtX(CCoord x) const
{
    int index = 0;
    int trailing = 0;
    pango_layout_xy_to_index(layout, static_cast<int>(x * PANGO_SCALE), 0, &index, &trailing);
    const char* text = pango_layout_get_text(layout);
    const char* p = text + index;
    for (; trailing > 0 && *p; --trailing)
        p = g_utf8_next_char(p);
    return static_cast<size_t>(p - text);
}

} // namespace scorchwire::gui
