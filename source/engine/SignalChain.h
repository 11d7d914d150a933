#pragma once

#include "dsp/PunchStage.h"
#include "engine/AbsorptionSection.h"
#include "engine/AlgorithmBank.h"
#include "engine/InstructionSet.h"
#include "engine/ParameterSnapshot.h"
#include "engine/PreFilterSection.h"
#include "engine/SwitchFades.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#if defined(__x86_64__)
#define SCORCHWIRE_AVX2_LOOP __attribute__((target("avx2"), flatten))
#else
#define SCORCHWIRE_AVX2_LOOP __attribute__((flatten)) // never chosen: processorSupports says no
#endif

namespace scorchwire {

// The sound, in its fixed order: pre-filter -> the selected algorithm -> Punch -> Absorption ->
// the switching cross-fades. Owns every DSP block; reads its controls only from the block's
// parameter snapshot.
//
// The stages run together, one sample at a time, rather than one after the other over the block:
// each stage is a chain of dependent operations (the pre-filter's ladder above all), and with the
// next sample's pre-filter issued before this sample's later stages, the processor overlaps them, so
// that a block costs about the stages' operations rather than the sum of their waiting. Every stage
// does the same operations in the same order as on its own, so the samples are the same.
class SignalChain {
public:
    // Main thread, at activation. Allocates (the fade tables). Chooses the instruction set (see
    // chosenInstructionSet).
    void prepare(double sampleRate);

    // Audio thread. inputs[1] may equal inputs[0] (a mono or missing second input) and outputs[1]
    // outputs[0] (mono). Nothing non-finite ever leaves.
    void process(const ParameterSnapshot& controls, const float* const* inputs, float* const* outputs,
                 bool stereo, int32_t n);

    const SwitchFade& fade(SwitchFades::Which which) const { return fades.fade(which); }

    // Main thread: runs the chain with another instruction set, one the processor supports (tests
    // compare them); the samples are the same.
    void useInstructionSet(InstructionSet set);
    InstructionSet instructionSet() const { return instructions; }

private:
    // What every algorithm's sample loop takes: the chain, the block's controls, the inputs and the
    // outputs (right may equal left) and the length.
    using SampleLoop = void (*)(SignalChain&, const ParameterSnapshot&, const float*, const float*, float*, float*,
                                int32_t);
    // One loop per algorithm (and one for none), for one and for two channels.
    using SampleLoops = std::array<std::array<SampleLoop, 2>, AlgorithmBank::kNone + 1>;

    // Wide: the loop runs with 256-bit registers (see AlgorithmBank::Lanes).
    template <size_t Algorithm, int Channels, bool Wide>
    void runSamples(const ParameterSnapshot& controls, const float* inL, const float* inR, float* left, float* right,
                    int32_t n);
    // runSamples with every stage inlined, compiled once for each instruction set. Nothing but
    // these loops is built for AVX2, so no other code can end up with its instructions; AVX2 does
    // not bring fused multiply-add, which would round differently.
    template <size_t Algorithm, int Channels>
    __attribute__((flatten)) static void runSamplesSse2(SignalChain&, const ParameterSnapshot&, const float*,
                                                        const float*, float*, float*, int32_t);
    template <size_t Algorithm, int Channels>
    SCORCHWIRE_AVX2_LOOP static void runSamplesAvx2(SignalChain&, const ParameterSnapshot&, const float*,
                                                    const float*, float*, float*, int32_t);
    static const SampleLoops& loopsFor(InstructionSet set);
    template <size_t... Algorithm>
    static constexpr SampleLoops sse2Loops(std::index_sequence<Algorithm...>);
    template <size_t... Algorithm>
    static constexpr SampleLoops avx2Loops(std::index_sequence<Algorithm...>);

    void startFades(const ParameterSnapshot& controls);

    PreFilterSection preFilter;
    AlgorithmBank algorithms;
    PunchStage punch;
    AbsorptionSection absorption;
    SwitchFades fades;
    InstructionSet instructions = InstructionSet::sse2;
    const SampleLoops* loops = &loopsFor(InstructionSet::sse2);
};

} // namespace scorchwire
