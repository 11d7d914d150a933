/*
 * Tests the file selector that runs an external dialog program (zenity, or kdialog when zenity is
 * missing) as a child process and reports the choice to its delegate from a run loop. FakePrograms
 * puts scripted programs on PATH and logs their arguments. OfferedLoop registers a RunLoop with
 * the TickService as a host context, so a selector with no window has a loop to use. runUntil
 * pumps that loop in 5 ms slices until a condition holds or 3 s pass. The last tests cover
 * unregistering timers inside callbacks and openUrl's use of xdg-open.
 */
#include "FakePrograms.h"
#include "RunLoop.h"

#include "x11/ChildProcess.h"
#include "x11/DialogFileSelector.h"

#include "viewkit/IPlatformFrame.h"

#include "timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <unistd.h>

using namespace scorchwire::gui;
using scorchwire::host::RunLoop;
using scorchwire::x11test::FakePrograms;

namespace {
class Delegate : public CBaseObject
{
public:
    CMessageResult notify(CBaseObject* sender, IdStringPtr message) override
    {
        // Copies the selection when the end message arrives, so files holds what the selector had
        // at that moment; an empty list stands for a cancelled or failed dialog.
        if (message == CNewFileSelector::kSelectEndMessage)
        {
            ++ends;
            auto* selector = static_cast<CNewFileSelector*>(sender);
            files.clear();
            for (uint32_t i = 0; i < selector->getNumSelectedFiles(); ++i)
                files.push_back(selector->getSelectedFile(i));
        }
        return kMessageNotified;
    }
    int ends = 0;
    std::vector<std::string> files;
};

bool runUntil(RunLoop& loop, const std::function<bool()>& done, int timeoutMs = 3000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done() && std::chrono::steady_clock::now() < end)
        loop.runFor(5);
    // Checks done() once more, so a condition met during the final slice still counts.
    return done();
}

/** Offers the run loop as a host context would, for selectors without a window. */
struct OfferedLoop
{
    OfferedLoop() { Steinberg::TickService::instance().addRunLoop(&loop, Steinberg::RunLoopSource::HostContext); }
    ~OfferedLoop() { Steinberg::TickService::instance().removeRunLoop(&loop); }
    RunLoop loop;
};
} // namespace

TEST(DialogFileSelectorTest, ZenityChoosesAFileWithoutBlockingAndTheDelegateHearsOfIt)
{
    FakePrograms programs;
    // The fake dialog waits 0.1 s before answering, which lets the test see that run() returns
    // first, within 80 ms.
    programs.add("zenity", "/bin/sleep 0.1; printf '/home/u/Lead Preset.vstpreset\\n'");
    OfferedLoop offered;
    auto delegate = makeOwned<Delegate>();
    CNewFileSelector* selector = CNewFileSelector::create(nullptr, CNewFileSelector::kSelectFile);
    ASSERT_NE(selector, nullptr);
    selector->setTitle("Load preset");
    selector->setInitialDirectory("/home/u/Presets");
    selector->addFileExtension(CFileExtension("VST 3 Preset", "vstpreset"));
    const auto before = std::chrono::steady_clock::now();
    ASSERT_TRUE(selector->run(delegate.get()));
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(80)) << "run() does not wait";
    EXPECT_EQ(delegate->ends, 0);
    ASSERT_TRUE(runUntil(offered.loop, [&] { return delegate->ends == 1; }));
    EXPECT_EQ(delegate->files, std::vector<std::string>{"/home/u/Lead Preset.vstpreset"});
    // The initial directory gains a trailing slash, and each extension becomes a zenity "label |
    // *.ext" filter.
    EXPECT_EQ(programs.args("zenity"), "--file-selection\n--title=Load preset\n--filename=/home/u/Presets/\n"
                                       "--file-filter=VST 3 Preset | *.vstpreset\n");
    EXPECT_EQ(offered.loop.eventHandlerCount() + offered.loop.timerCount(),
              Steinberg::TickService::instance().timerCount());
    selector->forget();
}

TEST(DialogFileSelectorTest, CancelledDialogAndFailingDialogEndWithNoFile)
{
    FakePrograms programs;
    programs.add("zenity", "exit 1");
    OfferedLoop offered;
    auto delegate = makeOwned<Delegate>();
    // The false argument adopts the reference that create returned instead of adding another.
    auto selector = SharedPointer<CNewFileSelector>(CNewFileSelector::create(nullptr, CNewFileSelector::kSelectSaveFile), false);
    selector->setDefaultSaveName("New.vstpreset");
    ASSERT_TRUE(selector->run(delegate.get()));
    ASSERT_TRUE(runUntil(offered.loop, [&] { return delegate->ends == 1; }));
    EXPECT_TRUE(delegate->files.empty());
    // zenity exits with status 1 here, as a cancelled dialog does, and the delegate still hears
    // exactly one end, with no file.
    EXPECT_NE(programs.args("zenity").find("--save\n--confirm-overwrite\n--filename=New.vstpreset\n"), std::string::npos);
}

TEST(DialogFileSelectorTest, KdialogStandsInWhenZenityIsMissing)
{
    FakePrograms programs;
    programs.add("kdialog", "echo /a/one.vstpreset; echo /a/two.vstpreset");
    OfferedLoop offered;
    auto delegate = makeOwned<Delegate>();
    auto selector = SharedPointer<CNewFileSelector>(CNewFileSelector::create(nullptr, CNewFileSelector::kSelectFile), false);
    selector->setAllowMultiFileSelection(true);
    selector->setInitialDirectory("/a");
    selector->addFileExtension(CFileExtension("VST 3 Preset", "vstpreset"));
    ASSERT_TRUE(selector->run(delegate.get()));
    ASSERT_TRUE(runUntil(offered.loop, [&] { return delegate->ends == 1; }));
    EXPECT_EQ(delegate->files, (std::vector<std::string>{"/a/one.vstpreset", "/a/two.vstpreset"}));
    // kdialog takes its filter as pattern|label after the start folder, and --separate-output puts
    // one path on each line.
    EXPECT_EQ(programs.args("kdialog"), "--multiple\n--separate-output\n--getopenfilename\n/a/\n*.vstpreset|VST 3 Preset\n");
}

TEST(DialogFileSelectorTest, NoDialogProgramEndsLaterWithNoFile)
{
    FakePrograms programs;
    OfferedLoop offered;
    auto delegate = makeOwned<Delegate>();
    auto selector = SharedPointer<CNewFileSelector>(CNewFileSelector::create(nullptr, CNewFileSelector::kSelectFile), false);
    ASSERT_TRUE(selector->run(delegate.get()));
    EXPECT_EQ(delegate->ends, 0) << "reported from the run loop, not from inside run()";
    ASSERT_TRUE(runUntil(offered.loop, [&] { return delegate->ends == 1; }));
    EXPECT_TRUE(delegate->files.empty());
    EXPECT_EQ(offered.loop.timerCount(), Steinberg::TickService::instance().timerCount());
}

TEST(DialogFileSelectorTest, CancelEndsTheDialogProcessAndNotifiesNobody)
{
    FakePrograms programs;
    // exec makes the sleep the dialog process itself, so cancel ends the very process being waited
    // on.
    programs.add("zenity", "exec /bin/sleep 30");
    OfferedLoop offered;
    auto delegate = makeOwned<Delegate>();
    auto selector = SharedPointer<CNewFileSelector>(CNewFileSelector::create(nullptr, CNewFileSelector::kSelectFile), false);
    ASSERT_TRUE(selector->run(delegate.get()));
    offered.loop.runFor(50);
    selector->cancel();
    EXPECT_EQ(offered.loop.eventHandlerCount(), 0u);
    offered.loop.runFor(100);
    EXPECT_EQ(delegate->ends, 0);
    EXPECT_EQ(delegate->getNbReference(), 1) << "the selector let go of its delegate";
}

TEST(DialogFileSelectorTest, ReleasingAHandlerFromInsideAnotherOnesCallbackIsSafe)
{
    RunLoop loop;
    scorchwire::gui::x11::RunLoopRegistration first, second;
    int firstCalls = 0, secondCalls = 0;
    // first's callback unregisters both itself and second in the same pass. second, due at the
    // same moment, must then never run, and no timer may be left behind.
    first.startTimer(&loop, 10, [&] {
        ++firstCalls;
        first.unregister();
        second.unregister();
    });
    second.startTimer(&loop, 10, [&] { ++secondCalls; });
    loop.advance(10);
    loop.advance(10);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(loop.timerCount(), 0u);
}

TEST(OpenUrlTest, OpensTheAddressWithXdgOpenAndRefusesOptionLikeOrControlText)
{
    FakePrograms programs;
    programs.add("xdg-open", "exit 0");
    EXPECT_TRUE(openUrl("https://example.org/manual?a=1&b=2"));
    // xdg-open is started without waiting for it, so the test polls for up to a second for its
    // argument log.
    for (int i = 0; i < 100 && programs.args("xdg-open").empty(); ++i)
        usleep(10000);
    EXPECT_EQ(programs.args("xdg-open"), "https://example.org/manual?a=1&b=2\n");
    // Text that starts with a dash, holds a control character or is empty is refused.
    EXPECT_FALSE(openUrl("--help"));
    EXPECT_FALSE(openUrl("https://example.org/\nx"));
    EXPECT_FALSE(openUrl(""));
}

TEST(OpenUrlTest, WithoutTheOpenerNothingStarts)
{
    FakePrograms programs;
    // PATH now names only the empty fake folder, so no opener can be found.
    EXPECT_FALSE(openUrl("https://example.org/"));
}
