/*
 * Implements a single-line text field that edits a private copy of its label text in place.
 * takeFocus copies the label text into editText with everything selected. Keys and mouse clicks
 * move caret and anchor, which are byte offsets kept on UTF-8 character starts, and
 * replaceSelection splices text between them. endEditing either writes editText back through
 * CTextLabel::setText and valueChanged or drops it. finish clears the frame's focus when this view
 * holds it, so that the frame's looseFocus call ends editing with the flag finish stored.
 * Registered listeners hear each start and end of editing.
 */
#include "viewkit/CTextEdit.h"

#include "viewkit/CFrame.h"
#include "viewkit/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace scorchwire::gui {

namespace {
// Filled behind the selected range before the text is drawn over it.
constexpr CColor kSelectionColor(70, 110, 170, 200);

bool isContinuationByte(char c)
{
    // UTF-8 continuation bytes have 10 as their top two bits; masking with 0xC0 keeps those bits,
    // so 0xA9 gives 0x80 and counts as a continuation.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Steps one byte, then past any continuation bytes. For the bytes 61 C3 A9, index 1 moves to 2,
// and 2 is a continuation byte, so the result is 3.
size_t nextBoundary(const std::string& s, size_t i)
{
    if (i >= s.size())
        return s.size();
    ++i;
    while (i < s.size() && isContinuationByte(s[i]))
        ++i;
    return i;
}

// Mirror of nextBoundary. For 61 C3 A9, index 3 moves to 2, which is a continuation byte, so it
// moves again to 1; the result never goes below 0.
size_t previousBoundary(const std::string& s, size_t i)
{
    if (i == 0)
        return 0;
    --i;
    while (i > 0 && isContinuationByte(s[i]))
        --i;
    return i;
}

// Standard UTF-8 encoding of one code point; 0xE9 is below 0x800, so it becomes 0xC0|3 = 0xC3
// followed by 0x80|0x29 = 0xA9.
std::string encodeUtf8(int32_t c)
{
    std::string out;
    if (c < 0x80)
        out += static_cast<char>(c);
    else if (c < 0x800)
    {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

bool isTypable(int32_t c)
{
    // Rejects control codes below space, DEL, negative values, surrogate halves and values past
    // the Unicode range, so only characters that encode to valid UTF-8 reach encodeUtf8.
    return c >= 0x20 && c != 0x7F && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}
} // namespace

CTextEdit::CTextEdit(const CRect& size, IControlListener* listener, int32_t tag, const std::string& text,
                     CBitmap* background, int32_t style)
: CTextLabel(size, text, background, style)
{
    setListener(listener);
    setTag(tag);
    setWantsFocus(true);
}

void CTextEdit::registerTextEditListener(ITextEditListener* listener)
{
    // Null and already-registered listeners are ignored, so each listener hears every event once.
    if (listener && std::find(textEditListeners.begin(), textEditListeners.end(), listener) == textEditListeners.end())
        textEditListeners.push_back(listener);
}

void CTextEdit::unregisterTextEditListener(ITextEditListener* listener)
{
    textEditListeners.erase(std::remove(textEditListeners.begin(), textEditListeners.end(), listener),
                            textEditListeners.end());
}

void CTextEdit::setText(const std::string& newText)
{
    // While editing, the label text is left alone: the new text replaces only the edit buffer,
    // with the caret collapsed at its end.
    if (editing)
    {
        editText = newText;
        caret = anchor = editText.size();
        invalid();
        return;
    }
    CTextLabel::setText(newText);
}

void CTextEdit::setSelection(size_t start, size_t end)
{
    // Clamps to the text length and backs up to a character start; in the bytes 61 C3 A9, offset 2
    // snaps to 1 and offset 99 snaps to 3.
    auto snap = [&](size_t i) {
        i = std::min(i, editText.size());
        while (i > 0 && i < editText.size() && isContinuationByte(editText[i]))
            --i;
        return i;
    };
    anchor = snap(start);
    caret = snap(end);
    invalid();
}

void CTextEdit::takeFocus()
{
    // A repeated call does not reset the selection or notify listeners again.
    if (editing)
        return;
    editing = true;
    // Reset on each start, so losing the focus keeps the text unless finish(false) stored false.
    keepOnFocusLoss = true;
    editText = getText();
    anchor = 0;
    caret = editText.size();
    invalid();
    // Keeps the view alive while listeners run; listeners are called over a copy, so one may
    // unregister during its callback.
    SharedPointer<CView> keep(this);
    for (auto* listener : std::vector<ITextEditListener*>(textEditListeners))
        listener->onTextEditPlatformControlTookFocus(this);
}

void CTextEdit::looseFocus()
{
    endEditing(keepOnFocusLoss);
}

void CTextEdit::endEditing(bool keepText)
{
    if (!editing)
        return;
    SharedPointer<CView> keep(this);
    // Cleared before the write-back, so valueChanged handlers and listeners see a label that is no
    // longer editing, and a re-entrant call returns early.
    editing = false;
    if (keepText)
    {
        CTextLabel::setText(editText);
        // Called even when the text is unchanged, although CTextLabel::setText then requests no
        // redraw.
        valueChanged();
    }
    invalid();
    for (auto* listener : std::vector<ITextEditListener*>(textEditListeners))
        listener->onTextEditPlatformControlLostFocus(this);
}

void CTextEdit::finish(bool keepText)
{
    // Stored first because ending through the frame's focus arrives in looseFocus, which reads
    // this flag.
    keepOnFocusLoss = keepText;
    CFrame* frame = getFrame();
    if (frame && frame->getFocusView() == this)
        frame->setFocusView(nullptr);
    else
        endEditing(keepText);
}

void CTextEdit::replaceSelection(const std::string& insert)
{
    const size_t start = getSelectionStart();
    // Replaces the byte range [start, end). In "abcd" with anchor 1, caret 3 and insert "X", the
    // result is "aXd" with the caret at 2; an empty insert just deletes.
    editText.replace(start, getSelectionEnd() - start, insert);
    caret = anchor = start + insert.size();
    invalid();
}

int32_t CTextEdit::onKeyDown(VstKeyCode& key)
{
    if (!editing)
        return kKeyNotHandled;
    // With Shift held, caret moves leave the anchor in place, so the selection grows or shrinks.
    const bool shift = key.modifier & MODIFIER_SHIFT;
    auto moveTo = [&](size_t position) {
        caret = position;
        if (!shift)
            anchor = caret;
        invalid();
    };
    switch (key.virt)
    {
        case VKEY_RETURN:
        case VKEY_ENTER: finish(true); return kKeyHandled;
        case VKEY_ESCAPE: finish(false); return kKeyHandled;
        case VKEY_LEFT:
            // Without Shift, an existing selection collapses to its start instead of the caret
            // moving one character.
            moveTo(!shift && anchor != caret ? getSelectionStart() : previousBoundary(editText, caret));
            return kKeyHandled;
        case VKEY_RIGHT:
            moveTo(!shift && anchor != caret ? getSelectionEnd() : nextBoundary(editText, caret));
            return kKeyHandled;
        case VKEY_HOME: moveTo(0); return kKeyHandled;
        case VKEY_END: moveTo(editText.size()); return kKeyHandled;
        case VKEY_BACK:
            // With no selection, the previous character is selected first, so one path deletes
            // both a selection and a single character; at offset 0 nothing is removed.
            if (anchor == caret)
                anchor = previousBoundary(editText, caret);
            replaceSelection({});
            return kKeyHandled;
        case VKEY_DELETE:
            if (anchor == caret)
                anchor = nextBoundary(editText, caret);
            replaceSelection({});
            return kKeyHandled;
        case VKEY_SPACE: replaceSelection(" "); return kKeyHandled;
        default: break;
    }
    // Control or Command shortcuts other than select-all are passed on rather than typed as
    // letters.
    if (key.modifier & (MODIFIER_CONTROL | MODIFIER_COMMAND))
    {
        if (key.character == 'a' || key.character == 'A')
        {
            setSelection(0, editText.size());
            return kKeyHandled;
        }
        return kKeyNotHandled;
    }
    if (!isTypable(key.character))
        return kKeyNotHandled;
    replaceSelection(encodeUtf8(key.character));
    return kKeyHandled;
}

CCoord CTextEdit::textOriginX() const
{
    // Left edge of the laid-out text, matching where drawString aligns it: in a view from 0 to 100
    // with inset 4 and text width 40, centred text starts at 4 + (92 - 40) / 2 = 30.
    const CCoord left = viewSize.left + getTextInset().x;
    const CCoord right = viewSize.right - getTextInset().x;
    const CCoord width = TextLayout(*getFont(), editText).getSize().x;
    switch (getHoriAlign())
    {
        case kLeftText: return left;
        case kRightText: return right - width;
        default: return left + (right - left - width) / 2;
    }
}

size_t CTextEdit::indexAt(const CPoint& where) const
{
    // Converts the point to an x relative to the text's start before TextLayout maps it to a byte
    // offset.
    return TextLayout(*getFont(), editText).indexAtX(where.x - textOriginX());
}

CMouseEventResult CTextEdit::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // Focus is requested through the frame when there is one; without a frame, editing starts
    // directly.
    if (!editing)
    {
        if (CFrame* frame = getFrame())
            frame->setFocusView(this);
        else
            takeFocus();
    }
    // If editing did not start, the click is consumed but sets no caret.
    if (!editing)
        return kMouseEventHandled;
    if (buttons.isDoubleClick())
        setSelection(0, editText.size());
    else
    {
        caret = indexAt(where);
        // Shift-click keeps the anchor, which extends the selection to the click point.
        if (!(buttons & kShift))
            anchor = caret;
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CTextEdit::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    // Dragging moves only the caret, so the selection stretches from the anchor set on mouse-down.
    if (editing && buttons.isLeftButton())
    {
        caret = indexAt(where);
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CTextEdit::onMouseUp(CPoint&, const CButtonState&)
{
    return kMouseEventHandled;
}

void CTextEdit::draw(CDrawContext* context)
{
    if (!editing)
    {
        CTextLabel::draw(context);
        return;
    }
    drawBack(context);
    const CCoord x0 = textOriginX();
    TextLayout layout(*getFont(), editText);
    const CCoord lineHeight = layout.getSize().y;
    // The line is centred vertically in the view; the selection and the caret share this top and
    // height.
    const CCoord top = viewSize.top + (viewSize.getHeight() - lineHeight) / 2;
    if (anchor != caret)
    {
        context->setFillColor(kSelectionColor);
        context->drawRect(CRect(x0 + layout.caretX(getSelectionStart()), top, x0 + layout.caretX(getSelectionEnd()),
                                top + lineHeight),
                          kDrawFilled);
    }
    CRect textRect = viewSize;
    textRect.inset(getTextInset());
    context->setFont(getFont());
    context->setFontColor(getFontColor());
    context->drawString(editText, textRect, getHoriAlign(), getAntialias());
    // Rounded to a whole unit and one unit wide, so the caret bar lands on a pixel column.
    const CCoord caretX = std::round(x0 + layout.caretX(caret));
    context->setFillColor(getFontColor());
    context->drawRect(CRect(caretX, top, caretX + 1, top + lineHeight), kDrawFilled);
    // Marks the view as drawn.
    setDirty(false);
}

} // namespace scorchwire::gui
