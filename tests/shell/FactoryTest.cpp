/*
 * Checks the module's factory as a host sees it: the exported GetPluginFactory entry and its
 * reference counting, the factory and class info fields, and which class ids createInstance
 * accepts. It also checks that moduleinfo.json inside the bundle names the same classes and SDK
 * version.
 */
#include "BundleFixture.h"

#include "pluginterfaces/base/ipluginbase.h"

#include <fstream>
#include <sstream>

using namespace shelltest;

TEST(Factory, EveryCallReturnsTheSameFactoryWithAnotherReference)
{
    using GetFactory = IPluginFactory* (*)();
    auto get = reinterpret_cast<GetFactory>(bundle().symbol("GetPluginFactory"));
    ASSERT_NE(get, nullptr);
    IPluginFactory* again = get();
    EXPECT_EQ(again, bundle().factory());
    // The module holds one reference through the loader and one through this call.
    EXPECT_EQ(again->addRef(), 3u);
    // One release gives back the addRef above and one gives back the reference get() returned,
    // leaving only the module's.
    again->release();
    again->release();
}

TEST(Factory, DescribesTheVendorAndTwoClasses)
{
    IPluginFactory* factory = bundle().factory();
    PFactoryInfo info;
    ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, "Hexafonics");
    EXPECT_EQ(info.flags, PFactoryInfo::kUnicode);
    // rfind from position 0 finds the text only as a prefix, so this checks that the email field
    // starts with mailto:.
    EXPECT_EQ(std::string(info.email).rfind("mailto:", 0), 0u);
    ASSERT_EQ(factory->countClasses(), 2);

    IPluginFactory2* factory2 = nullptr;
    ASSERT_EQ(factory->queryInterface(IPluginFactory2::iid, reinterpret_cast<void**>(&factory2)),
              kResultOk);
    // Rows are indexed by class: the processor is expected at index 0 and the controller at 1, so
    // the factory's class order is part of the test.
    const struct {
        const char* cid;
        const char* category;
        const char* name;
        uint32 flags;
        const char* subCategories;
    } expected[] = {
        {kProcessorCid, "Audio Module Class", "Scorchwire", 1, "Fx"},
        {kControllerCid, "Component Controller Class", "ScorchwireController", 0, ""},
    };
    for (int i = 0; i < 2; ++i) {
        PClassInfo2 c;
        ASSERT_EQ(factory2->getClassInfo2(i, &c), kResultOk);
        char cid[33];
        FUID::fromTUID(c.cid).toString(cid);
        EXPECT_STREQ(cid, expected[i].cid);
        EXPECT_STREQ(c.category, expected[i].category);
        EXPECT_STREQ(c.name, expected[i].name);
        EXPECT_EQ(c.classFlags, expected[i].flags);
        EXPECT_STREQ(c.subCategories, expected[i].subCategories);
        EXPECT_STREQ(c.version, "1.0.0.343");
        EXPECT_STREQ(c.sdkVersion, "VST 3.7.3");
        EXPECT_EQ(c.cardinality, PClassInfo::kManyInstances);
    }
    PClassInfo2 none;
    // Index 2 is one past the two classes and must be refused.
    EXPECT_NE(factory2->getClassInfo2(2, &none), kResultOk);
    factory2->release();
}

TEST(Factory, CreatesItsClassesAndNothingElse)
{
    IPluginFactory* factory = bundle().factory();
    TUID cid;
    processorId(cid);
    IAudioProcessor* processor = nullptr;
    ASSERT_EQ(factory->createInstance(cid, IAudioProcessor::iid, reinterpret_cast<void**>(&processor)),
              kResultOk);
    processor->release();

    TUID unknown = {};
    // The pointer is preset to a non-null value so the test can see that a refused request writes
    // nullptr back.
    void* obj = reinterpret_cast<void*>(1);
    EXPECT_NE(factory->createInstance(unknown, IAudioProcessor::iid, &obj), kResultOk);
    EXPECT_EQ(obj, nullptr);
}

TEST(Factory, BundleCarriesModuleInfoMatchingTheFactory)
{
    std::ifstream file(std::string(SCORCHWIRE_BUNDLE_PATH) + "/Contents/Resources/moduleinfo.json");
    ASSERT_TRUE(file.good());
    std::stringstream text;
    text << file.rdbuf();
    // These are substring searches of the raw text, not a JSON parse. The quotes make the version
    // match only as a whole string value.
    EXPECT_NE(text.str().find(kProcessorCid), std::string::npos);
    EXPECT_NE(text.str().find(kControllerCid), std::string::npos);
    EXPECT_NE(text.str().find("\"VST 3.7.3\""), std::string::npos);
}
