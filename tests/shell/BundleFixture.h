/*
 * Shared fixture for the shell tests. bundle() loads the built module once per test program, after
 * pointing the settings folder at a private temporary place, and hands out its factory.
 * LoneProcessor creates the processor class from that factory and initialises it with its own host
 * context. It then connects the processor's connection point to a MessageRecorder instead of a
 * controller, so tests can send messages and read the answers. The state helpers copy getState
 * bytes out and feed bytes back through setState, and stateValue and stateName read fields at
 * fixed offsets in those bytes.
 */
#pragma once

// Loads the built Scorchwire.vst3 as a host does, once per test program, with the settings
// folder pointed at a temporary place.

#include "TempFolders.h"
#include "HostContext.h"
#include "HostedPlugin.h"
#include "MessageRecorder.h"
#include "PluginModule.h"
#include "RunLoop.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace shelltest {

using namespace Steinberg;
using namespace Steinberg::Vst;

// Class ids as 32 hex digits, in the form FUID::fromString reads and FUID::toString writes; the
// factory tests compare the class info against these strings.
constexpr const char* kProcessorCid = "5653547363777253636F726368776972";
constexpr const char* kControllerCid = "5653457363777253636F726368776972";

inline scorchwire::host::PluginModule& bundle()
{
    // The lambda runs once, on the first call. The data-home change happens before load so that
    // the module sees it. The module is never deleted, so it stays loaded to the end of the
    // program. A failed load only adds a test failure and still returns the module.
    static scorchwire::host::PluginModule* module = [] {
        scorchwire::test::usePrivateDataHome("scorchwire-shell");
        auto* m = new scorchwire::host::PluginModule;
        if (!m->load(SCORCHWIRE_BUNDLE_PATH))
            ADD_FAILURE() << m->error();
        return m;
    }();
    return *module;
}

inline void processorId(TUID id)
{
    FUID fuid;
    fuid.fromString(kProcessorCid);
    fuid.toTUID(id);
}

// The processor alone, connected to a recording peer instead of the controller, with the host's
// run loop driving its timer.
struct LoneProcessor {
    scorchwire::host::RunLoop runLoop;
    scorchwire::host::HostContext context{"Test Host", &runLoop};
    scorchwire::host::MessageRecorder peer;
    IComponent* component = nullptr;
    IAudioProcessor* processor = nullptr;
    IConnectionPoint* connection = nullptr;

    LoneProcessor()
    {
        TUID cid;
        processorId(cid);
        bundle().factory()->createInstance(cid, IComponent::iid, reinterpret_cast<void**>(&component));
        EXPECT_NE(component, nullptr);
        // The context is passed as the host application. The processor and connection interfaces
        // queried below each add a reference that the destructor gives back.
        EXPECT_EQ(component->initialize(static_cast<IHostApplication*>(&context)), kResultOk);
        component->queryInterface(IAudioProcessor::iid, reinterpret_cast<void**>(&processor));
        component->queryInterface(IConnectionPoint::iid, reinterpret_cast<void**>(&connection));
        connection->connect(&peer);
    }
    ~LoneProcessor()
    {
        connection->disconnect(&peer);
        connection->release();
        processor->release();
        component->terminate();
        component->release();
    }

    void activate(double rate = 44100.0, int32 maxBlock = 512)
    {
        ProcessSetup setup{kRealtime, kSample32, maxBlock, rate};
        processor->setupProcessing(setup);
        component->setActive(true);
    }

    std::vector<uint8_t> state()
    {
        MemoryStream stream;
        component->getState(&stream);
        const auto* p = reinterpret_cast<const uint8_t*>(stream.getData());
        return std::vector<uint8_t>(p, p + stream.getSize());
    }

    tresult setState(const std::vector<uint8_t>& bytes)
    {
        MemoryStream stream(const_cast<uint8_t*>(bytes.data()), static_cast<TSize>(bytes.size()));
        return component->setState(&stream);
    }

    // Sends a message to the processor as the editor does through the controller.
    tresult sendInt(const char* key, int64 value)
    {
        IPtr<IMessage> m = owned(newMessage("IntMessage"));
        m->getAttributes()->setInt(key, value);
        return connection->notify(m);
    }
    tresult sendBinary(const char* key, const void* bytes, uint32 size)
    {
        IPtr<IMessage> m = owned(newMessage("BinaryMessage"));
        m->getAttributes()->setBinary(key, bytes, size);
        return connection->notify(m);
    }
    IMessage* newMessage(const char* id)
    {
        IMessage* m = nullptr;
        TUID iid;
        std::memcpy(iid, IMessage::iid, sizeof(TUID));
        // Both ids are IMessage's. The copy gives createInstance the non-const TUID it takes, and
        // the send functions adopt the returned reference with owned().
        context.createInstance(iid, iid, reinterpret_cast<void**>(&m));
        m->setMessageID(id);
        return m;
    }
};

// Reads the id-th double, in native byte order, from just after the 8-byte header; for example, id
// 5 is at bytes 48 to 55.
inline double stateValue(const std::vector<uint8_t>& state, int id)
{
    double v = 0;
    std::memcpy(&v, state.data() + 8 + 8 * id, 8);
    return v;
}

inline std::string stateName(const std::vector<uint8_t>& state)
{
    // The name's length byte sits at offset 144, just past the 8-byte header and 17 doubles (8 + 8
    // * 17). The name's bytes follow from offset 145.
    return std::string(state.begin() + 145, state.begin() + 145 + state[144]);
}

} // namespace shelltest
