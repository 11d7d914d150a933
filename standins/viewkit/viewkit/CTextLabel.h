/*
 * Declares a display that owns one string. setText is virtual so CTextEdit can send it into its
 * edit buffer while editing.
 */
#pragma once

#include "viewkit/CParamDisplay.h"

#include <string>

namespace scorchwire::gui {

/** A one-line text. */
class CTextLabel : public CParamDisplay
{
public:
    explicit CTextLabel(const CRect& size, const std::string& text = {}, CBitmap* background = nullptr,
                        int32_t style = 0);

    virtual void setText(const std::string& newText);
    const std::string& getText() const { return text; }

    void draw(CDrawContext* context) override;

private:
    std::string text;
};

} // namespace scorchwire::gui
