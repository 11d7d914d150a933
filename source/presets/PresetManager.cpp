/*
 * Drives preset loading, saving, stepping and naming for the editor through a
 * PresetControllerPort. Loading parses a file, hands the state to the controller, then sends it to
 * the processor as a message. Saving sends a state request and relies on the answer reaching
 * setComponentChunk inside sendMessage. paths holds the user's presets first (userPresets of
 * them), then the shipped ones, and currentIndex points into it.
 */
#include "presets/PresetManager.h"

#include "presets/FxpChunkFormat.h"
#include "presets/PresetFileReader.h"
#include "presets/PresetFolder.h"
#include "presets/PresetNames.h"
#include "presets/VstPresetFormat.h"
#include "model/Messages.h"

#include "public.sdk/source/common/memorystream.h"

#include <cstdio>
#include <filesystem>

namespace scorchwire {

using namespace Steinberg;

namespace {

constexpr const char* kDefaultSaveName = "Default";
constexpr const char* kVstPresetSuffix = "vstpreset";
constexpr const char* kFxpSuffix = "fxp";
constexpr const char* kFxbSuffix = "fxb";

// A read-only stream over bytes that stay alive for the call.
IPtr<MemoryStream> streamOver(const std::vector<uint8_t>& bytes)
{
    // owned() adopts the new stream's reference, so the IPtr releases it when the call ends.
    return owned(new MemoryStream(const_cast<uint8_t*>(bytes.data()), static_cast<TSize>(bytes.size())));
}

bool writeWholeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // Both results are checked, since a write error can surface only at fclose.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

} // namespace

PresetManager::PresetManager(PresetControllerPort& controller) : controller(controller)
{
}

void PresetManager::collectPresetFiles(const std::string& userFolder, const std::string& shippedFolder)
{
    // The folders are kept for savePathFor; the user's paths are passed in so that shipped copies
    // of them are left out.
    userFolderPath = userFolder;
    shippedFolderPath = shippedFolder;
    paths.clear();
    scorchwire::collectPresetFiles(userFolder, paths);
    userPresets = paths.size();
    const std::vector<std::string> shipped = collectShippedPresetFiles(shippedFolder, userFolder, paths);
    paths.insert(paths.end(), shipped.begin(), shipped.end());
}

template <typename Fill>
tresult PresetManager::send(Fill&& fill)
{
    // owned() adopts the reference allocateMessage gives; with no message, fill is never called.
    IPtr<Vst::IMessage> message = owned(controller.allocateMessage());
    if (!message)
        return kResultFalse;
    fill(*message);
    return controller.sendMessage(message);
}

void PresetManager::loadPresetFile(const std::string& path)
{
    if (path.empty())
        return;
    // Other suffixes load nothing, and the loaders' results are dropped.
    if (endsWith(path, kVstPresetSuffix))
        loadVstPreset(path);
    if (endsWith(path, kFxpSuffix) || endsWith(path, kFxbSuffix))
        loadFxpChunk(path);
}

bool PresetManager::loadVstPreset(const std::string& path)
{
    std::vector<uint8_t> file;
    VstPresetChunks chunks;
    if (!readPresetFile(path, file) || !parseVstPreset(file.data(), file.size(), chunks))
        return false;

    // The controller's result is not checked; only the processor's answer below can stop the load.
    controller.setComponentState(streamOver(chunks.componentState));

    bool sent = false;
    const tresult loaded = send([&](Vst::IMessage& m) {
        msg::write(m, msg::kLoadPresetState, chunks.componentState.data(),
                   static_cast<uint32_t>(chunks.componentState.size()));
        sent = true;
    });
    // A message that could not be allocated leaves sent false, and loading goes on. A processor
    // that received the state and refused it stops the load before the rename and setDirty.
    if (sent && loaded != kResultOk)
        return false;

    // An empty cleaned name keeps the previous preset name.
    const std::string newName = sanitizePresetName(presetBaseName(path));
    if (!newName.empty())
        sendRename(newName);

    if (chunks.hasControllerState)
        controller.setControllerState(streamOver(chunks.controllerState));
    controller.setDirty();
    return true;
}

bool PresetManager::loadFxpChunk(const std::string& path)
{
    std::vector<uint8_t> file;
    std::vector<uint8_t> state;
    if (!readPresetFile(path, file) || !parseFxpChunk(file.data(), file.size(), state))
        return false;
    controller.setComponentState(streamOver(state));
    // The processor's result is ignored here, and .fxp/.fxb loads send no rename.
    send([&](Vst::IMessage& m) { msg::write(m, msg::kLoadChunkState, state.data(), static_cast<uint32_t>(state.size())); });
    controller.setDirty();
    return true;
}

bool PresetManager::writeVstPreset(const std::string& path)
{
    if (path.empty())
        return false;
    // A state held from an earlier request must not be saved as the current one.
    chunk.clear();
    // The answer arrives inside sendMessage and fills chunk through setComponentChunk; a chunk
    // still empty means no usable answer.
    send([](Vst::IMessage& m) { msg::write(m, msg::kStateRequest); });
    if (chunk.empty())
        return false;
    // Parent folders are created only for a redirected target; errors are ignored, and a missing
    // folder makes the write fail.
    const std::string target = savePathFor(path);
    if (target != path) {
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ignored);
    }
    return writeWholeFile(target, buildVstPreset(chunk.data(), chunk.size()));
}

std::string PresetManager::savePathFor(const std::string& chosen) const
{
    const std::string below = pathBelowFolder(shippedFolderPath, chosen);
    // Shipped folder /s, chosen /s/Drive/Warm.vstpreset and user folder /u give
    // /u/Drive/Warm.vstpreset; a path outside /s stays as chosen.
    return below.empty() || userFolderPath.empty() ? chosen : userFolderPath + "/" + below;
}

void PresetManager::stepTo(int32_t index)
{
    // index must be inside paths; currentIndex is set even when the load fails.
    currentIndex = index;
    const std::string& path = paths[static_cast<size_t>(index)];
    loadPresetFile(path);
    if (presetDisplay)
        presetDisplay->markCurrentPreset(path);
}

void PresetManager::previousPreset()
{
    if (paths.empty())
        return;
    const int32_t count = static_cast<int32_t>(paths.size());
    const int32_t i = currentIndex;
    // With 5 presets, i = 3 steps to 2, while i = 0 or any out-of-range i wraps to 4.
    stepTo(i < 1 || i > count ? count - 1 : i - 1);
}

void PresetManager::nextPreset()
{
    if (paths.empty())
        return;
    const int32_t count = static_cast<int32_t>(paths.size());
    const int32_t i = currentIndex;
    // With 5 presets, i = -1 steps to 0, i = 4 wraps to 0, and i = 2 steps to 3.
    stepTo(i >= -1 && i + 1 < count ? i + 1 : 0);
}

void PresetManager::loadPickedPreset(const std::string& path)
{
    if (path.empty())
        return;
    loadPresetFile(path);
    // A picked path that is not in the list leaves currentIndex unchanged.
    for (size_t i = 0; i < paths.size(); ++i) {
        if (paths[i] == path) {
            currentIndex = static_cast<int32_t>(i);
            break;
        }
    }
    if (presetDisplay)
        presetDisplay->markCurrentPreset(path);
}

bool PresetManager::showPresetName(const std::string& newName)
{
    // An unchanged name returns false without a redraw; a new name is remembered even with no
    // display.
    if (newName == name)
        return false;
    name = newName;
    return presetDisplay && presetDisplay->displayPresetName(name);
}

void PresetManager::setComponentChunk(const uint8_t* bytes, uint32_t size)
{
    // Nothing a preset file could hold is larger; a bigger answer is not a state.
    if (!bytes || size == 0 || size > kMaxPresetFileBytes - vstpreset::kFixedBytes) {
        chunk.clear();
        return;
    }
    chunk.assign(bytes, bytes + size);
}

void PresetManager::requestPresetName()
{
    send([](Vst::IMessage& m) { msg::write(m, msg::kPresetNameRequest); });
}

int32_t PresetManager::requestCurrentPresetIndex()
{
    send([](Vst::IMessage& m) { msg::write(m, msg::kPresetIndexRequest); });
    // currentIndex is read after sendMessage, so an answer delivered inside the call is included.
    return currentIndex;
}

void PresetManager::saveCurrentPresetIndex()
{
    send([&](Vst::IMessage& m) { msg::write(m, msg::kSavePresetIndex, currentIndex); });
}

void PresetManager::renamePreset(const std::string& newName)
{
    const std::string cleaned = sanitizePresetName(newName);
    if (cleaned.empty())
        return;
    sendRename(cleaned);
    // Only a rename by the user marks the state dirty here; loadVstPreset calls setDirty itself
    // after its rename.
    controller.setDirty();
}

void PresetManager::sendRename(const std::string& newName)
{
    send([&](Vst::IMessage& m) { msg::write(m, msg::kRenamePreset, newName.data(), static_cast<uint32_t>(newName.size())); });
}

std::string PresetManager::defaultSaveFileName() const
{
    // An empty name gives "Default.vstpreset", and "Warm Edge" gives "Warm Edge.vstpreset".
    return (name.empty() ? std::string(kDefaultSaveName) : name) + "." + kVstPresetSuffix;
}

} // namespace scorchwire
