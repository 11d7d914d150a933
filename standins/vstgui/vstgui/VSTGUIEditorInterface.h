#pragma once

#include <cstdint>

namespace scorchwire::gui {

class CFrame;

/** What the view layer needs of the editor that owns a frame. */
class VSTGUIEditorInterface
{
public:
    virtual ~VSTGUIEditorInterface() = default;
    virtual void beginEdit(int32_t /*index*/) {}
    virtual void endEdit(int32_t /*index*/) {}
    virtual CFrame* getFrame() const { return nullptr; }
};

} // namespace scorchwire::gui
