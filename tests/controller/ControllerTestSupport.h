#pragma once

#include "controller/ControllerEditorLink.h"
#include "controller/ZuruveRizController.h"

#include "ComponentHandler.h"

#include "base/source/fstreamer.h"
#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace scorchwire::testing {

// Records every call the controller makes on its editor.
class FakeEditor : public ControllerEditorLink {
public:
    bool applyHiddenParam(int32_t index, double value) override
    {
        hiddenParams.emplace_back(index, value);
        return true;
    }
    void updateControl(int32_t id, double value) override { controlUpdates.emplace_back(id, value); }
    bool showPresetName(const std::string& name) override
    {
        if (name == presetName)
            return false;
        presetName = name;
        return true;
    }
    void setCurrentPresetIndex(int32_t index) override { presetIndex = index; }
    void setComponentChunk(const uint8_t* bytes, uint32_t size) override { chunk.assign(bytes, bytes + size); }
    void setScopeData(const int8_t* samples, int32_t count) override { scope.assign(samples, samples + count); ++scopeCalls; }
    void setMeterLevels(float left, float right) override { meters.emplace_back(left, right); }

    std::vector<std::pair<int32_t, double>> hiddenParams;
    std::vector<std::pair<int32_t, double>> controlUpdates;
    std::string presetName;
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
        char pattern[] = "/tmp/scorchwire-controller-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dataHome = pattern;
        ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        controller = Steinberg::owned(new Steinberg::Vst::ZuruveRizController);
        ASSERT_EQ(controller->initialize(nullptr), Steinberg::kResultOk);
        controller->setComponentHandler(&handler);
    }

    void TearDown() override
    {
        controller->setEditor(nullptr);
        controller->terminate();
        controller = nullptr;
        ::unsetenv("XDG_DATA_HOME");
        std::system(("rm -rf '" + dataHome + "'").c_str());
    }

    std::string dataHome;
    host::ComponentHandler handler;
    Steinberg::IPtr<Steinberg::Vst::ZuruveRizController> controller;
};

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
    stream->write(const_cast<uint8_t*>(bytes.data()), Steinberg::int32(bytes.size()), &written);
    stream->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
    return stream;
}

// Little-endian byte builder for state streams.
class Bytes {
public:
    template <typename T>
    Bytes& put(T value)
    {
        const auto* raw = reinterpret_cast<const uint8_t*>(&value);
        data.insert(data.end(), raw, raw + sizeof value);
        return *this;
    }
    std::vector<uint8_t> data;
};

inline Steinberg::IPtr<Steinberg::Vst::HostMessage> binaryMessage(const char* key, const void* bytes, uint32_t size,
                                                                 const char* id = "BinaryMessage")
{
    auto message = Steinberg::owned(new Steinberg::Vst::HostMessage);
    message->setMessageID(id);
    message->getAttributes()->setBinary(key, bytes, size);
    return message;
}

inline Steinberg::IPtr<Steinberg::Vst::HostMessage> intMessage(const char* key, int64_t value,
                                                              const char* id = "IntMessage")
{
    auto message = Steinberg::owned(new Steinberg::Vst::HostMessage);
    message->setMessageID(id);
    message->getAttributes()->setInt(key, value);
    return message;
}

} // namespace scorchwire::testing
