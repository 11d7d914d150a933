/*
 * Test views and an editor for exercising the X11 frame from end to end. RecordingView keeps every
 * mouse, wheel, key and focus-loss event that reaches it. RecordingDropTarget logs each step of a
 * drag and copies the dropped data. TestEditor builds a frame around them on open. With
 * withNameField set before open, the editor watches the frame's mouse downs and runs a modal text
 * field over kNameRect, ending that session when the field loses the focus.
 */
#pragma once

#include "viewkit/VSTGUIEditor.h"
#include "viewkit/vstgui.h"

#include <string>
#include <vector>

namespace scorchwire::x11test {

namespace gui = scorchwire::gui;

/** A view that logs what reaches it and fills itself with one colour. */
class RecordingView : public gui::CView
{
public:
    RecordingView(const gui::CRect& size, const gui::CColor& colour) : CView(size), colour(colour) {}

    void draw(gui::CDrawContext* context) override
    {
        ++draws;
        context->setFillColor(colour);
        context->drawRect(getViewSize(), gui::kDrawFilled);
    }
    gui::CMouseEventResult onMouseDown(gui::CPoint& where, const gui::CButtonState& buttons) override
    {
        // Position and button state are stored for each event, so tests can check order,
        // coordinates and buttons.
        downs.push_back({where, buttons});
        return gui::kMouseEventHandled;
    }
    gui::CMouseEventResult onMouseUp(gui::CPoint& where, const gui::CButtonState& buttons) override
    {
        ups.push_back({where, buttons});
        return gui::kMouseEventHandled;
    }
    gui::CMouseEventResult onMouseMoved(gui::CPoint& where, const gui::CButtonState& buttons) override
    {
        moves.push_back({where, buttons});
        return gui::kMouseEventHandled;
    }
    gui::CMouseEventResult onMouseEntered(gui::CPoint&, const gui::CButtonState&) override
    {
        ++enters;
        return gui::kMouseEventHandled;
    }
    gui::CMouseEventResult onMouseExited(gui::CPoint&, const gui::CButtonState&) override
    {
        ++exits;
        return gui::kMouseEventHandled;
    }
    // Horizontal wheel distance goes to wheelX and every other axis to wheel, summed over events.
    bool onWheel(const gui::CPoint&, const gui::CMouseWheelAxis& axis, const float& distance,
                 const gui::CButtonState&) override
    {
        (axis == gui::kMouseWheelAxisX ? wheelX : wheel) += distance;
        return true;
    }
    int32_t onKeyDown(gui::VstKeyCode& key) override
    {
        keys.push_back(key);
        return gui::kKeyHandled;
    }
    void looseFocus() override { ++focusLost; }

    struct Mouse
    {
        gui::CPoint where;
        gui::CButtonState buttons;
    };
    gui::CColor colour;
    std::vector<Mouse> downs, ups, moves;
    std::vector<gui::VstKeyCode> keys;
    int enters = 0, exits = 0, draws = 0, focusLost = 0;
    float wheel = 0, wheelX = 0;
};

/** A drop target that logs the drag and keeps the dropped items. */
class RecordingDropTarget : public gui::IDropTarget
{
public:
    gui::DragOperation onDragEnter(gui::DragEventData) override
    {
        log += "enter;";
        return gui::DragOperation::Copy;
    }
    gui::DragOperation onDragMove(gui::DragEventData) override
    {
        log += "move;";
        return gui::DragOperation::Copy;
    }
    void onDragLeave(gui::DragEventData) override { log += "leave;"; }
    bool onDrop(gui::DragEventData data) override
    {
        log += "drop;";
        where = data.pos;
        for (uint32_t i = 0; i < data.drag->getCount(); ++i)
        {
            const void* bytes = nullptr;
            gui::IDataPackage::Type type;
            const uint32_t size = data.drag->getData(i, bytes, type);
            // getData hands back a pointer and a byte count; copying them into a string keeps the
            // item after the drag is gone.
            items.emplace_back(type, std::string(static_cast<const char*>(bytes), size));
        }
        return true;
    }
    std::string log;
    gui::CPoint where;
    std::vector<std::pair<gui::IDataPackage::Type, std::string>> items;
};

/** An editor whose frame holds one recording view at (20, 20, 220, 120) over a grey
    background, and takes drops on the whole frame. With a name field, a double click on the
    name's place (20, 150, 220, 180) opens a text field there as a modal view, as the plug-in's
    rename field does: when the field loses the focus, name takes the field's text. */
class TestEditor : public Steinberg::Vst::VSTGUIEditor, public gui::IMouseObserver, public gui::ITextEditListener
{
public:
    static constexpr gui::CRect kNameRect{20, 150, 220, 180};

    explicit TestEditor(Steinberg::ViewRect* size) : VSTGUIEditor(nullptr, size) {}

    bool PLUGIN_API open(void* parent, const PlatformType& type) override
    {
        frame = new gui::CFrame(gui::CRect(0, 0, getRect().getWidth(), getRect().getHeight()), this);
        frame->setBackgroundColor(gui::CColor(60, 60, 60, 255));
        view = new RecordingView(gui::CRect(20, 20, 220, 120), gui::CColor(255, 0, 0, 255));
        // wantsFocus and withNameField are read here, so a test must set them before open.
        view->setWantsFocus(wantsFocus);
        frame->addView(view);
        if (withNameField)
            frame->registerMouseObserver(this);
        frame->setDropTarget(&drops);
        frame->open(parent, type);
        ++opens;
        return true;
    }
    void PLUGIN_API close() override
    {
        // Pointers into the frame's views are cleared before the frame closes, since the frame
        // holds those views.
        view = nullptr;
        nameField = nullptr;
        if (frame)
            std::exchange(frame, nullptr)->close();
    }

    void onMouseEntered(gui::CView*, gui::CFrame*) override {}
    void onMouseExited(gui::CView*, gui::CFrame*) override {}
    gui::CMouseEventResult onMouseDown(gui::CFrame*, const gui::CPoint& where, const gui::CButtonState& buttons) override
    {
        // Only a double click inside kNameRect opens the field, and only while none is open; any
        // other down is reported as not handled.
        if (nameField || !buttons.isDoubleClick() || !kNameRect.pointInside(where))
            return gui::kMouseEventNotHandled;
        // The field starts with the current name, and the editor listens to it to learn when it
        // loses the focus.
        nameField = new gui::CTextEdit(kNameRect, nullptr, 0, name);
        nameField->registerTextEditListener(this);
        // The session ID is kept so the field's lost-focus callback can end the session.
        nameSession = frame->beginModalViewSession(nameField);
        return gui::kMouseEventHandled;
    }
    void onTextEditPlatformControlTookFocus(gui::CTextEdit*) override {}
    void onTextEditPlatformControlLostFocus(gui::CTextEdit* edit) override
    {
        if (edit != nameField)
            return;
        // name changes only here, when the field loses the focus, not on each keystroke.
        name = edit->getText();
        // The field is still running this call.
        retiredField = nameField;
        nameField = nullptr;
        // With nameField already cleared, a later double click can open a fresh field.
        frame->endModalViewSession(nameSession);
    }

    RecordingView* view = nullptr;
    gui::CTextEdit* nameField = nullptr;
    // Keeps the last closed field alive after its modal session ends; it is replaced when a newer
    // field closes.
    gui::SharedPointer<gui::CTextEdit> retiredField;
    gui::ModalViewSessionID nameSession = 0;
    std::string name = "Old Name";
    // The frame is given this member's address, so the editor must outlive the frame's use of it.
    RecordingDropTarget drops;
    bool wantsFocus = false;
    bool withNameField = false;
    int opens = 0;
};

} // namespace scorchwire::x11test
