#include "engine/DistortionEngine.h"

#include "model/FilterType.h"
#include "model/ParameterTable.h"
#include "model/Selector.h"
#include "settings/SettingsFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace scorchwire {

namespace {

constexpr double kDefaultRate = 44100.0;
constexpr double kResonanceSmoothMs = 20.0;
constexpr double kAbsorptionSmoothMs = 100.0;
constexpr double kCutoffSmoothMs = 60.0;
constexpr double kEnvelopeAttackMs = 10.0;
constexpr double kEnvelopeReleaseMs = 250.0;
constexpr float kLadderDrive = 2.0f;
constexpr int kLadderLowpass = 0;
constexpr int kLadderBandpass = 2;
constexpr int kResonantLowpass = 1;
constexpr int kResonantHighpass = 2;
constexpr int32_t kStateVersion = 1;

// Controls that reach the algorithm blocks rather than being read by the chain each sample.
constexpr uint32_t kBlockControlMask = (1u << kDistoParam1) | (1u << kDistoParam2)
                                     | (1u << kQuadLowDrive) | (1u << kQuadLowMidDrive)
                                     | (1u << kQuadHighMidDrive) | (1u << kQuadHighDrive);

float finiteOrZero(float x)
{
    return std::isfinite(x) ? x : 0.0f;
}

float clampTo(float x, float lo, float hi)
{
    if (x < lo)
        x = lo;
    if (x > hi)
        x = hi;
    return x;
}

void writeInt32(uint8_t* p, int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(u >> (8 * i));
}

int32_t readInt32(const uint8_t* p)
{
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<uint32_t>(p[i]) << (8 * i);
    return static_cast<int32_t>(u);
}

void writeDouble(uint8_t* p, double v)
{
    uint64_t u = 0;
    std::memcpy(&u, &v, sizeof(u));
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<uint8_t>(u >> (8 * i));
}

double readDouble(const uint8_t* p)
{
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i)
        u |= static_cast<uint64_t>(p[i]) << (8 * i);
    double v = 0;
    std::memcpy(&v, &u, sizeof(v));
    return v;
}

} // namespace

DistortionEngine::DistortionEngine() : enginePresetName("Default")
{
    for (const ParameterSpec& spec : kParameterTable)
        params[spec.id].store(static_cast<float>(spec.defaultValue), std::memory_order_relaxed);
    for (auto& p : peaks)
        p.store(0.0f, std::memory_order_relaxed);
    upsampler.setChannels(2);
    downsampler.setChannels(2);
    setParameter(kDistoParam2, 0.5);
    setParameter(kDistoParam1, 0.0);
    applyBlockControls(dirtyControls.exchange(0));
    ensureSettingsFileExists();
}

void DistortionEngine::prepare(int32_t maxBlockSize, double rate)
{
    maxBlock = maxBlockSize;
    sampleRate = rate;
    upsampler.reset();
    downsampler.reset();
    resonanceSmoother.init(kResonanceSmoothMs, sampleRate);
    absorptionSmoother.init(kAbsorptionSmoothMs, sampleRate);
    cutoffSmoother.init(kCutoffSmoothMs, sampleRate);
    for (int c = 0; c < 2; ++c) {
        preFilterLadder[c].init(static_cast<float>(sampleRate));
        preFilterLadder[c].setDrive(kLadderDrive);
        absorptionFilter[c].reset();
    }
    envelope.setTimes(sampleRate, kEnvelopeAttackMs, kEnvelopeReleaseMs);
    const int32_t intRate = static_cast<int32_t>(sampleRate);
    algorithmFade.setRate(intRate);
    filterFade.setRate(intRate);
    punchFade.setRate(intRate);
    for (int c = 0; c < 2; ++c) {
        clipInferno[c].setSampleRate(intRate);
        hotValve[c].setSampleRate(intRate);
        turboFuzz[c].reset();
        rageClip[c].setSampleRate(sampleRate);
        brutalBill[c].setSampleRate(sampleRate);
    }
    punch.init(intRate);
}

void DistortionEngine::armIfChanged(std::atomic<bool>& flag, int id, double value)
{
    if (value != static_cast<double>(param(id)))
        flag.store(true, std::memory_order_release);
}

void DistortionEngine::setParameter(int32_t id, double value)
{
    // A NaN is no value: it would be stored, saved and compared as unequal forever.
    if (id < 0 || id >= kNumParameters || std::isnan(value))
        return;
    // Values outside 0 ... 1 come only from damaged states or careless hosts; held to the range
    // as the controller holds them, so that no infinity reaches a smoother of the chain.
    value = std::clamp(value, 0.0, 1.0);
    if (id == kFilterType)
        armIfChanged(filterArmed, id, value);
    else if (id == kDistoSelect)
        armIfChanged(algorithmArmed, id, value);
    else if (id == kPunch && ((param(id) == 0.0f) != (value == 0.0)))
        punchArmed.store(true, std::memory_order_release);
    params[id].store(static_cast<float>(value), std::memory_order_relaxed);
    if (kBlockControlMask & (1u << id))
        dirtyControls.fetch_or(1u << id, std::memory_order_release);
}

double DistortionEngine::getParameter(int32_t id) const
{
    if (id < 0 || id >= kNumParameters)
        return 0.0;
    return static_cast<double>(param(id));
}

void DistortionEngine::applyBlockControls(uint32_t dirty)
{
    // The eight algorithms other than Quadrafuzz share the two-control interface.
    auto forEachKernel = [this](auto&& apply) {
        for (int c = 0; c < 2; ++c) {
            apply(overdrive[c]);
            apply(clipInferno[c]);
            apply(hotValve[c]);
            apply(ultracrunch[c]);
            apply(bitReducer[c]);
            apply(turboFuzz[c]);
            apply(rageClip[c]);
            apply(brutalBill[c]);
        }
    };
    if (dirty & (1u << kDistoParam2)) {
        const float v = param(kDistoParam2);
        forEachKernel([v](auto& stage) { stage.setParam2(v); });
    }
    if (dirty & (1u << kDistoParam1)) {
        const float v = param(kDistoParam1);
        forEachKernel([v](auto& stage) { stage.setParam1(v); });
        for (auto& stage : quadrafuzz)
            stage.setControl(QuadrafuzzStage::kDriveControl, static_cast<float>(0.5 * v + 0.5));
    }
    for (int id = kQuadLowDrive; id <= kQuadHighDrive; ++id) {
        if (dirty & (1u << id))
            for (auto& stage : quadrafuzz)
                stage.setControl(QuadrafuzzStage::kLowDriveControl + (id - kQuadLowDrive),
                                 param(id));
    }
}

void DistortionEngine::setChannelCounts(int32_t inputChannels, int32_t outputChannels)
{
    numInChannels = inputChannels;
    numOutChannels = outputChannels;
}

const SwitchFade& DistortionEngine::fade(int which) const
{
    switch (which) {
    case kFilterFade: return filterFade;
    case kPunchFade: return punchFade;
    default: return algorithmFade;
    }
}

void DistortionEngine::processBlock(const float* const* inputs, float* const* outputs, int32_t n)
{
    if (n <= 0)
        return;
    const uint32_t dirty = dirtyControls.exchange(0, std::memory_order_acquire);
    if (dirty)
        applyBlockControls(dirty);

    if (algorithmArmed.exchange(false, std::memory_order_acquire))
        algorithmFade.start(static_cast<float>(heldLast[0]), static_cast<float>(heldLast[1]));
    if (filterArmed.exchange(false, std::memory_order_acquire))
        filterFade.start(static_cast<float>(heldLast[0]), static_cast<float>(heldLast[1]));
    if (punchArmed.exchange(false, std::memory_order_acquire))
        punchFade.start(static_cast<float>(heldLast[0]), static_cast<float>(heldLast[1]));

    float* left = outputs[0];
    float* right = numOutChannels >= 2 ? outputs[1] : outputs[0];
    runPreFilter(inputs, left, right, n);
    runDistortion(outputs, n);

    punch.setControl(0, param(kPunch));
    if (param(kPunch) != 0.0f)
        punch.process(left, right, n);

    runAbsorption(left, right, n);
    heldLast[0] = left[n - 1];
    heldLast[1] = right[n - 1];
    mixFades(left, right, n);
    tapDisplay(left, right, n);
}

void DistortionEngine::runPreFilter(const float* const* inputs, float* left, float* right,
                                    int32_t n)
{
    const float* inL = inputs[0];
    const float* inR = numInChannels >= 2 ? inputs[1] : inputs[0];
    const bool stereo = numOutChannels >= 2;
    const float cutoff = param(kCutoff);
    const float envelopeAmount = param(kEnvelope);
    const float resonance = param(kResonance);
    const float a = static_cast<float>(cutoff * 0.99);
    const int mode = selectorIndex(param(kFilterType), kNumFilterTypes - 1);

    for (int32_t i = 0; i < n; ++i) {
        // Non-finite input would poison every filter state for good: it counts as silence.
        const float xL = finiteOrZero(inL[i]);
        const float xR = finiteOrZero(inR[i]);
        const double env = envelope.process(xL);
        float target = static_cast<float>(a * a + env * 1.2 * envelopeAmount);
        target = clampTo(target, 0.1f, 1.0f);
        const double f = cutoffSmoother.step(target);
        const double r = resonanceSmoother.step(resonance);
        const double q = std::min(std::max(r, 0.1), 1.0);

        float yL = xL;
        float yR = stereo ? xR : xL;
        switch (mode) {
        case 1:
        case 3:
        case 4: {
            const float hz = mode == 3
                ? static_cast<float>(sampleRate * (static_cast<float>(f * 0.4) * 0.5) + 5.0)
                : static_cast<float>(sampleRate * (f * 0.5) + 5.0);
            const float ladderResonance = static_cast<float>(q * (mode == 4 ? 0.8 : 0.9));
            const int ladderMode = mode == 3 ? kLadderBandpass : kLadderLowpass;
            if (mode == 4) {
                yL = preFilterResonant[0].process(kResonantLowpass, yL, static_cast<float>(f),
                                                  static_cast<float>(q * 0.1));
                if (stereo)
                    yR = preFilterResonant[1].process(kResonantLowpass, yR, static_cast<float>(f),
                                                      static_cast<float>(q * 0.1));
            }
            for (auto& ladder : preFilterLadder) {
                ladder.setCutoff(hz);
                ladder.setResonance(ladderResonance);
                ladder.setMode(ladderMode);
            }
            if (stereo)
                LadderFilter::processPair(preFilterLadder[0], preFilterLadder[1], yL, yR);
            else
                yL = preFilterLadder[0].process(yL);
            break;
        }
        case 2:
            yL = preFilterResonant[0].process(kResonantHighpass, yL, static_cast<float>(f * 0.8),
                                              static_cast<float>(q * 0.9));
            if (stereo)
                yR = preFilterResonant[1].process(kResonantHighpass, yR,
                                                  static_cast<float>(f * 0.8),
                                                  static_cast<float>(q * 0.9));
            break;
        default:
            break;
        }
        left[i] = yL;
        if (stereo)
            right[i] = yR;
    }
}

template <typename Kernel>
void DistortionEngine::runOversampled(Kernel& kernel, int channel, float* samples, int32_t m)
{
    if (!kernel.isOversampled()) {
        kernel.process(samples, m);
        return;
    }
    upsampler.process(channel, oversampleScratch, samples, m);
    kernel.process(oversampleScratch, m * kOversampling);
    downsampler.process(channel, samples, oversampleScratch, m);
}

template <typename Kernel>
void DistortionEngine::runOversampledPair(Kernel (&kernels)[2], float* left, float* right, int32_t m)
{
    if (!kernels[0].isOversampled() || !kernels[1].isOversampled()) {
        runOversampled(kernels[0], 0, left, m);
        runOversampled(kernels[1], 1, right, m);
        return;
    }
    upsampler.process(0, oversampleScratch, left, m);
    upsampler.process(1, oversampleScratchRight, right, m);
    Kernel::processPair(kernels[0], kernels[1], oversampleScratch, oversampleScratchRight,
                        m * kOversampling);
    downsampler.process(0, left, oversampleScratch, m);
    downsampler.process(1, right, oversampleScratchRight, m);
}

void DistortionEngine::runAlgorithm(int algorithm, int c, float* samples, int32_t m)
{
    switch (algorithm) {
    case kOverdrive: overdrive[c].process(samples, m); break;
    case kClipInferno: runOversampled(clipInferno[c], c, samples, m); break;
    case kHotValve: runOversampled(hotValve[c], c, samples, m); break;
    case kUltracrunch: runOversampled(ultracrunch[c], c, samples, m); break;
    case kBitReducer: bitReducer[c].process(samples, m); break;
    case kTurboFuzz: turboFuzz[c].process(samples, m); break;
    case kRageClip: runOversampled(rageClip[c], c, samples, m); break;
    case kBrutalBill: runOversampled(brutalBill[c], c, samples, m); break;
    case kQuadrafuzz: quadrafuzz[c].process(samples, samples, m); break;
    default: break;
    }
}

void DistortionEngine::runDistortion(float* const* outputs, int32_t n)
{
    const int channels = numOutChannels >= 2 ? 2 : 1;
    for (int32_t start = 0; start < n; start += kChunkSize) {
        const int32_t m = std::min(kChunkSize, n - start);
        const int algorithm = selectorIndex(param(kDistoSelect), kNumAlgorithms - 1);
        if (algorithm < 0 || algorithm >= kNumAlgorithms)
            continue;
        // Clip Inferno runs both channels' circuits side by side (its state is per channel, so
        // the order of the channels does not matter).
        if (channels == 2 && algorithm == kClipInferno) {
            runOversampledPair(clipInferno, outputs[0] + start, outputs[1] + start, m);
            continue;
        }
        for (int c = 0; c < channels; ++c)
            runAlgorithm(algorithm, c, outputs[c] + start, m);
    }
}

void DistortionEngine::runAbsorption(float* left, float* right, int32_t n)
{
    const bool stereo = left != right;
    const float open = 1.0f - param(kAbsorption);
    for (int32_t i = 0; i < n; ++i) {
        const double a = absorptionSmoother.step(open);
        const float g = clampTo(static_cast<float>(a * a), 0.1f, 1.0f);
        left[i] = absorptionFilter[0].process(kResonantLowpass, left[i], g, 0.0f);
        if (stereo)
            right[i] = absorptionFilter[1].process(kResonantLowpass, right[i], g, 0.0f);
    }
}

void DistortionEngine::mixFades(float* left, float* right, int32_t n)
{
    const bool stereo = left != right;
    SwitchFade* const order[3] = {&filterFade, &algorithmFade, &punchFade};
    // Each sample goes through the first fade in this order that is mixing. Only that fade
    // advances, so it stays the one until it ends; then the next one mixing takes over.
    int32_t i = 0;
    for (SwitchFade* fade : order) {
        for (; i < n && fade->mixing(); ++i) {
            float l = left[i];
            float r = right[i];
            fade->apply(l, r);
            left[i] = l;
            if (stereo)
                right[i] = r;
        }
    }
    // Nothing non-finite ever leaves the engine.
    for (int32_t j = 0; j < n; ++j)
        left[j] = finiteOrZero(left[j]);
    if (stereo)
        for (int32_t j = 0; j < n; ++j)
            right[j] = finiteOrZero(right[j]);
}

void DistortionEngine::tapDisplay(const float* left, const float* right, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        scope.push(left[i], right[i]);
    const float* channels[2] = {left, right};
    for (int c = 0; c < 2; ++c) {
        float mx = 0.0f;
        float mn = -0.0f;
        for (int32_t i = 0; i < n; ++i) {
            mx = std::max(mx, channels[c][i]);
            mn = std::min(mn, channels[c][i]);
        }
        peaks[c].store(std::max(-mn, mx), std::memory_order_relaxed);
    }
}

int32_t DistortionEngine::saveState(uint8_t* dest)
{
    if (enginePresetName.size() > static_cast<size_t>(kMaxNameBytes))
        enginePresetName.resize(static_cast<size_t>(kMaxNameBytes));
    writeInt32(dest, kStateVersion);
    writeInt32(dest + 4, kNumParameters);
    uint8_t* p = dest + kStateHeaderBytes;
    for (int id = 0; id < kNumParameters; ++id, p += 8)
        writeDouble(p, static_cast<double>(param(id)));
    *p++ = static_cast<uint8_t>(enginePresetName.size());
    std::memcpy(p, enginePresetName.data(), enginePresetName.size());
    p += enginePresetName.size();
    return static_cast<int32_t>(p - dest);
}

void DistortionEngine::loadState(const uint8_t* bytes, int32_t size)
{
    if (!bytes || size < kStateHeaderBytes)
        return;
    const int32_t count = readInt32(bytes + 4);
    const int32_t n = count <= 0 ? 0 : std::min(count, kNumParameters);
    // A stream cut short applies the complete values it still holds.
    const int32_t complete = std::min(n, (size - kStateHeaderBytes) / 8);
    for (int32_t i = 0; i < complete; ++i)
        setParameter(i, readDouble(bytes + kStateHeaderBytes + 8 * i));

    const int32_t p = kStateHeaderBytes + 8 * n;
    if (p >= size)
        return;
    const int8_t length = static_cast<int8_t>(bytes[p]);
    if (length < 1 || p + 1 + length > size)
        return;
    setPresetName(reinterpret_cast<const char*>(bytes + p + 1), length);
}

void DistortionEngine::setPresetName(const char* bytes, int32_t size)
{
    if (!bytes || size <= 0) {
        enginePresetName.clear();
        return;
    }
    const size_t length = static_cast<size_t>(size);
    const void* nul = std::memchr(bytes, '\0', length);
    const size_t text = nul ? static_cast<size_t>(static_cast<const char*>(nul) - bytes) : length;
    enginePresetName.assign(bytes, text);
    enginePresetName.resize(length, '\0');
}

} // namespace scorchwire
