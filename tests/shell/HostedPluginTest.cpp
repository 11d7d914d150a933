#include "BundleFixture.h"

using namespace shelltest;

namespace {

// A host context that counts the references the plug-in side takes and gives back.
class CountingContext : public scorchwire::host::HostContext {
public:
    using HostContext::HostContext;
    uint32 PLUGIN_API addRef() override { return static_cast<uint32>(++held); }
    uint32 PLUGIN_API release() override { return static_cast<uint32>(--held); }
    int held = 0;
};

} // namespace

// The host library hands the factory the instance's host context; the context lives only as long
// as the instance, so nothing may hold it afterwards (a later instance or the module's unload
// would call into a dead object).
TEST(HostedPlugin, DestroyLeavesNoReferenceToTheHostContext)
{
    scorchwire::host::RunLoop runLoop;
    CountingContext context{"Test Host", &runLoop};
    {
        scorchwire::host::HostedPlugin plugin(context);
        std::string error;
        ASSERT_TRUE(plugin.create(bundle().factory(), error)) << error;
        ASSERT_TRUE(plugin.activate(44100.0, 64, 2));
        EXPECT_GT(context.held, 0);
        plugin.destroy();
    }
    EXPECT_EQ(context.held, 0);
}
