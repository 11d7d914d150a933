/*
 * Implements the audio-effect base, which keeps four owned bus lists (audio and event, input and
 * output) and a process setup. Buses are created and appended by the add… methods, and the host
 * later reads or reshapes the audio buses by index through the arrangement calls. The setup starts
 * at 1024-sample blocks, realtime mode, 44.1 kHz and 32-bit samples. setProcessing and process
 * answer kNotImplemented, so processing is left to an override.
 */
#include "audioeffect.h"

namespace Steinberg {
namespace Vst {

AudioEffect::AudioEffect()
{
    processSetup.maxSamplesPerBlock = 1024;
    processSetup.processMode = kRealtime;
    processSetup.sampleRate = 44100.0;
    processSetup.symbolicSampleSize = kSample32;
}

AudioBus* AudioEffect::addAudioInput(const TChar* name, SpeakerArrangement arr, BusType busType,
                                     int32 flags)
{
    auto* bus = new AudioBus(name, busType, flags, arr);
    // The false argument adopts the new bus's first reference instead of adding one, so the list
    // holds the only reference and the returned raw pointer is valid only while the bus stays
    // listed.
    audioInputs.push_back(IPtr<Vst::Bus>(bus, false));
    return bus;
}

AudioBus* AudioEffect::addAudioOutput(const TChar* name, SpeakerArrangement arr, BusType busType,
                                      int32 flags)
{
    auto* bus = new AudioBus(name, busType, flags, arr);
    audioOutputs.push_back(IPtr<Vst::Bus>(bus, false));
    return bus;
}

AudioBus* AudioEffect::getAudioInput(int32 index)
{
    // A negative or past-the-end index gives nullptr before at() could throw; FCast also gives
    // nullptr when the slot does not hold an AudioBus.
    if (index < 0 || index >= static_cast<int32>(audioInputs.size()))
        return nullptr;
    return FCast<AudioBus>(audioInputs.at(index).get());
}

AudioBus* AudioEffect::getAudioOutput(int32 index)
{
    if (index < 0 || index >= static_cast<int32>(audioOutputs.size()))
        return nullptr;
    return FCast<AudioBus>(audioOutputs.at(index).get());
}

EventBus* AudioEffect::addEventInput(const TChar* name, int32 channels, BusType busType, int32 flags)
{
    auto* bus = new EventBus(name, busType, flags, channels);
    eventInputs.push_back(IPtr<Vst::Bus>(bus, false));
    return bus;
}

EventBus* AudioEffect::addEventOutput(const TChar* name, int32 channels, BusType busType,
                                      int32 flags)
{
    auto* bus = new EventBus(name, busType, flags, channels);
    eventOutputs.push_back(IPtr<Vst::Bus>(bus, false));
    return bus;
}

tresult PLUGIN_API AudioEffect::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                   SpeakerArrangement* outputs, int32 numOuts)
{
    // Negative counts are malformed and give kInvalidArgument, but asking for more buses than
    // exist is declined with kResultFalse before any bus changes; for example, numIns 3 against
    // two input buses changes nothing.
    if (numIns < 0 || numOuts < 0)
        return kInvalidArgument;
    if (numIns > static_cast<int32>(audioInputs.size())
        || numOuts > static_cast<int32>(audioOutputs.size()))
        return kResultFalse;
    // Arrangements go to the first numIns and numOuts buses in order, so inputs and outputs must
    // hold at least that many entries; buses past the counts keep their arrangement.
    for (int32 i = 0; i < numIns; ++i) {
        auto* bus = FCast<AudioBus>(audioInputs.at(i).get());
        if (bus)
            bus->setArrangement(inputs[i]);
    }
    for (int32 i = 0; i < numOuts; ++i) {
        auto* bus = FCast<AudioBus>(audioOutputs.at(i).get());
        if (bus)
            bus->setArrangement(outputs[i]);
    }
    return kResultTrue;
}

tresult PLUGIN_API AudioEffect::getBusArrangement(BusDirection dir, int32 index,
                                                  SpeakerArrangement& arr)
{
    // A missing list or a bad index is an invalid argument, but a slot that is not an AudioBus
    // only gives kResultFalse.
    BusList* list = getBusList(kAudio, dir);
    if (!list || index < 0 || index >= static_cast<int32>(list->size()))
        return kInvalidArgument;
    auto* bus = FCast<AudioBus>(list->at(index).get());
    if (!bus)
        return kResultFalse;
    arr = bus->getArrangement();
    return kResultTrue;
}

tresult PLUGIN_API AudioEffect::canProcessSampleSize(int32 symbolicSampleSize)
{
    return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API AudioEffect::setupProcessing(ProcessSetup& setup)
{
    // A refused sample size leaves the previous processSetup untouched.
    if (canProcessSampleSize(setup.symbolicSampleSize) != kResultTrue)
        return kResultFalse;
    processSetup = setup;
    return kResultOk;
}

tresult PLUGIN_API AudioEffect::setProcessing(TBool)
{
    return kNotImplemented;
}

tresult PLUGIN_API AudioEffect::process(ProcessData&)
{
    return kNotImplemented;
}

} // namespace Vst
} // namespace Steinberg
