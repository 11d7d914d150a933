/*
 * Gives the editor tests a controller that is initialised with a HostContext in a private data
 * folder and connected to a MessageRecorder in the processor's place. It also supplies a host
 * frame that logs every resize request and grants it. openEditor builds the editor once and opens
 * it offscreen against that frame. TearDown closes and releases any editor before disconnecting
 * and terminating the controller. sentNames reads back the names sent under the "changepresetname"
 * key.
 */
#pragma once

#include "TempFolders.h"
#include "controller/ZuruveRizController.h"
#include "editor/ScorchwireEditor.h"
#include "settings/AppSupportFolder.h"

#include "HostContext.h"
#include "MessageRecorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace scorchwire::editortest {

// A host window's frame that records what the editor asks for and grants it.
class RecordingPlugFrame : public Steinberg::IPlugFrame {
public:
    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override
    {
        requests.push_back(*newSize);
        // Granting the request through the view's own onSize lets a test see both what the editor
        // asked for and the size that resulted.
        return view->onSize(newSize);
    }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::IPlugFrame::iid)) {
            *obj = this;
            return Steinberg::kResultOk;
        }
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    // The counts are fixed because the frame is a fixture member, so no release call may free it.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    std::vector<Steinberg::ViewRect> requests;
};

// A controller with a recording processor peer, in a private application-data folder.
class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override { makeController("Test Host"); }
    void TearDown() override
    {
        if (editor) {
            editor->close();
            editor->release();
        }
        destroyController();
    }

    // The data folder is redirected before the controller exists, and connect comes only after
    // initialize succeeds; a failed ASSERT returns from here and leaves the recorder unconnected.
    void makeController(const std::string& hostName)
    {
        test::usePrivateDataHome("scorchwire-editor");
        context = std::make_unique<host::HostContext>(hostName);
        controller = new Steinberg::Vst::ZuruveRizController;
        ASSERT_EQ(controller->initialize(context.get()), Steinberg::kResultOk);
        controller->connect(&processor);
    }
    void destroyController()
    {
        if (!controller)
            return;
        controller->disconnect(&processor);
        controller->terminate();
        controller->release();
        controller = nullptr;
    }
    // The editor is created and given the frame only on the first call; later calls just open the
    // same object again.
    void openEditor()
    {
        if (!editor) {
            editor = new ScorchwireEditor(controller);
            editor->setFrame(&plugFrame);
        }
        ASSERT_TRUE(editor->open(nullptr));
    }
    static std::string readFile(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<std::string> sentNames() const
    {
        std::vector<std::string> names;
        for (auto* message : processor.withKey("changepresetname")) {
            std::vector<uint8_t> bytes;
            host::MessageRecorder::binary(message, "changepresetname", bytes);
            // Each message's binary payload becomes one name, byte for byte.
            names.emplace_back(bytes.begin(), bytes.end());
        }
        return names;
    }

    std::unique_ptr<host::HostContext> context;
    Steinberg::Vst::ZuruveRizController* controller = nullptr;
    host::MessageRecorder processor;
    RecordingPlugFrame plugFrame;
    ScorchwireEditor* editor = nullptr;
};

} // namespace scorchwire::editortest
