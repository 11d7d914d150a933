// Golden answers: what hosts can observe of the module besides the sound (factory and class
// info, buses, parameters and their conversions, units and program list, processor and
// controller state bytes, the processor's answers to messages), written as text into
// tests/golden/answers.txt. A refactor leaves every line unchanged.

#include "BundleFixture.h"
#include "GoldenFile.h"

#include "pluginterfaces/vst/ivstunits.h"

#include <cmath>
#include <cstdio>
#include <sstream>

using namespace shelltest;

namespace {

std::string utf8(const TChar* text)
{
    std::string out;
    for (size_t i = 0; text[i] != 0; ++i) {
        const uint32_t c = static_cast<uint16_t>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", c);
            out += escaped;
        }
    }
    return out;
}

std::string number(double value)
{
    char text[40];
    // %.17g prints enough digits to tell any two doubles apart, so a change in the last bit
    // changes the record; 0.1 prints as 0.10000000000000001.
    std::snprintf(text, sizeof(text), "%.17g", value);
    return text;
}

// Writes two lowercase digits per byte; for example, {0x0a, 0xff} gives 0aff. An empty vector
// gives an empty string.
std::string hex(const std::vector<uint8_t>& bytes)
{
    std::string out;
    char two[3];
    for (uint8_t b : bytes) {
        std::snprintf(two, sizeof(two), "%02x", b);
        out += two;
    }
    return out;
}

// Collects key and value lines in the order they are added, and that order is the order of the
// record compared with the golden file.
class Answers {
public:
    void add(const std::string& key, const std::string& value) { record.emplace_back(key, value); }
    void add(const std::string& key, tresult result, const std::string& value = {})
    {
        // The result comes first: kResultOk with value v gives "result=0 v", and with no value
        // just "result=0".
        add(key, "result=" + std::to_string(result) + (value.empty() ? "" : " " + value));
    }
    golden::Record record;
};

// Normalised values probed on every parameter, from 0 to 1 inclusive.
constexpr double kProbeValues[] = {0.0, 0.05, 0.1, 0.125, 0.2, 0.25, 0.3333333333333333, 0.375,
                                   0.5, 0.5625, 0.625, 0.7, 0.75, 0.875, 0.99, 1.0};

void describeFactory(Answers& a)
{
    IPluginFactory* factory = bundle().factory();
    PFactoryInfo info;
    const tresult infoResult = factory->getFactoryInfo(&info);
    a.add("factory info", infoResult,
          std::string(info.vendor) + " | " + info.url + " | " + info.email + " | flags="
              + std::to_string(info.flags));
    IPtr<IPluginFactory2> factory2 = FUnknownPtr<IPluginFactory2>(factory);
    // The loop runs one index past the last class, so the record also keeps the factory's answer
    // to an out-of-range index, with c zero-initialised.
    for (int32 i = 0; i < factory->countClasses() + 1; ++i) {
        PClassInfo2 c{};
        const tresult result = factory2->getClassInfo2(i, &c);
        char cid[33] = {};
        FUID::fromTUID(c.cid).toString(cid);
        a.add("class " + std::to_string(i), result,
              std::string(cid) + " | " + c.category + " | " + c.name + " | " + c.subCategories + " | "
                  + c.vendor + " | " + c.version + " | " + c.sdkVersion + " | flags="
                  + std::to_string(c.classFlags) + " | cardinality=" + std::to_string(c.cardinality));
    }
}

void describeBuses(Answers& a, const std::string& prefix, IComponent* component)
{
    for (MediaType type : {kAudio, kEvent})
        for (BusDirection direction : {kInput, kOutput}) {
            const int32 count = component->getBusCount(type, direction);
            // i runs to count inclusive, so each bus list also records its out-of-range answer.
            // info starts zeroed, so a refused index records an empty name and zeros.
            for (int32 i = 0; i <= count; ++i) {
                BusInfo info{};
                const tresult result = component->getBusInfo(type, direction, i, info);
                a.add(prefix + " bus " + std::to_string(type) + "/" + std::to_string(direction) + "/"
                          + std::to_string(i),
                      result,
                      utf8(info.name) + " channels=" + std::to_string(info.channelCount)
                          + " type=" + std::to_string(info.busType) + " flags="
                          + std::to_string(info.flags));
            }
        }
}

void describeProcessor(Answers& a)
{
    LoneProcessor p;
    a.add("processor latency", std::to_string(p.processor->getLatencySamples()));
    a.add("processor tail", std::to_string(p.processor->getTailSamples()));
    a.add("processor sample size 32", std::to_string(p.processor->canProcessSampleSize(kSample32)));
    a.add("processor sample size 64", std::to_string(p.processor->canProcessSampleSize(kSample64)));
    FUnknownPtr<IProcessContextRequirements> requirements(p.processor);
    // "none" stands for a processor that does not offer IProcessContextRequirements.
    a.add("processor context requirements",
          requirements ? std::to_string(requirements->getProcessContextRequirements()) : "none");
    describeBuses(a, "initial", p.component);
    a.add("fresh state", hex(p.state()));

    const struct {
        const char* name;
        SpeakerArrangement in;
        SpeakerArrangement out;
    } layouts[] = {
        {"mono", SpeakerArr::kMono, SpeakerArr::kMono},
        {"stereo", SpeakerArr::kStereo, SpeakerArr::kStereo},
        {"mono to stereo", SpeakerArr::kMono, SpeakerArr::kStereo},
        {"5.1", SpeakerArr::k51, SpeakerArr::k51},
        {"mono again", SpeakerArr::kMono, SpeakerArr::kMono},
    };
    // The layouts are applied in turn to one processor, so each result can depend on the one
    // before; "mono again" shows whether it comes back from 5.1. Each step records the result, the
    // input arrangement afterwards and all bus info.
    for (const auto& layout : layouts) {
        SpeakerArrangement in = layout.in;
        SpeakerArrangement out = layout.out;
        // Passes copies of the arrangements, since setBusArrangements takes non-const pointers:
        // one input bus and one output bus.
        const tresult result = p.processor->setBusArrangements(&in, 1, &out, 1);
        SpeakerArrangement now = 0;
        p.processor->getBusArrangement(kInput, 0, now);
        a.add(std::string("arrangement ") + layout.name, result, "input now " + std::to_string(now));
        describeBuses(a, std::string("after ") + layout.name, p.component);
    }
}

// The processor's state after a block that sets every parameter, and its answers to messages.
void describeProcessorState(Answers& a)
{
    LoneProcessor p;
    // A 64-sample maximum block, which matches the single 64-sample block processed below.
    p.activate(48000.0, 64);
    scorchwire::host::ParameterChanges changes;
    // Each id gets its own value, from 0.05 for id 0 up to 0.05 + 16 * 0.055 = 0.93 for id 16, so
    // a slot stored under the wrong id shows up in the state.
    for (int id = 0; id < 17; ++id)
        changes.add(static_cast<ParamID>(id), 0.05 + id * 0.055);
    std::vector<float> left(64, 0.25f), right(64, -0.25f);
    float* channels[2] = {left.data(), right.data()};
    AudioBusBuffers in;
    in.numChannels = 2;
    in.channelBuffers32 = channels;
    // The output shares the input's channel buffers, so the block is processed in place.
    AudioBusBuffers out = in;
    ProcessData data{};
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = 64;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &in;
    data.outputs = &out;
    data.inputParameterChanges = &changes;
    p.processor->setProcessing(true);
    a.add("process with every parameter", p.processor->process(data));
    a.add("state after every parameter", hex(p.state()));

    // sizeof minus one leaves out the terminator, so the 11 name bytes are sent.
    const char name[] = "Golden Name";
    a.add("message changepresetname", p.sendBinary("changepresetname", name, sizeof(name) - 1));
    a.add("message getpresetname", p.sendInt("getpresetname", 1));
    a.add("message savecurrentpresetindex", p.sendInt("savecurrentpresetindex", 7));
    a.add("message getcurrentpresetindex", p.sendInt("getcurrentpresetindex", 1));
    a.add("message getchunk", p.sendInt("getchunk", 1));
    int answer = 0;
    // Answers are numbered from 1 in the order the peer received them. Each one is tried for three
    // keys, first as binary and then as integer.
    for (IMessage* m : p.peer.received) {
        ++answer;
        std::vector<uint8_t> bytes;
        int64_t value = 0;
        for (const char* key : {"sendpresetname", "copycomponentchunk", "sendcurrentpresetindex"}) {
            if (scorchwire::host::MessageRecorder::binary(m, key, bytes))
                a.add("answer " + std::to_string(answer) + " " + key, hex(bytes));
            else if (scorchwire::host::MessageRecorder::integer(m, key, value))
                a.add("answer " + std::to_string(answer) + " " + key, std::to_string(value));
        }
    }
    a.add("state after messages", hex(p.state()));

    std::vector<uint8_t> shortened = p.state();
    // The cut leaves 8 + 8 * 5 + 3 = 51 bytes: the header, five doubles and three bytes of the
    // sixth. The record shows the result and whether the state changed.
    shortened.resize(8 + 8 * 5 + 3);
    a.add("set cut-short state", p.setState(shortened));
    a.add("state after cut-short state", hex(p.state()));
    std::vector<uint8_t> damaged = p.state();
    const double outside[] = {-3.0, 7.5, std::nan("")};
    // Writes -3.0, 7.5 and a NaN over the doubles in slots 4, 5 and 6, at offsets 40, 48 and 56.
    for (int i = 0; i < 3; ++i)
        std::memcpy(damaged.data() + 8 + 8 * (4 + i), &outside[i], 8);
    a.add("set damaged state", p.setState(damaged));
    a.add("state after damaged state", hex(p.state()));
}

void describeParameters(Answers& a, IEditController* controller)
{
    const int32 count = controller->getParameterCount();
    a.add("parameter count", std::to_string(count));
    // i runs one past the count to record the refused answer. Only a successful index goes on to
    // its value and its probes.
    for (int32 i = 0; i <= count; ++i) {
        ParameterInfo info{};
        const tresult result = controller->getParameterInfo(i, info);
        a.add("parameter " + std::to_string(i), result,
              "id=" + std::to_string(info.id) + " title=" + utf8(info.title) + " short="
                  + utf8(info.shortTitle) + " units=" + utf8(info.units) + " steps="
                  + std::to_string(info.stepCount) + " default="
                  + number(info.defaultNormalizedValue) + " unit=" + std::to_string(info.unitId)
                  + " flags=" + std::to_string(info.flags));
        if (result != kResultOk)
            continue;
        const std::string prefix = "parameter " + std::to_string(info.id) + " ";
        a.add(prefix + "value", number(controller->getParamNormalized(info.id)));
        for (double v : kProbeValues) {
            String128 text{};
            const tresult toString = controller->getParamStringByValue(info.id, v, text);
            // back starts at -1 so that a result left unset is visible in the record.
            ParamValue back = -1;
            const tresult fromString = controller->getParamValueByString(info.id, text, back);
            // Each probe records the text for v, that text parsed back, v taken as normalised and
            // turned plain, and v taken as plain and turned normalised.
            a.add(prefix + "at " + number(v), toString,
                  "\"" + utf8(text) + "\" back " + std::to_string(fromString) + " " + number(back)
                      + " plain " + number(controller->normalizedParamToPlain(info.id, v))
                      + " normalised " + number(controller->plainParamToNormalized(info.id, v)));
        }
    }
}

void describeController(Answers& a)
{
    scorchwire::host::RunLoop runLoop;
    scorchwire::host::HostContext context{"Test Host", &runLoop};
    scorchwire::host::HostedPlugin plugin(context);
    std::string error;
    // An ASSERT here returns from describeController only; the test still goes on to compare the
    // partial record.
    ASSERT_TRUE(plugin.create(bundle().factory(), error)) << error;
    IEditController* controller = plugin.controller();
    describeParameters(a, controller);

    FUnknownPtr<IUnitInfo> units(controller);
    ASSERT_TRUE(units);
    a.add("unit count", std::to_string(units->getUnitCount()));
    for (int32 i = 0; i <= units->getUnitCount(); ++i) {
        UnitInfo info{};
        const tresult result = units->getUnitInfo(i, info);
        a.add("unit " + std::to_string(i), result,
              std::to_string(info.id) + " parent=" + std::to_string(info.parentUnitId) + " "
                  + utf8(info.name) + " list=" + std::to_string(info.programListId));
    }
    a.add("program list count", std::to_string(units->getProgramListCount()));
    for (int32 i = 0; i <= units->getProgramListCount(); ++i) {
        ProgramListInfo info{};
        const tresult result = units->getProgramListInfo(i, info);
        a.add("program list " + std::to_string(i), result,
              std::to_string(info.id) + " " + utf8(info.name) + " count="
                  + std::to_string(info.programCount));
        // Program names also run one past the count, and only for a list whose info was given.
        for (int32 k = 0; result == kResultOk && k <= info.programCount; ++k) {
            String128 name{};
            const tresult nameResult = units->getProgramName(info.id, k, name);
            a.add("program " + std::to_string(k), nameResult, utf8(name));
        }
    }
    a.add("controller state", hex(plugin.controllerState()));

    // All 17 parameters are set to 0.2 and then to 0.8; only the state after the second pass is
    // recorded.
    for (double v : {0.2, 0.8})
        for (int id = 0; id < 17; ++id)
            controller->setParamNormalized(static_cast<ParamID>(id), v);
    a.add("controller state after edits", hex(plugin.controllerState()));

    // The state of a fresh processor handed over as a host does on loading a project.
    LoneProcessor fresh;
    // The controller is handed the state bytes of a new processor, and all 17 values are recorded
    // afterwards, separated by spaces.
    a.add("set fresh component state", plugin.setComponentState(fresh.state()));
    std::string values;
    for (int id = 0; id < 17; ++id)
        values += number(controller->getParamNormalized(static_cast<ParamID>(id))) + " ";
    a.add("values after fresh component state", values);
}

} // namespace

TEST(GoldenAnswers, EveryHostVisibleAnswerMatchesTheRecord)
{
    // The sections run in a fixed order, which is the order of the lines in answers.txt.
    Answers answers;
    describeFactory(answers);
    describeProcessor(answers);
    describeProcessorState(answers);
    describeController(answers);
    golden::check("answers.txt", answers.record);
}
