#include "HostContext.h"
#include "Message.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

IMessage* newMessage(scorchwire::host::HostContext& context)
{
    IMessage* message = nullptr;
    TUID iid;
    std::memcpy(iid, IMessage::iid, sizeof(TUID));
    EXPECT_EQ(context.createInstance(iid, iid, reinterpret_cast<void**>(&message)), kResultOk);
    return message;
}

} // namespace

// The processor sends an empty "AudioData" binary on every timer tick: it must come back as
// present and empty, and be freed with its message (scripts/sanitize.sh address checks that).
TEST(Message, EmptyBinaryIsKeptAndFreed)
{
    scorchwire::host::HostContext context;
    IMessage* message = newMessage(context);
    ASSERT_NE(message, nullptr);
    message->setMessageID("BinaryMessage");
    const uint8 unused = 0;
    ASSERT_EQ(message->getAttributes()->setBinary("AudioData", &unused, 0), kResultOk);
    const void* data = nullptr;
    uint32 size = 7;
    EXPECT_EQ(message->getAttributes()->getBinary("AudioData", data, size), kResultOk);
    EXPECT_NE(data, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_STREQ(message->getMessageID(), "BinaryMessage");
    message->release();
}

// A value is read back only as the type it was stored with.
TEST(Message, AttributesKeepTheirTypes)
{
    scorchwire::host::AttributeList list;
    list.setInt("key", 5);
    const void* data = nullptr;
    uint32 size = 0;
    EXPECT_EQ(list.getBinary("key", data, size), kResultFalse);
    list.setBinary("bytes", "abc", 3);
    int64 value = 0;
    EXPECT_EQ(list.getInt("bytes", value), kResultFalse);
    EXPECT_EQ(list.getInt("key", value), kResultOk);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(list.getBinary("bytes", data, size), kResultOk);
    EXPECT_EQ(std::memcmp(data, "abc", 3), 0);
}

TEST(Message, StringsAreCutToTheBufferAndTerminated)
{
    scorchwire::host::AttributeList list;
    const TChar text[] = {'h', 'e', 'l', 'l', 'o', 0};
    list.setString("name", text);
    TChar out[3] = {'x', 'x', 'x'};
    EXPECT_EQ(list.getString("name", out, sizeof(out)), kResultOk);
    EXPECT_EQ(out[0], 'h');
    EXPECT_EQ(out[1], 'e');
    EXPECT_EQ(out[2], 0);
}
