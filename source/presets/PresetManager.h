#pragma once

#include "presets/PresetControllerPort.h"
#include "presets/PresetDisplay.h"

#include <cstdint>
#include <string>
#include <vector>

namespace scorchwire {

// The preset bookkeeping of one editor object: the preset files found in the preset folder, the
// current preset's index and name, loading .vstpreset and .fxp/.fxb files into controller and
// processor, and saving the current state as a .vstpreset file. The editor owns it, forwards
// the controller's preset answers to it (showPresetName, setCurrentPresetIndex,
// setComponentChunk) and hands it its display while it is open. Every load and rename that
// reaches the processor tells the host that the state it saves has changed (setDirty).
class PresetManager {
public:
    explicit PresetManager(PresetControllerPort& controller);

    // The open editor's display and menu, or null when it closes.
    void setDisplay(PresetDisplay* display) { presetDisplay = display; }

    // Scans the folder (see collectPresetFiles) into presetPaths, replacing what was there.
    void collectPresetFiles(const std::string& folder);
    const std::vector<std::string>& presetPaths() const { return paths; }

    int32_t currentPresetIndex() const { return currentIndex; }
    void setCurrentPresetIndex(int32_t index) { currentIndex = index; }
    const std::string& presetName() const { return name; }

    // Loads by suffix: "vstpreset" as .vstpreset, "fxp" or "fxb" as program or bank chunk.
    void loadPresetFile(const std::string& path);
    // Each answers whether the file was loaded; a refused file changes nothing.
    bool loadVstPreset(const std::string& path);
    bool loadFxpChunk(const std::string& path);
    // Saves the processor's current state (asked for with "getchunk").
    bool writeVstPreset(const std::string& path);

    // The arrow buttons: step through presetPaths (wrapping), load and mark the new current file.
    void previousPreset();
    void nextPreset();
    // A file picked in the preset menu: load it, make it current when it is one of presetPaths,
    // and mark it.
    void loadPickedPreset(const std::string& path);

    // The processor's preset name: true only when it differs from the held one and the display
    // showed it.
    bool showPresetName(const std::string& newName);
    // The processor's answer to "getchunk", kept for the file being written.
    void setComponentChunk(const uint8_t* bytes, uint32_t size);
    const std::vector<uint8_t>& componentChunk() const { return chunk; }

    // Editor opening: asks the processor for its preset name (before the display is made) and
    // for the current preset index (after the window shows), which it answers at once.
    void requestPresetName();
    int32_t requestCurrentPresetIndex();
    // Editor closing: the processor keeps the index for the next opening.
    void saveCurrentPresetIndex();
    // Renames the current preset (sanitised; nothing is sent for an empty name).
    void renamePreset(const std::string& newName);

    // The name the save dialog proposes: the preset name (or "Default") + ".vstpreset".
    std::string defaultSaveFileName() const;

private:
    void stepTo(int32_t index);
    // Sends a fresh message that fill writes; kResultFalse when none could be made.
    template <typename Fill>
    Steinberg::tresult send(Fill&& fill);
    void sendRename(const std::string& newName);

    PresetControllerPort& controller;
    PresetDisplay* presetDisplay = nullptr;
    std::vector<std::string> paths;
    int32_t currentIndex = -1;
    std::string name;
    std::vector<uint8_t> chunk;
};

} // namespace scorchwire
