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
    bool onWheel(const gui::CPoint&, const float& distance, const gui::CButtonState&) override
    {
        wheel += distance;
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
    float wheel = 0;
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
            items.emplace_back(type, std::string(static_cast<const char*>(bytes), size));
        }
        return true;
    }
    std::string log;
    gui::CPoint where;
    std::vector<std::pair<gui::IDataPackage::Type, std::string>> items;
};

/** An editor whose frame holds one recording view at (20, 20, 220, 120) over a grey
    background, and takes drops on the whole frame. */
class TestEditor : public Steinberg::Vst::VSTGUIEditor
{
public:
    explicit TestEditor(Steinberg::ViewRect* size) : VSTGUIEditor(nullptr, size) {}

    bool PLUGIN_API open(void* parent, const PlatformType& type) override
    {
        frame = new gui::CFrame(gui::CRect(0, 0, getRect().getWidth(), getRect().getHeight()), this);
        frame->setBackgroundColor(gui::CColor(60, 60, 60, 255));
        view = new RecordingView(gui::CRect(20, 20, 220, 120), gui::CColor(255, 0, 0, 255));
        view->setWantsFocus(wantsFocus);
        frame->addView(view);
        frame->setDropTarget(&drops);
        frame->open(parent, type);
        ++opens;
        return true;
    }
    void PLUGIN_API close() override
    {
        view = nullptr;
        if (frame)
            std::exchange(frame, nullptr)->close();
    }

    RecordingView* view = nullptr;
    RecordingDropTarget drops;
    bool wantsFocus = false;
    int opens = 0;
};

} // namespace scorchwire::x11test
