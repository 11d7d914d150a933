#include "viewkit/TextLayout.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace scorchwire::gui {

namespace {
// Past this many layouts a cache starts afresh, so text that changes on every draw (a field
// being typed in, a changing read-out) cannot grow it without bound.
constexpr size_t kMaxLayoutsPerCache = 256;
// One drawing cache per device scale (zoom) and target kind in use at a time.
constexpr size_t kMaxDrawingCaches = 8;

PangoContext* createContext()
{
    auto* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    // Unhinted metrics scale linearly with the zoom, so text measured at 100 % matches
    // what is drawn at any zoom.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    return context;
}

/** Laying text out (itemising, shaping) costs more than drawing it, and labels draw the same
    text over and over: layouts are kept per pango context, keyed by font values and text, so a
    font changed after use simply finds other entries. A context's settings never change after
    it is set up, which is what makes a kept layout identical to a fresh one. */
class LayoutCache
{
public:
    LayoutCache() : context(createContext()) {}
    ~LayoutCache()
    {
        clear();
        g_object_unref(context);
    }
    LayoutCache(const LayoutCache&) = delete;
    LayoutCache& operator=(const LayoutCache&) = delete;

    PangoContext* getContext() const { return context; }

    /** A new reference to the layout of text in font. */
    PangoLayout* acquire(const CFontDesc& font, const std::string& text)
    {
        std::string key = keyFor(font, text);
        auto it = layouts.find(key);
        if (it == layouts.end())
        {
            if (layouts.size() >= kMaxLayoutsPerCache)
                clear();
            PangoLayout* layout = pango_layout_new(context);
            pango_layout_set_font_description(layout, font.getPangoDescription());
            pango_layout_set_single_paragraph_mode(layout, TRUE);
            pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
            it = layouts.emplace(std::move(key), layout).first;
        }
        return static_cast<PangoLayout*>(g_object_ref(it->second));
    }

private:
    static std::string keyFor(const CFontDesc& font, const std::string& text)
    {
        const CCoord size = font.getSize();
        const int32_t style = font.getStyle();
        std::string key;
        key.reserve(font.getName().size() + 1 + sizeof(size) + sizeof(style) + text.size());
        key.append(font.getName()).push_back('\0');
        key.append(reinterpret_cast<const char*>(&size), sizeof(size));
        key.append(reinterpret_cast<const char*>(&style), sizeof(style));
        key.append(text);
        return key;
    }

    void clear()
    {
        for (auto& entry : layouts)
            g_object_unref(entry.second);
        layouts.clear();
    }

    PangoContext* context;
    std::unordered_map<std::string, PangoLayout*> layouts;
};

/** For measuring: a context with no transform and no target. */
LayoutCache& measuringCache()
{
    static LayoutCache cache;
    return cache;
}

/** For drawing: one context per distinct set of what pango takes from a cairo context (the
    transform without its offset, the target surface's font options). */
class DrawingCaches
{
public:
    DrawingCaches() : scratchOptions(cairo_font_options_create()) {}
    ~DrawingCaches()
    {
        for (auto& entry : entries)
            cairo_font_options_destroy(entry.surfaceOptions);
        cairo_font_options_destroy(scratchOptions);
    }
    DrawingCaches(const DrawingCaches&) = delete;
    DrawingCaches& operator=(const DrawingCaches&) = delete;

    LayoutCache& forTarget(cairo_t* cr)
    {
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        cairo_surface_get_font_options(cairo_get_target(cr), scratchOptions);
        for (auto& entry : entries)
            if (entry.xx == m.xx && entry.yx == m.yx && entry.xy == m.xy && entry.yy == m.yy
                && cairo_font_options_equal(entry.surfaceOptions, scratchOptions))
                return *entry.cache;
        if (entries.size() >= kMaxDrawingCaches)
        {
            cairo_font_options_destroy(entries.front().surfaceOptions);
            entries.erase(entries.begin());
        }
        auto cache = std::make_unique<LayoutCache>();
        pango_cairo_update_context(cr, cache->getContext());
        entries.push_back({m.xx, m.yx, m.xy, m.yy, cairo_font_options_copy(scratchOptions), std::move(cache)});
        return *entries.back().cache;
    }

private:
    struct Entry
    {
        double xx, yx, xy, yy;
        cairo_font_options_t* surfaceOptions;
        std::unique_ptr<LayoutCache> cache;
    };

    cairo_font_options_t* scratchOptions;
    std::vector<Entry> entries;
};

LayoutCache& drawingCache(cairo_t* cr)
{
    static DrawingCaches caches;
    return caches.forTarget(cr);
}
} // namespace

TextLayout::TextLayout(const CFontDesc& font, const std::string& text, cairo_t* cr)
: layout((cr ? drawingCache(cr) : measuringCache()).acquire(font, text))
{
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
