/*
 * Runs one host block through the pre-filter, the selected algorithm, Punch and Absorption as a
 * sample-by-sample pipeline, then through the switching fades. prepare() readies every stage and
 * picks a table of loop functions, one per algorithm and channel count, built for SSE2 or AVX2.
 * process() applies the snapshot's controls, starts fades for changed switches, calls the chosen
 * loop and cleans the output; the fade tables it needs are built in prepare().
 */
#include "engine/SignalChain.h"

#include "engine/FiniteSamples.h"
#include "model/Selector.h"

#include <algorithm>
#include <utility>

namespace scorchwire {

void SignalChain::prepare(double sampleRate)
{
    preFilter.prepare(sampleRate);
    absorption.prepare(sampleRate);
    // The fades, the circuits that count whole samples and Punch take the rate as an integer.
    const int32_t integerRate = static_cast<int32_t>(sampleRate);
    fades.prepare(integerRate);
    algorithms.prepare(sampleRate);
    punch.init(integerRate);
    useInstructionSet(chosenInstructionSet());
}

void SignalChain::useInstructionSet(InstructionSet set)
{
    // A set the processor lacks falls back to SSE2, so the chosen table never holds loops the
    // processor cannot run.
    instructions = processorSupports(set) ? set : InstructionSet::sse2;
    loops = &loopsFor(instructions);
}

void SignalChain::startFades(const ParameterSnapshot& controls)
{
    // Each fade starts from the last sample of the previous block, which process() holds at its
    // end.
    if (controls.changed(kDistoSelect))
        fades.start(SwitchFades::kAlgorithm);
    if (controls.changed(kFilterType))
        fades.start(SwitchFades::kFilter);
    if (controls.changed(kPunch))
        fades.start(SwitchFades::kPunch);
}

void SignalChain::process(const ParameterSnapshot& controls, const float* const* inputs, float* const* outputs,
                          bool stereo, int32_t n)
{
    // An empty block applies nothing, not even the controls; left[n - 1] below needs n >= 1.
    if (n <= 0)
        return;
    algorithms.applyControls(controls);
    startFades(controls);
    punch.setControl(PunchStage::kAmount, controls[kPunch]);

    const int32_t algorithm = selectorIndex(controls[kDistoSelect], kNumAlgorithms - 1);
    // An index outside the algorithms selects the extra row kNone.
    const size_t row = algorithm >= 0 && algorithm < kNumAlgorithms ? static_cast<size_t>(algorithm) : AlgorithmBank::kNone;
    float* left = outputs[0];
    // In mono both output pointers name one buffer, and the one-channel loop writes only left.
    float* right = stereo ? outputs[1] : outputs[0];
    (*loops)[row][stereo ? 1 : 0](*this, controls, inputs[0], inputs[1], left, right, n);

    // Recorded before the fades mix in, for any fade that starts in the next block.
    fades.hold(left[n - 1], right[n - 1]);
    fades.mix(left, right, n);
    // Runs last, so nothing non-finite leaves, whatever the stages or the fades produced.
    replaceNonFinite(left, n);
    if (stereo)
        replaceNonFinite(right, n);
}

namespace {

// body(0) ... body(3), written out so that every quarter's index is a constant.
template <typename Body>
void forEachQuarter(Body&& body)
{
    static_assert(AlgorithmBank::Lanes<0, 1, false>::kQuarters == 4, "four quarters");
    body(0);
    body(1);
    body(2);
    body(3);
}

} // namespace

template <size_t Algorithm, int Channels, bool Wide>
void SignalChain::runSamples(const ParameterSnapshot& controls, const float* inL, const float* inR, float* left,
                             float* right, int32_t n)
{
    using Bank = AlgorithmBank::Lanes<Algorithm, Channels, Wide>;
    using Values = typename Bank::Values;
    PreFilterSection::Lanes<Channels> filter(preFilter, controls);
    Bank bank(algorithms);
    // With a zero control Punch is skipped, so its state is neither stepped nor stored.
    const bool punching = controls[kPunch] != 0.0f;
    PunchStage::Run punchRun(punch, Channels);
    AbsorptionSection::Lanes<Channels> absorb(absorption, controls[kAbsorption]);
    const auto finish = [&](int32_t s, FloatLanes y) {
        if (punching)
            y = punchRun.step(y);
        y = absorb.step(y);
        left[s] = y[0];
        if (Channels == 2)
            right[s] = y[1];
    };

    // The stages form a pipeline over the samples: one pass of the loop filters sample s + 2,
    // upsamples s + 1, runs the kernel on s, downsamples s - 1 and takes s - 2 through Punch and
    // Absorption. No stage waits on another within a pass, so the processor overlaps them all
    // (the kernel's quarters alternate with the pre-filter's substeps); every stage still takes its
    // samples in order, so the results are those of running the stages one after the other.
    Values upsampled{};
    // Primes the pipeline: sample 0 is filtered and upsampled and sample 1 filtered before the
    // first pass.
    bank.upsample(filter.process(inL[0], inR[0]), upsampled);
    FloatLanes filtered = n > 1 ? filter.process(inL[1], inR[1]) : FloatLanes{};
    Values kernelled{};
    FloatLanes downsampled{};
    for (int32_t start = 0; start < n; start += AlgorithmBank::kChunkSize) {
        const int32_t end = std::min(n, start + AlgorithmBank::kChunkSize);
        typename Bank::Chunk kernel(bank);
        for (int32_t s = start; s < end; ++s) {
            // The pre-filter runs two samples ahead, so it stops once s + 2 reaches n.
            const bool filtering = s + 2 < n;
            if (filtering)
                filter.begin(inL[s + 2], inR[s + 2]);
            Values current{};
            std::copy(std::begin(upsampled), std::end(upsampled), current);
            // Copied before the downsample below overwrites it; this is sample s - 2.
            const FloatLanes finished = downsampled;
            if (s + 1 < n)
                bank.upsample(filtered, upsampled);
            forEachQuarter([&](int j) {
                kernel.quarter(current, kernelled, j);
                if (filtering)
                    filter.substep(j);
            });
            if (filtering)
                filtered = filter.end();
            // Here kernelled still holds sample s - 1's kernel values; after this read it takes
            // sample s's from current.
            if (s >= 1)
                downsampled = bank.downsample(kernelled);
            if (s >= 2)
                finish(s - 2, finished);
            std::copy(std::begin(current), std::end(current), kernelled);
        }
        kernel.finish(kernelled);
        kernel.store();
    }
    // Drains the pipeline. With n = 2, pass 0 kernels sample 0 and pass 1 downsamples it. Here
    // sample 0 is finished from downsampled, then sample 1 is downsampled and finished. With n = 1
    // only the last line runs.
    if (n >= 2)
        finish(n - 2, downsampled);
    finish(n - 1, bank.downsample(kernelled));

    // Stored after the last sample, so the next block resumes every state where this one ended.
    filter.store();
    bank.store();
    if (punching)
        punchRun.store();
    absorb.store();
}

template <size_t Algorithm, int Channels>
void SignalChain::runSamplesSse2(SignalChain& chain, const ParameterSnapshot& controls, const float* inL,
                                 const float* inR, float* left, float* right, int32_t n)
{
    chain.runSamples<Algorithm, Channels, false>(controls, inL, inR, left, right, n);
}

template <size_t Algorithm, int Channels>
void SignalChain::runSamplesAvx2(SignalChain& chain, const ParameterSnapshot& controls, const float* inL,
                                 const float* inR, float* left, float* right, int32_t n)
{
    chain.runSamples<Algorithm, Channels, true>(controls, inL, inR, left, right, n);
}

template <size_t... Algorithm>
constexpr SignalChain::SampleLoops SignalChain::sse2Loops(std::index_sequence<Algorithm...>)
{
    return {{{&runSamplesSse2<Algorithm, 1>, &runSamplesSse2<Algorithm, 2>}...}};
}

template <size_t... Algorithm>
constexpr SignalChain::SampleLoops SignalChain::avx2Loops(std::index_sequence<Algorithm...>)
{
    return {{{&runSamplesAvx2<Algorithm, 1>, &runSamplesAvx2<Algorithm, 2>}...}};
}

const SignalChain::SampleLoops& SignalChain::loopsFor(InstructionSet set)
{
    // Rows 0 to kNone cover each algorithm plus none.
    constexpr auto everyAlgorithmAndNone = std::make_index_sequence<AlgorithmBank::kNone + 1>{};
    // Both tables are built at compile time, and the chain keeps only a pointer to one of them.
    static constexpr SampleLoops sse2 = sse2Loops(everyAlgorithmAndNone);
    static constexpr SampleLoops avx2 = avx2Loops(everyAlgorithmAndNone);
    return set == InstructionSet::avx2 ? avx2 : sse2;
}

} // namespace scorchwire
