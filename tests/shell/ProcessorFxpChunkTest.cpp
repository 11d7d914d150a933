#include "BundleFixture.h"

using namespace shelltest;

// The chunk of an .fxp/.fxb file reaches the processor as "setchunkvst2" and becomes its state,
// so a loaded bank changes the sound and not only the controller's knobs.
TEST(ProcessorFxpChunk, ChunkBecomesTheProcessorState)
{
    LoneProcessor source;
    source.sendBinary("changepresetname", "Bank Lead", 9);
    auto state = source.state();
    const double drive = 0.8125;
    std::memcpy(state.data() + 8 + 8 * 5, &drive, sizeof drive);

    LoneProcessor p;
    EXPECT_EQ(p.sendBinary("setchunkvst2", state.data(), static_cast<uint32>(state.size())), kResultOk);
    EXPECT_EQ(p.state(), state);
    EXPECT_DOUBLE_EQ(stateValue(p.state(), 5), drive);
    EXPECT_EQ(stateName(p.state()), "Bank Lead");
}

TEST(ProcessorFxpChunk, ShortOrEmptyChunksChangeNothing)
{
    LoneProcessor p;
    const auto before = p.state();
    EXPECT_EQ(p.sendBinary("setchunkvst2", "", 0), kResultOk);
    EXPECT_EQ(p.sendBinary("setchunkvst2", "\x01\x00\x00", 3), kResultOk);
    EXPECT_EQ(p.state(), before);
}
