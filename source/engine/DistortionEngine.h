#pragma once

#include "model/ParameterIds.h"
#include "dsp/BitReducerStage.h"
#include "dsp/BrutalBillStage.h"
#include "dsp/ClipInfernoStage.h"
#include "dsp/Downsampler4x.h"
#include "dsp/EnvelopeFollower.h"
#include "dsp/Fuzz.h"
#include "dsp/HotValveStage.h"
#include "dsp/LadderFilter.h"
#include "dsp/OnePoleSmoother.h"
#include "dsp/OverdriveStage.h"
#include "dsp/PunchStage.h"
#include "dsp/QuadrafuzzStage.h"
#include "dsp/RageClipStage.h"
#include "dsp/ResonantLowpass4.h"
#include "dsp/UltracrunchStage.h"
#include "dsp/Upsampler4x.h"
#include "engine/PendingNotes.h"
#include "engine/ScopeRing.h"
#include "engine/SwitchFade.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace scorchwire {

// The plug-in's whole audio side: stored parameters, the signal chain (pre-filter, one of nine
// distortion algorithms, Punch, Absorption), switching cross-fades and the display taps. It knows
// nothing of any plug-in format.
class DistortionEngine {
public:
    static constexpr int32_t kMaxNameBytes = 127;
    static constexpr int32_t kStateHeaderBytes = 8;
    // The largest processor state: header, 17 doubles, the length byte and a 127-byte name.
    static constexpr int32_t kMaxStateBytes = kStateHeaderBytes + 8 * kNumParameters + 1 + kMaxNameBytes;
    static constexpr int32_t kChunkSize = 64;
    static constexpr int32_t kOversampling = 4;

    DistortionEngine();

    // Main thread, from activation: the host's block size and rate.
    void prepare(int32_t maxBlockSize, double sampleRate);

    // Audio thread (host changes) or main thread (states): stores the value and arms the
    // cross-fade it calls for. The algorithm blocks receive it at the start of the next block, so
    // that only the audio thread ever touches them.
    void setParameter(int32_t id, double value);
    double getParameter(int32_t id) const;

    // Audio thread. The processor sets the channel counts of the buses before every block.
    void setChannelCounts(int32_t inputChannels, int32_t outputChannels);
    void processBlock(const float* const* inputs, float* const* outputs, int32_t n);

    // Processor state bytes; dest must hold kMaxStateBytes. Returns the number written.
    int32_t saveState(uint8_t* dest);
    void loadState(const uint8_t* bytes, int32_t size);

    const std::string& presetName() const { return enginePresetName; }
    // The bytes up to the first NUL, then NUL characters up to size (as the messages define it).
    void setPresetName(const char* bytes, int32_t size);
    int32_t presetIndex() const { return currentPresetIndex; }
    void setPresetIndex(int32_t index) { currentPresetIndex = index; }

    // Display taps, shared with the main-thread timer.
    void pushNote(int32_t type, int32_t pitch, int32_t velocity, int32_t sampleOffset)
    {
        notes.push(type, pitch, velocity, sampleOffset);
    }
    void endNoteIntake() { notes.endOfIntake(); }
    PendingNotes& pendingNotes() { return notes; }
    ScopeRing& scopeRing() { return scope; }
    float peak(int channel) const { return peaks[channel & 1].load(std::memory_order_relaxed); }

    double getSampleRate() const { return sampleRate; }
    const SwitchFade& fade(int which) const;
    enum FadeIndex { kAlgorithmFade = 0, kFilterFade = 1, kPunchFade = 2 };

private:
    float param(int id) const { return params[id].load(std::memory_order_relaxed); }
    void armIfChanged(std::atomic<bool>& flag, int id, double value);
    void applyBlockControls(uint32_t dirty);
    void runPreFilter(const float* const* inputs, float* left, float* right, int32_t n);
    void runDistortion(float* const* outputs, int32_t n);
    void runAlgorithm(int algorithm, int channel, float* samples, int32_t m);
    template <typename Kernel> void runOversampled(Kernel& kernel, int channel, float* samples,
                                                   int32_t m);
    // Both channels' instances at once, for kernels that offer processPair.
    template <typename Kernel> void runOversampledPair(Kernel (&kernels)[2], float* left,
                                                       float* right, int32_t m);
    void runAbsorption(float* left, float* right, int32_t n);
    void mixFades(float* left, float* right, int32_t n);
    void tapDisplay(const float* left, const float* right, int32_t n);

    int32_t numOutChannels = 2;
    int32_t numInChannels = 2;
    double sampleRate = 44100.0;
    int32_t maxBlock = 256;
    double heldLast[2] = {0.0, 0.0};
    std::atomic<float> params[kNumParameters];

    ResonantLowpass4 preFilterResonant[2];
    OnePoleSmoother cutoffSmoother;
    OnePoleSmoother resonanceSmoother;
    LadderFilter preFilterLadder[2];
    ResonantLowpass4 absorptionFilter[2];
    EnvelopeFollower envelope;
    OnePoleSmoother absorptionSmoother;

    OverdriveStage overdrive[2];
    ClipInfernoStage clipInferno[2];
    HotValveStage hotValve[2];
    UltracrunchStage ultracrunch[2];
    BitReducerStage bitReducer[2];
    RageClipStage rageClip[2];
    BrutalBillStage brutalBill[2];
    Fuzz turboFuzz[2];
    QuadrafuzzStage quadrafuzz[2];

    SwitchFade algorithmFade;
    SwitchFade filterFade;
    SwitchFade punchFade;
    std::atomic<bool> algorithmArmed{false};
    std::atomic<bool> filterArmed{false};
    std::atomic<bool> punchArmed{false};
    std::atomic<uint32_t> dirtyControls{0};

    Upsampler4x upsampler;
    Downsampler4x downsampler;
    float oversampleScratch[kChunkSize * kOversampling] = {};
    float oversampleScratchRight[kChunkSize * kOversampling] = {}; // for the paired kernels
    PunchStage punch;

    ScopeRing scope;
    std::atomic<float> peaks[2];
    PendingNotes notes;

    std::string enginePresetName;
    int32_t currentPresetIndex = 0;
};

} // namespace scorchwire
