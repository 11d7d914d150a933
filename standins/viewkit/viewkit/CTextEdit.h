#pragma once

#include "viewkit/CTextLabel.h"

#include <string>
#include <vector>

namespace scorchwire::gui {

class CTextEdit;

/** Told when a text field starts and ends editing. */
class ITextEditListener
{
public:
    virtual ~ITextEditListener() = default;
    virtual void onTextEditPlatformControlTookFocus(CTextEdit* textEdit) = 0;
    virtual void onTextEditPlatformControlLostFocus(CTextEdit* textEdit) = 0;
};

/** A single-line text field. Taking the keyboard focus starts editing (all text selected);
    Return or losing the focus keeps the typed text and reports it through valueChanged,
    Escape restores the previous text. */
class CTextEdit : public CTextLabel
{
public:
    CTextEdit(const CRect& size, IControlListener* listener, int32_t tag, const std::string& text = {},
              CBitmap* background = nullptr, int32_t style = 0);

    void registerTextEditListener(ITextEditListener* listener);
    void unregisterTextEditListener(ITextEditListener* listener);

    /** While editing, the text being typed. */
    void setText(const std::string& newText) override;
    const std::string& getEditedText() const { return editing ? editText : getText(); }
    bool isInTextEdit() const { return editing; }
    /** Byte offsets into the edited text (UTF-8 character boundaries). */
    size_t getCaretPosition() const { return caret; }
    size_t getSelectionStart() const { return std::min(anchor, caret); }
    size_t getSelectionEnd() const { return std::max(anchor, caret); }
    void setSelection(size_t start, size_t end);

    void takeFocus() override;
    void looseFocus() override;
    int32_t onKeyDown(VstKeyCode& key) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    void draw(CDrawContext* context) override;

private:
    /** Leaves edit mode, keeping or dropping the edited text. */
    void endEditing(bool keepText);
    /** Ends editing through the frame's focus, so that the frame forgets the focus too. */
    void finish(bool keepText);
    void replaceSelection(const std::string& insert);
    CCoord textOriginX() const;
    size_t indexAt(const CPoint& where) const;

    std::vector<ITextEditListener*> textEditListeners;
    std::string editText;
    size_t caret = 0;
    size_t anchor = 0;
    bool editing = false;
    bool keepOnFocusLoss = true;
};

} // namespace scorchwire::gui
