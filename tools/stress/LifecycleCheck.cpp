#include "Checks.h"

#include "editor/IEditorSnapshot.h"
#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <algorithm>
#include <memory>

DEF_CLASS_IID(scorchwire::IEditorSnapshot)

namespace scorchwire::stress {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr int32_t kMostInstances = 3;

// One instance as the check drives it: whether it exists, is active and with how many channels.
struct Subject {
    std::unique_ptr<Instance> instance = std::make_unique<Instance>();
    bool created = false;
    int32_t channels = 2;
    int32_t maxBlock = 1;
    IPtr<IPlugView> editor;
};

// Opens the controller's editor without a window, as the project's own bundle allows; a bundle
// without that interface still has its view created and released.
void openEditor(Subject& subject)
{
    IEditController* controller = subject.instance->plugin.controller();
    if (!controller)
        return;
    subject.editor = owned(controller->createView(ViewType::kEditor));
    if (FUnknownPtr<IEditorSnapshot> snapshot{subject.editor})
        snapshot->openOffscreen();
}

// Hosts change the rate and block size between activations.
constexpr double kRates[] = {22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0};

SpeakerArrangement oddArrangement(Random& random)
{
    const SpeakerArrangement choices[] = {SpeakerArr::kEmpty, SpeakerArr::k51, SpeakerArr::k71Cine,
                                          SpeakerArr::kAmbi1stOrderACN, SpeakerArr::kMono,
                                          SpeakerArr::kStereo, static_cast<SpeakerArrangement>(~0ull)};
    return choices[random.range(0, 6)];
}

bool processSome(Subject& subject, const CheckSetup& setup, Random& random, AudioBuffers& buffers,
                 MusicSource& music, std::string& failure)
{
    host::HostedPlugin& plugin = subject.instance->plugin;
    host::ParameterChanges changes;
    for (int32_t b = random.range(0, 6); b > 0; --b) {
        const int32_t n = std::min(random.blockLength(setup.maxBlock), subject.maxBlock);
        music.fill(buffers.in[0], buffers.in[1], n);
        changes.clear();
        addRandomAutomation(random, changes, n, 0.2);
        plugin.process(buffers.in, buffers.out, n, &changes);
        for (int c = 0; c < plugin.outputChannels(); ++c) {
            const int32_t bad = firstNonFinite(buffers.out[c], n);
            if (bad >= 0) {
                failure = describe("output not finite", c, bad, buffers.out[c][bad]);
                return false;
            }
        }
    }
    return true;
}

} // namespace

void checkLifecycles(host::PluginModule& module, const CheckSetup& setup, CheckResult& result)
{
    Random random(setup.seed);
    AudioBuffers buffers(setup.maxBlock);
    MusicSource music(setup.sampleRate, setup.seed);
    std::vector<Subject> subjects(kMostInstances);
    std::string error;
    const int32_t operations = setup.quick ? 60 : 400;
    for (int32_t op = 0; op < operations && result.passed(); ++op) {
        Subject& subject = subjects[static_cast<size_t>(random.range(0, kMostInstances - 1))];
        host::HostedPlugin& plugin = subject.instance->plugin;
        if (!subject.created) {
            // initialise; a fresh host context and run loop now and then, as when a host reloads.
            if (random.chance(0.3))
                subject.instance = std::make_unique<Instance>();
            if (!subject.instance->plugin.create(module.factory(), error)) {
                result.fail("create: " + error);
                break;
            }
            subject.created = true;
            continue;
        }
        switch (random.range(0, 10)) {
        case 0:
            // terminate, active or not; hosts close the editor first.
            subject.editor = nullptr;
            plugin.destroy();
            subject.created = false;
            break;
        case 1:
        case 2: {
            // Bus arrangement between mono and stereo, then activation.
            subject.channels = random.chance(0.5) ? 1 : 2;
            const bool same = random.chance(0.5);
            const double rate = same ? setup.sampleRate : kRates[random.range(0, 5)];
            subject.maxBlock = same ? setup.maxBlock : random.range(1, setup.maxBlock);
            if (!plugin.activate(rate, subject.maxBlock, subject.channels)) {
                result.fail("activation failed");
                break;
            }
            if (plugin.outputChannels() != subject.channels || plugin.inputChannels() != subject.channels)
                result.fail("asked for " + std::to_string(subject.channels) + " channels, got "
                            + std::to_string(plugin.inputChannels()) + " in and "
                            + std::to_string(plugin.outputChannels()) + " out");
            break;
        }
        case 3: plugin.deactivate(); break;
        case 4:
            // A host that re-activates without a new set-up, or toggles processing only.
            if (plugin.isActive()) {
                plugin.processor()->setProcessing(false);
                if (random.chance(0.5)) {
                    plugin.component()->setActive(false);
                    plugin.component()->setActive(true);
                }
                plugin.processor()->setProcessing(true);
            }
            break;
        case 5:
            // Layouts the plug-in must refuse or accept while inactive; the next activation
            // settles on mono or stereo again.
            if (!plugin.isActive()) {
                SpeakerArrangement in = oddArrangement(random);
                SpeakerArrangement out = oddArrangement(random);
                plugin.processor()->setBusArrangements(&in, random.range(0, 2), &out, random.range(0, 2));
                SpeakerArrangement reported = 0;
                plugin.processor()->getBusArrangement(kInput, 0, reported);
                plugin.processor()->getBusArrangement(kOutput, 5, reported);
                BusInfo info{};
                plugin.component()->getBusInfo(kAudio, kInput, random.range(-1, 2), info);
                plugin.component()->getBusInfo(kEvent, kOutput, random.range(-1, 2), info);
            }
            break;
        case 6: plugin.setComponentState(plugin.componentState()); break;
        case 7: subject.instance->runLoop.advance(static_cast<uint32_t>(random.range(1, 50))); break;
        case 8:
            // Editor open or closed; its meters and scope run on the ticks of case 7.
            if (subject.editor)
                subject.editor = nullptr;
            else
                openEditor(subject);
            break;
        default:
            if (plugin.isActive()) {
                std::string failure;
                if (!processSome(subject, setup, random, buffers, music, failure))
                    result.fail(failure);
            }
            break;
        }
    }
    for (Subject& subject : subjects) {
        subject.editor = nullptr;
        subject.instance->plugin.destroy();
    }
}

} // namespace scorchwire::stress
