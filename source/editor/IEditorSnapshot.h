#pragma once

#include "pluginterfaces/base/funknown.h"

namespace scorchwire {

// Offered by the plug-in's editor view (queryInterface) so that a tool in another binary can
// picture the editor without a window: open it offscreen, let display data arrive, render, or
// read what its preset menu offers.
class IEditorSnapshot : public Steinberg::FUnknown {
public:
    // Opens the window without a parent; a window opened this way never writes the settings file.
    virtual Steinberg::tresult PLUGIN_API openOffscreen() = 0;
    // Writes the open window at the zoom (1 = 800 x 494) as a PNG file.
    virtual Steinberg::tresult PLUGIN_API renderToPNG(const char* path, double zoom) = 0;
    // Writes the open window's preset menu as zero-terminated UTF-8 text, one line per entry: the
    // titles of the sub-menus that hold the entry and its own, joined by "/", and for a preset
    // file a tab and the file's path; a separator is "-". kResultFalse when no window is open or
    // the text does not fit into capacity bytes.
    virtual Steinberg::tresult PLUGIN_API describePresetMenu(char* text, Steinberg::int32 capacity) = 0;

    static const Steinberg::FUID iid;
};

DECLARE_CLASS_IID(IEditorSnapshot, 0x5C0A7C41, 0x2E3B4D6F, 0x9A1B7E22, 0x6D4F8C13)

} // namespace scorchwire
