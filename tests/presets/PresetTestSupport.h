/*
 * Sets up the preset tests. It loads the built plug-in bundle once per process and provides
 * temporary folders and whole-file reads and writes. Its ConnectedPlugin passes the controller's
 * answers through PresetEditorLink into a PresetManager, and RecordingDisplay keeps what that code
 * shows and marks. ConnectedPlugin's constructor creates and initialises processor and controller,
 * connects them both ways, copies the processor's state into the controller and only then attaches
 * the link; its destructor undoes these steps in reverse. The free functions read and build
 * processor states at fixed offsets: an 8-byte header, one double per value from byte 8, then a
 * length byte and the name.
 */
#pragma once

// The preset code as the editor will run it: the plug-in's own edit controller (in this process)
// connected to the processor of the built bundle, with an editor link that hands the
// controller's preset answers to a PresetManager.

#include "TempFolders.h"
#include "controller/ControllerEditorLink.h"
#include "controller/ZuruveRizController.h"
#include "presets/EditControllerPort.h"
#include "presets/PresetDisplay.h"
#include "presets/PresetManager.h"

#include "HostContext.h"
#include "PluginModule.h"

#include "pluginterfaces/vst/ivstcomponent.h"
#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace presettest {

using namespace Steinberg;
using namespace Steinberg::Vst;

// The bundle sits in the build folder, one level above this test program.
inline std::string bundlePath()
{
    char self[4096];
    // readlink adds no terminator, so the string is built from the returned length; a failed call
    // gives an empty path.
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
    std::string path(self, n > 0 ? static_cast<size_t>(n) : 0);
    path = path.substr(0, path.find_last_of('/'));
    // Two cuts drop the program name and then its folder: /b/tests/run gives /b/tests, then /b,
    // and so /b/Scorchwire.vst3.
    return path.substr(0, path.find_last_of('/')) + "/Scorchwire.vst3";
}

inline scorchwire::host::PluginModule& bundle()
{
    // Built on the first call and never deleted, so the bundle stays loaded for every test. The
    // data home is switched before the bundle loads. A failed load is reported in the test that
    // first calls this, and the module is still returned.
    static scorchwire::host::PluginModule* module = [] {
        scorchwire::test::usePrivateDataHome("scorchwire-presets-home");
        auto* m = new scorchwire::host::PluginModule;
        if (!m->load(bundlePath()))
            ADD_FAILURE() << m->error() << " (build the Scorchwire target first)";
        return m;
    }();
    return *module;
}

class TempFolder {
public:
    TempFolder()
    {
        char pattern[] = "/tmp/scorchwire-presets-XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~TempFolder() { scorchwire::test::removeFolder(path); }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

inline void writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads every byte up to the end of the file; a file that cannot be opened gives an empty
    // vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Records what the preset code shows and marks.
class RecordingDisplay : public scorchwire::PresetDisplay {
public:
    // Names and marks are kept in call order; returning true reports the name as shown.
    bool displayPresetName(const std::string& name) override
    {
        shownNames.push_back(name);
        return true;
    }
    void markCurrentPreset(const std::string& path) override { marks.push_back(path); }

    std::vector<std::string> shownNames;
    std::vector<std::string> marks;
};

// What the editor will do with the controller's preset answers: hand them to its PresetManager.
class PresetEditorLink : public scorchwire::ControllerEditorLink {
public:
    explicit PresetEditorLink(scorchwire::PresetManager& presets) : presets(presets) {}
    // Only the three preset calls reach the PresetManager. The others are ignored, and a hidden
    // parameter is reported as not applied.
    bool applyHiddenParam(int32_t, double) override { return false; }
    void updateControl(int32_t, double) override {}
    bool showPresetName(const std::string& name) override { return presets.showPresetName(name); }
    void setCurrentPresetIndex(int32_t index) override { presets.setCurrentPresetIndex(index); }
    void setComponentChunk(const uint8_t* bytes, uint32_t size) override { presets.setComponentChunk(bytes, size); }
    void setScopeData(const int8_t*, int32_t) override {}
    void setMeterLevels(float, float) override {}

private:
    // Held by reference, so the PresetManager must outlive the link; ConnectedPlugin declares it
    // first.
    scorchwire::PresetManager& presets;
};

// Processor and controller created, initialised and connected as a host does it, the controller
// given the processor's state, and an editor's PresetManager registered with the controller.
struct ConnectedPlugin {
    scorchwire::host::HostContext context{"Preset Test Host"};
    IComponent* processor = nullptr;
    IConnectionPoint* processorConnection = nullptr;
    // Members are built in declaration order because each one refers to the one before it: port to
    // controller, presets to port, link to presets. owned takes over the new controller's first
    // reference.
    IPtr<ZuruveRizController> controller = owned(new ZuruveRizController);
    scorchwire::EditControllerPort port{*controller};
    scorchwire::PresetManager presets{port};
    PresetEditorLink link{presets};
    bool connected = false;

    ConnectedPlugin()
    {
        TUID cid;
        FUID fuid;
        // The same 32-digit class ID that preset files carry from byte 8.
        fuid.fromString("5653547363777253636F726368776972");
        fuid.toTUID(cid);
        bundle().factory()->createInstance(cid, IComponent::iid, reinterpret_cast<void**>(&processor));
        // Without a processor the constructor stops here and connected stays false, so a later
        // disconnect does nothing.
        if (!processor) {
            ADD_FAILURE() << "no processor";
            return;
        }
        EXPECT_EQ(processor->initialize(static_cast<IHostApplication*>(&context)), kResultOk);
        EXPECT_EQ(controller->initialize(static_cast<IHostApplication*>(&context)), kResultOk);
        processor->queryInterface(IConnectionPoint::iid, reinterpret_cast<void**>(&processorConnection));
        processorConnection->connect(controller);
        controller->connect(processorConnection);
        connected = true;
        MemoryStream state;
        processor->getState(&state);
        // getState leaves the position at the end, so the stream is rewound before the controller
        // reads it.
        state.seek(0, IBStream::kIBSeekSet, nullptr);
        controller->setComponentState(&state);
        // The link is attached last, once the controller has its state.
        controller->setEditor(&link);
    }

    ~ConnectedPlugin()
    {
        // Detached first so no teardown call reaches the editor link.
        controller->setEditor(nullptr);
        disconnect();
        if (processorConnection)
            processorConnection->release();
        controller->terminate();
        if (processor) {
            processor->terminate();
            processor->release();
        }
    }

    void disconnect()
    {
        // The flag lets a test disconnect early and lets the destructor call this again without
        // effect.
        if (!connected)
            return;
        processorConnection->disconnect(controller);
        controller->disconnect(processorConnection);
        connected = false;
    }

    std::vector<uint8_t> processorState()
    {
        MemoryStream stream;
        processor->getState(&stream);
        const auto* p = reinterpret_cast<const uint8_t*>(stream.getData());
        return std::vector<uint8_t>(p, p + stream.getSize());
    }

    // Gives processor and controller a state, as a host restoring a project does.
    void setState(const std::vector<uint8_t>& bytes)
    {
        MemoryStream stream(const_cast<uint8_t*>(bytes.data()), static_cast<TSize>(bytes.size()));
        processor->setState(&stream);
        stream.seek(0, IBStream::kIBSeekSet, nullptr);
        controller->setComponentState(&stream);
    }

    std::vector<double> controllerValues()
    {
        std::vector<double> values;
        for (ParamID id = 0; id < 17; ++id)
            values.push_back(controller->getParamNormalized(id));
        return values;
    }
};

inline double stateValue(const std::vector<uint8_t>& state, int id)
{
    double v = 0;
    // Value id sits at byte 8 + 8 × id, after the two int32 header fields; id 16 is at bytes 136
    // to 143.
    std::memcpy(&v, state.data() + 8 + 8 * id, 8);
    return v;
}

inline void setStateValue(std::vector<uint8_t>& state, int id, double value)
{
    std::memcpy(state.data() + 8 + 8 * id, &value, 8);
}

inline std::string stateName(const std::vector<uint8_t>& state)
{
    // The name length is the byte at 144, just after 17 values, and the name follows it, so this
    // assumes a 17-value state.
    return std::string(state.begin() + 145, state.begin() + 145 + state[144]);
}

// A processor state with every value set: 17 values, each a float widened to double, and a name.
inline std::vector<uint8_t> stateWith(const std::vector<double>& values, const std::string& name)
{
    // With 17 values and "Default": 8 + 136 + 1 + 7 = 152 bytes.
    std::vector<uint8_t> bytes(8 + 8 * values.size() + 1 + name.size());
    const int32_t header[2] = {1, static_cast<int32_t>(values.size())};
    std::memcpy(bytes.data(), header, 8);
    for (size_t i = 0; i < values.size(); ++i) {
        // Rounding through float first stores 0.1 as 0.100000001490116..., not as the double 0.1.
        const double v = static_cast<float>(values[i]);
        std::memcpy(bytes.data() + 8 + 8 * i, &v, 8);
    }
    bytes[8 + 8 * values.size()] = static_cast<uint8_t>(name.size());
    std::memcpy(bytes.data() + 9 + 8 * values.size(), name.data(), name.size());
    return bytes;
}

} // namespace presettest
