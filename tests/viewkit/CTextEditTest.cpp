/*
 * Drives a CTextEdit placed in a modal session, like a rename field, through key and mouse events.
 * Beginning the session focuses the field and selects its text. RenameListener logs focus changes
 * and committed values, and ends the modal session when focus is lost. The tests check the edit
 * buffer against the committed text, caret and selection positions over multi-byte UTF-8, and the
 * order of events on Return, Escape and a click outside.
 */
#include "RenderSupport.h"

#include <gtest/gtest.h>

using namespace scorchwire::gui;
using namespace scorchwire::gui::test;

namespace {
VstKeyCode typed(int32_t character, uint8_t modifier = 0)
{
    VstKeyCode code;
    code.character = character;
    code.modifier = modifier;
    return code;
}

VstKeyCode virtualKey(uint8_t virt, uint8_t modifier = 0)
{
    VstKeyCode code;
    code.virt = virt;
    code.modifier = modifier;
    return code;
}

/** Listens like the editor's rename field: ends the modal session when the field loses focus. */
class RenameListener : public ITextEditListener, public IControlListener
{
public:
    void onTextEditPlatformControlTookFocus(CTextEdit*) override { log += "took;"; }
    void onTextEditPlatformControlLostFocus(CTextEdit* edit) override
    {
        log += "lost:" + edit->getText() + ";";
        // exchange zeroes the session before ending it, so a second lost-focus call, even one
        // raised while ending, does nothing.
        if (session)
            frame->endModalViewSession(std::exchange(session, 0));
    }
    void valueChanged(CControl* control) override { log += "value:" + static_cast<CTextEdit*>(control)->getText() + ";"; }

    CFrame* frame = nullptr;
    ModalViewSessionID session = 0;
    std::string log;
};

struct TextEditFixture : ::testing::Test
{
    void SetUp() override
    {
        frame = makeFrame(400, 100);
        listener.frame = frame;
        edit = new CTextEdit(CRect(20, 20, 220, 44), &listener, 0, "Init");
        edit->registerTextEditListener(&listener);
        listener.session = frame->beginModalViewSession(edit);
    }
    void TearDown() override { frame->close(); }
    void type(const std::string& text)
    {
        for (char c : text)
        {
            // Converting through unsigned char keeps bytes of 0x80 and above from becoming
            // negative codes.
            VstKeyCode code = typed(static_cast<unsigned char>(c));
            frame->platformOnKeyDown(code);
        }
    }
    void press(uint8_t virt, uint8_t modifier = 0)
    {
        VstKeyCode code = virtualKey(virt, modifier);
        frame->platformOnKeyDown(code);
    }

    CFrame* frame = nullptr;
    CTextEdit* edit = nullptr;
    RenameListener listener;
};
} // namespace

TEST_F(TextEditFixture, ModalFieldStartsEditingWithAllTextSelected)
{
    EXPECT_TRUE(edit->isInTextEdit());
    EXPECT_EQ(frame->getFocusView(), edit);
    EXPECT_EQ(edit->getSelectionStart(), 0u);
    EXPECT_EQ(edit->getSelectionEnd(), 4u);
    EXPECT_EQ(listener.log, "took;");
}

TEST_F(TextEditFixture, TypingReplacesTheSelectionAndReturnCommits)
{
    // Typing replaces the selected "Init": "a/b", then Backspace and "c" give "a/c". The committed
    // text stays "Init" until Return.
    type("a/b");
    press(VKEY_BACK);
    type("c");
    EXPECT_EQ(edit->getEditedText(), "a/c");
    EXPECT_EQ(edit->getText(), "Init");
    press(VKEY_LEFT);
    // The caret moves from 3 to 2, and Shift+Left selects the "/" at 1..2, which ":" then
    // replaces.
    press(VKEY_LEFT, MODIFIER_SHIFT);
    EXPECT_EQ(edit->getSelectionStart(), 1u);
    EXPECT_EQ(edit->getSelectionEnd(), 2u);
    type(":");
    press(VKEY_HOME);
    press(VKEY_DELETE);
    EXPECT_EQ(edit->getEditedText(), ":c");
    // Return ends the session and removes the field from the frame, so a reference keeps it
    // readable.
    SharedPointer<CTextEdit> keep(edit);
    press(VKEY_RETURN);
    EXPECT_EQ(listener.log, "took;value::c;lost::c;");
    EXPECT_EQ(frame->getModalView(), nullptr);
    EXPECT_EQ(frame->getNbViews(), 0u);
    EXPECT_FALSE(keep->isInTextEdit());
}

TEST_F(TextEditFixture, EscapeKeepsThePreviousText)
{
    type("Other");
    SharedPointer<CTextEdit> keep(edit);
    // Escape reports the old text on losing focus and fires no value change.
    press(VKEY_ESCAPE);
    EXPECT_EQ(keep->getText(), "Init");
    EXPECT_EQ(listener.log, "took;lost:Init;");
}

TEST_F(TextEditFixture, ClickOutsideEndsEditingAndKeepsTheText)
{
    type("Lead");
    frame->platformOnMouseDown(CPoint(300, 80), kLButton);
    EXPECT_EQ(listener.log, "took;value:Lead;lost:Lead;");
    EXPECT_EQ(frame->getModalView(), nullptr);
}

TEST_F(TextEditFixture, CaretMovesOverWholeUtf8Characters)
{
    press(VKEY_END);
    // U+00E9 encodes as two bytes and U+1D11E as four. The control character 0x07 is refused.
    VstKeyCode e = typed(0xE9), note = typed(0x1D11E), control = typed(0x07);
    frame->platformOnKeyDown(e);
    frame->platformOnKeyDown(note);
    EXPECT_EQ(frame->platformOnKeyDown(control), kKeyNotHandled);
    EXPECT_EQ(edit->getEditedText(), "Init\xC3\xA9\xF0\x9D\x84\x9E");
    // Left from byte 10 skips the whole four-byte character to 6. Backspace then removes the
    // two-byte character at 4..6.
    press(VKEY_LEFT);
    EXPECT_EQ(edit->getCaretPosition(), 6u);
    press(VKEY_BACK);
    EXPECT_EQ(edit->getEditedText(), "Init\xF0\x9D\x84\x9E");
}

TEST_F(TextEditFixture, ClickPlacesTheCaretNearTheClickedCharacter)
{
    edit->setHoriAlign(kLeftText);
    // x = 21 is one pixel inside the left edge, giving caret 0. x = 210 lies past the text, giving
    // 4. Dragging back with the button held selects 0..4.
    frame->platformOnMouseDown(CPoint(21, 30), kLButton);
    EXPECT_EQ(edit->getCaretPosition(), 0u);
    frame->platformOnMouseUp(CPoint(21, 30), kLButton);
    frame->platformOnMouseDown(CPoint(210, 30), kLButton);
    EXPECT_EQ(edit->getCaretPosition(), 4u);
    frame->platformOnMouseMoved(CPoint(21, 30), kLButton);
    EXPECT_EQ(edit->getSelectionStart(), 0u);
    EXPECT_EQ(edit->getSelectionEnd(), 4u);
}
