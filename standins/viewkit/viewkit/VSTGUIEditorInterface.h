#pragma once

#include <cstdint>

namespace scorchwire::gui {

class CFrame;
struct PlatformFrameConfig;

/** What the view layer needs of the editor that owns a frame. */
class VSTGUIEditorInterface
{
public:
    virtual ~VSTGUIEditorInterface() = default;
    virtual void beginEdit(int32_t /*index*/) {}
    virtual void endEdit(int32_t /*index*/) {}
    virtual CFrame* getFrame() const { return nullptr; }
    /** How the frame's native window is made (the host's run loop, its screen scale). */
    virtual const PlatformFrameConfig* getPlatformFrameConfig() const { return nullptr; }
};

} // namespace scorchwire::gui
