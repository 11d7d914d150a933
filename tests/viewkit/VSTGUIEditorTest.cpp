/*
 * Tests VSTGUIEditor's host-facing side with a subclass that builds, on open, a frame holding one
 * control with tag 5, and that counts its opens and closes. A recording component handler shows
 * that the control's beginEdit, the editor's performEdit and the control's endEdit reach the host
 * in that order. The test also checks which platform types attach, resizing through onSize, and
 * that removed closes the frame.
 */
#include "viewkit/VSTGUIEditor.h"

#include "viewkit/CControl.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;
namespace gui = scorchwire::gui;

namespace {
class RecordingHandler : public IComponentHandler
{
public:
    // Each call appends a token such as "b5;", so one string captures the order of the whole
    // gesture.
    tresult PLUGIN_API beginEdit(ParamID id) override { log += "b" + std::to_string(id) + ";"; return kResultOk; }
    tresult PLUGIN_API performEdit(ParamID id, ParamValue v) override
    {
        log += "p" + std::to_string(id) + "=" + std::to_string(v) + ";";
        return kResultOk;
    }
    tresult PLUGIN_API endEdit(ParamID id) override { log += "e" + std::to_string(id) + ";"; return kResultOk; }
    tresult PLUGIN_API restartComponent(int32) override { return kResultOk; }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override { *obj = nullptr; return kNoInterface; }
    // The handler lives on the stack, so reference counting is a no-op that never deletes it.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
    std::string log;
};

class TestEditor : public VSTGUIEditor
{
public:
    using VSTGUIEditor::VSTGUIEditor;
    bool PLUGIN_API open(void* parent, const PlatformType& type) override
    {
        frame = new gui::CFrame(gui::CRect(0, 0, getRect().getWidth(), getRect().getHeight()), this);
        control = new gui::CControl(gui::CRect(0, 0, 10, 10), nullptr, 5);
        frame->addView(control);
        frame->open(parent, type);
        ++opens;
        return true;
    }
    void PLUGIN_API close() override
    {
        if (frame)
            std::exchange(frame, nullptr)->close();
        ++closes;
    }
    gui::CControl* control = nullptr;
    int opens = 0, closes = 0;
};
} // namespace

TEST(VSTGUIEditorTest, AttachOpensAnOffscreenFrameAndGesturesReachTheHost)
{
    EditController controller;
    RecordingHandler handler;
    controller.setComponentHandler(&handler);
    ViewRect rect(0, 0, 800, 494);
    auto* editor = new TestEditor(&controller, &rect);
    EXPECT_EQ(editor->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
    EXPECT_EQ(editor->isPlatformTypeSupported(kPlatformTypeHWND), kResultFalse);
    // An unsupported platform type is refused before open is ever called, so opens stays 0.
    EXPECT_EQ(editor->attached(nullptr, kPlatformTypeHWND), kResultFalse);
    EXPECT_EQ(editor->opens, 0);
    ASSERT_EQ(editor->attached(reinterpret_cast<void*>(0x1234), kPlatformTypeX11EmbedWindowID), kResultOk);
    ASSERT_NE(editor->getFrame(), nullptr);
    EXPECT_EQ(editor->getFrame()->getEditor(), editor);

    editor->control->beginEdit();
    editor->performEdit(5, 0.25);
    editor->control->endEdit();
    // std::to_string prints a double with six decimals, hence "0.250000".
    EXPECT_EQ(handler.log, "b5;p5=0.250000;e5;");

    ViewRect bigger(0, 0, 1200, 741);
    EXPECT_EQ(editor->onSize(&bigger), kResultOk);
    EXPECT_EQ(editor->getFrame()->getWidth(), 1200);
    EXPECT_EQ(editor->canResize(), kResultFalse);
    ViewRect size;
    editor->getSize(&size);
    EXPECT_EQ(size.getWidth(), 1200);

    EXPECT_EQ(editor->removed(), kResultOk);
    EXPECT_EQ(editor->closes, 1);
    EXPECT_EQ(editor->getFrame(), nullptr);
    // The editor was created with new; release drops the test's reference to it.
    editor->release();
}
