#pragma once

#include "presets/PresetControllerPort.h"
#include "presets/PresetDisplay.h"

#include <cstdint>
#include <string>
#include <vector>

namespace scorchwire {

// The preset bookkeeping of one editor object: the preset files found in the user's preset folder
// and, after them, the factory presets shipped read-only with the plug-in, the current preset's
// index and name, loading .vstpreset and .fxp/.fxb files into controller and processor, and
// saving the current state as a .vstpreset file (never into the shipped folder). The editor owns
// it, forwards the controller's preset answers to it (showPresetName, setCurrentPresetIndex,
// setComponentChunk) and hands it its display while it is open. Every load and rename that
// reaches the processor tells the host that the state it saves has changed (setDirty).
class PresetManager {
public:
    explicit PresetManager(PresetControllerPort& controller);

    // The open editor's display and menu, or null when it closes.
    void setDisplay(PresetDisplay* display) { presetDisplay = display; }

    // Scans the user's folder (see collectPresetFiles) and then the shipped one (see
    // collectShippedPresetFiles) into presetPaths, replacing what was there: the user's presets
    // come first, so an index into them means what it meant before presets shipped with the
    // plug-in. Both folders are kept for the menu and for saving.
    void collectPresetFiles(const std::string& userFolder, const std::string& shippedFolder = {});
    const std::vector<std::string>& presetPaths() const { return paths; }
    // The first userPresetCount() entries of presetPaths are the user's, the rest shipped ones.
    size_t userPresetCount() const { return userPresets; }
    const std::string& userFolder() const { return userFolderPath; }
    const std::string& shippedFolder() const { return shippedFolderPath; }

    int32_t currentPresetIndex() const { return currentIndex; }
    void setCurrentPresetIndex(int32_t index) { currentIndex = index; }
    const std::string& presetName() const { return name; }

    // Loads by suffix: "vstpreset" as .vstpreset, "fxp" or "fxb" as program or bank chunk.
    void loadPresetFile(const std::string& path);
    // Each answers whether the file was loaded; a refused file changes nothing.
    bool loadVstPreset(const std::string& path);
    bool loadFxpChunk(const std::string& path);
    // Saves the processor's current state (asked for with "getchunk") at savePathFor(path),
    // making the user folder's sub-folders that a redirected save needs.
    bool writeVstPreset(const std::string& path);
    // Where a save aimed at `chosen` writes: the shipped presets are read-only, so a path in the
    // shipped folder becomes the same place in the user's folder (the user's own copy, which the
    // menu then offers instead of the shipped one); any other path stays.
    std::string savePathFor(const std::string& chosen) const;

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
    size_t userPresets = 0;
    std::string userFolderPath;
    std::string shippedFolderPath;
    int32_t currentIndex = -1;
    std::string name;
    std::vector<uint8_t> chunk;
};

} // namespace scorchwire
