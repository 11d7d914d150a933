/*
 * Shared fakes and fixtures for the controller tests: a recording editor, a fixture that builds a
 * controller over a private data folder, and helpers that build byte streams and host messages.
 * Tests hand a FakeEditor to the controller or a listener, drive the controller, then compare the
 * editor's recorded vectors with expected sequences. ControllerTest::SetUp must point
 * XDG_DATA_HOME at the fresh folder before initialize, so no real user settings are read, and
 * TearDown undoes the steps in reverse order. FakeMessage and FakeAttributes stand in for host
 * message objects; their reference counting never frees anything, so a unique_ptr or the enclosing
 * object decides their lifetime.
 */
#pragma once

#include "TempFolders.h"
#include "controller/ControllerEditorLink.h"
#include "controller/ZuruveRizController.h"

#include "ComponentHandler.h"

#include "public.sdk/source/common/memorystream.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace scorchwire::testing {

// Records every call the controller makes on its editor.
class FakeEditor : public ControllerEditorLink {
public:
    // Records every call and always reports success, so any refusal a test sees comes from the
    // controller itself.
    bool applyHiddenParam(int32_t index, double value) override
    {
        hiddenParams.emplace_back(index, value);
        return true;
    }
    void updateControl(int32_t id, double value) override { controlUpdates.emplace_back(id, value); }
    bool showPresetName(const std::string& name) override
    {
        // Returns false when the name is already shown, so a test can tell a repeated name from a
        // real change.
        if (name == presetName)
            return false;
        presetName = name;
        return true;
    }
    void setCurrentPresetIndex(int32_t index) override { presetIndex = index; }
    void setComponentChunk(const uint8_t* bytes, uint32_t size) override { chunk.assign(bytes, bytes + size); }
    // Keeps only the latest samples but counts every call, so repeated sends of identical data
    // still show up.
    void setScopeData(const int8_t* samples, int32_t count) override { scope.assign(samples, samples + count); ++scopeCalls; }
    void setMeterLevels(float left, float right) override { meters.emplace_back(left, right); }

    std::vector<std::pair<int32_t, double>> hiddenParams;
    std::vector<std::pair<int32_t, double>> controlUpdates;
    std::string presetName;
    // Stays -1 until the controller sets an index.
    int32_t presetIndex = -1;
    std::vector<uint8_t> chunk;
    std::vector<int8_t> scope;
    int scopeCalls = 0;
    std::vector<std::pair<float, float>> meters;
};

// A controller initialised with XDG_DATA_HOME pointing at an empty temporary folder, with a
// component handler that records restarts.
class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp fills in the trailing XXXXXX in place, so the array must be writable and holds
        // the created path afterwards.
        char pattern[] = "/tmp/scorchwire-controller-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dataHome = pattern;
        ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        // Created only after XDG_DATA_HOME is set, because initialize reads the settings file from
        // the data folder.
        controller = Steinberg::owned(new Steinberg::Vst::ZuruveRizController);
        ASSERT_EQ(controller->initialize(nullptr), Steinberg::kResultOk);
        controller->setComponentHandler(&handler);
    }

    void TearDown() override
    {
        // The editor is detached first because test editors are locals of the test body and are
        // already destroyed when TearDown runs.
        controller->setEditor(nullptr);
        controller->terminate();
        // Dropping the last reference frees the controller here, before the data folder it may use
        // is removed.
        controller = nullptr;
        ::unsetenv("XDG_DATA_HOME");
        scorchwire::test::removeFolder(dataHome);
    }

    std::string dataHome;
    // Declared before controller, so it is destroyed after it; the controller holds a pointer to
    // it.
    host::ComponentHandler handler;
    Steinberg::IPtr<Steinberg::Vst::ZuruveRizController> controller;
};

// Narrows each UTF-16 unit to a char by truncation, so only ASCII text reads back faithfully; it
// stops at the first zero unit, so the text must be terminated.
inline std::string ascii(const Steinberg::Vst::TChar* text)
{
    std::string result;
    for (; *text; ++text)
        result += static_cast<char>(*text);
    return result;
}

// A stream positioned at its start, holding the given bytes.
inline Steinberg::IPtr<Steinberg::MemoryStream> streamOf(const std::vector<uint8_t>& bytes)
{
    auto stream = Steinberg::owned(new Steinberg::MemoryStream);
    Steinberg::int32 written = 0;
    // The write leaves the position at the end, so the seek back to 0 is what lets a reader see
    // the bytes from the first one.
    stream->write(const_cast<uint8_t*>(bytes.data()), Steinberg::int32(bytes.size()), &written);
    stream->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
    return stream;
}

// Little-endian byte builder for state streams.
class Bytes {
public:
    // Appends the object representation of value, which is little-endian only on a little-endian
    // host; T should be a fixed-size type. Example: put<int32>(1) adds 01 00 00 00, put<double>
    // adds eight bytes.
    template <typename T>
    Bytes& put(T value)
    {
        const auto* raw = reinterpret_cast<const uint8_t*>(&value);
        data.insert(data.end(), raw, raw + sizeof value);
        return *this;
    }
    std::vector<uint8_t> data;
};

// A message whose attributes answer only for the type they were set with, and hand out a null
// pointer for an empty binary payload, as some hosts do.
class FakeAttributes : public Steinberg::Vst::IAttributeList {
public:
    Steinberg::tresult PLUGIN_API setInt(AttrID id, Steinberg::int64 value) override
    {
        ints[id] = value;
        return Steinberg::kResultOk;
    }
    // Answers only for ids stored through setInt; an id set with another setter is not found here.
    Steinberg::tresult PLUGIN_API getInt(AttrID id, Steinberg::int64& value) override
    {
        const auto found = ints.find(id);
        if (found == ints.end())
            return Steinberg::kResultFalse;
        value = found->second;
        return Steinberg::kResultOk;
    }
    // Floats are never stored, so getFloat always fails.
    Steinberg::tresult PLUGIN_API setFloat(AttrID, double) override { return Steinberg::kNotImplemented; }
    Steinberg::tresult PLUGIN_API getFloat(AttrID, double&) override { return Steinberg::kResultFalse; }
    Steinberg::tresult PLUGIN_API setString(AttrID id, const Steinberg::Vst::TChar* text) override
    {
        strings[id] = std::u16string(text);
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API getString(AttrID id, Steinberg::Vst::TChar* text, Steinberg::uint32 sizeInBytes) override
    {
        const auto found = strings.find(id);
        // The byte size is turned into a count of UTF-16 units and one unit is kept for the
        // terminator. Example: 8 bytes give 4 units, so at most 3 characters are copied and
        // text[3] becomes 0.
        const std::size_t units = sizeInBytes / sizeof(Steinberg::Vst::TChar);
        if (found == strings.end() || units == 0)
            return Steinberg::kResultFalse;
        const std::size_t copied = std::min(units - 1, found->second.size());
        std::copy_n(found->second.begin(), copied, text);
        text[copied] = 0;
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API setBinary(AttrID id, const void* data, Steinberg::uint32 size) override
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        // An empty payload is stored as an empty vector without reading data, so a null pointer
        // with size 0 is accepted.
        binaries[id] = size ? std::vector<uint8_t>(bytes, bytes + size) : std::vector<uint8_t>();
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API getBinary(AttrID id, const void*& data, Steinberg::uint32& size) override
    {
        const auto found = binaries.find(id);
        if (found == binaries.end())
            return Steinberg::kResultFalse;
        // An empty payload is handed back as a null pointer with size 0, so the code under test
        // must not read through it.
        data = found->second.empty() ? nullptr : found->second.data();
        size = Steinberg::uint32(found->second.size());
        return Steinberg::kResultOk;
    }

    // No other interface is offered; obj is cleared so a caller never sees a stale pointer.
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** obj) override
    {
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    // Reference counts are fixed at 1: release never deletes, and the owning FakeMessage or
    // unique_ptr decides the lifetime.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    std::map<std::string, Steinberg::int64> ints;
    std::map<std::string, std::u16string> strings;
    std::map<std::string, std::vector<uint8_t>> binaries;
};

class FakeMessage : public Steinberg::Vst::IMessage {
public:
    // An empty id reads back as a null pointer, so a message with no id can be sent.
    Steinberg::FIDString PLUGIN_API getMessageID() override { return id.empty() ? nullptr : id.c_str(); }
    void PLUGIN_API setMessageID(Steinberg::FIDString newId) override { id = newId ? newId : ""; }
    // Setting withAttributes to false makes the message report no attribute list at all.
    Steinberg::Vst::IAttributeList* PLUGIN_API getAttributes() override { return withAttributes ? &attributes : nullptr; }

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** obj) override
    {
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    std::string id;
    FakeAttributes attributes;
    bool withAttributes = true;
};

// Builds a message carrying one binary attribute under key; tests pass another id to check that
// the receiver matches ids.
inline std::unique_ptr<FakeMessage> binaryMessage(const char* key, const void* bytes, uint32_t size,
                                                  const char* id = "BinaryMessage")
{
    auto message = std::make_unique<FakeMessage>();
    message->setMessageID(id);
    message->attributes.setBinary(key, bytes, size);
    return message;
}

inline std::unique_ptr<FakeMessage> intMessage(const char* key, int64_t value, const char* id = "IntMessage")
{
    auto message = std::make_unique<FakeMessage>();
    message->setMessageID(id);
    message->attributes.setInt(key, value);
    return message;
}

} // namespace scorchwire::testing
