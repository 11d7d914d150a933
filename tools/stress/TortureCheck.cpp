/*
 * Feeds one effect extreme input and checks two things. The first is recovery: a twin instance
 * with the same settings hears the same stream, except zeros in place of bad samples, and both
 * must be finite and agree again within one block after the bad input ends. The second is cost:
 * CPU time for silence after loud noise must not exceed 1.5 times that of the noise. Timing runs
 * only after recovery passes and is tried up to three times with fresh instances and seeds.
 */
#include "Checks.h"
#include "EffectUnderTest.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace scorchwire::stress {

namespace {

constexpr float kFullScale = 1.0f;
// 10^(12/20), the linear gain of +12 dB, so loud noise reaches nearly four times full scale.
constexpr float kPlus12dB = 3.98107f;
// Below the smallest normal float, about 1.18e-38, so it and the scaled values built from it are
// subnormal or zero.
constexpr float kSubnormal = 1.0e-40f;
// Identical input must give identical output; this only absorbs printing-level noise.
constexpr float kRecoveryTolerance = 1.0e-6f;
// Silence may cost up to one and a half times the signal's CPU time before the check fails.
constexpr double kSlowdownLimit = 1.5;
constexpr int32_t kTimingAttempts = 3;
// About this many samples per timed group; see the division in silenceCostsNoMoreThanSignal.
constexpr int32_t kGroupSamples = 1024;

enum class Input { music, silence, square, dc, loudNoise, subnormal, nan, plusInf, minusInf, mixed };

// Bad input: the twin instance gets zeros in its place, and the two must agree again one block
// after it ends.
bool isBad(Input kind)
{
    return kind == Input::subnormal || kind == Input::nan || kind == Input::plusInf
        || kind == Input::minusInf || kind == Input::mixed;
}

// Used only in failure descriptions.
const char* name(Input kind)
{
    switch (kind) {
    case Input::music: return "music";
    case Input::silence: return "silence";
    case Input::square: return "square wave";
    case Input::dc: return "DC";
    case Input::loudNoise: return "noise at +12 dBFS";
    case Input::subnormal: return "subnormal values";
    case Input::nan: return "NaN burst";
    case Input::plusInf: return "+Inf burst";
    case Input::minusInf: return "-Inf burst";
    case Input::mixed: return "NaN/Inf/subnormal mix";
    }
    return "?";
}

// Generates one kind of input sample by sample.
class TortureSource {
public:
    TortureSource(double sampleRate, uint64_t seed) : music(sampleRate, seed), random(seed ^ 0x5eed) {}

    void start(Input kind, double sampleRate)
    {
        current = kind;
        // The period is sampleRate over 20 to 5000 Hz, at least 2 samples: 44100 / 441 gives 100
        // samples, 50 high then 50 low.
        squarePeriod = std::max<int32_t>(2, static_cast<int32_t>(sampleRate / random.range(20, 5000)));
        squareCount = 0;
        dcLevel = random.chance(0.5) ? kFullScale : -kFullScale;
        // A channel mask: 1 left, 2 right, 3 both; fill consults it only for bad kinds.
        badChannels = random.range(1, 3);
    }

    void fill(float* left, float* right, int32_t n)
    {
        // Music bypasses the per-sample switch, so the music case in it never runs.
        if (current == Input::music) {
            music.fill(left, right, n);
            return;
        }
        for (int32_t i = 0; i < n; ++i) {
            float l = 0.0f;
            float r = 0.0f;
            switch (current) {
            case Input::music:
            case Input::silence: break;
            case Input::square:
                // The counter carries over between blocks, so the wave stays continuous across
                // block edges.
                l = r = (squareCount++ % squarePeriod) < squarePeriod / 2 ? kFullScale : -kFullScale;
                break;
            case Input::dc: l = r = dcLevel; break;
            case Input::loudNoise:
                l = static_cast<float>((2.0 * random.uniform() - 1.0) * kPlus12dB);
                r = static_cast<float>((2.0 * random.uniform() - 1.0) * kPlus12dB);
                break;
            case Input::subnormal:
                // Magnitudes from 0 to 1e-40, in steps of 1e-43, with the right channel mirrored.
                l = static_cast<float>(random.range(-1000, 1000)) * kSubnormal / 1000.0f;
                r = -l;
                break;
            case Input::nan: l = r = std::numeric_limits<float>::quiet_NaN(); break;
            case Input::plusInf: l = r = std::numeric_limits<float>::infinity(); break;
            case Input::minusInf: l = r = -std::numeric_limits<float>::infinity(); break;
            case Input::mixed: {
                const float choices[4] = {std::numeric_limits<float>::quiet_NaN(),
                                          std::numeric_limits<float>::infinity(),
                                          -std::numeric_limits<float>::infinity(), kSubnormal};
                l = choices[random.range(0, 3)];
                r = choices[random.range(0, 3)];
                break;
            }
            }
            // Bad samples on the left, the right or both channels.
            left[i] = (badChannels & 1) || !isBad(current) ? l : 0.0f;
            right[i] = (badChannels & 2) || !isBad(current) ? r : 0.0f;
        }
    }

private:
    MusicSource music;
    Random random;
    Input current = Input::music;
    int32_t squarePeriod = 2;
    int32_t squareCount = 0;
    float dcLevel = kFullScale;
    int32_t badChannels = 3;
};

// Fixed random settings for the whole run, bypass off; the same for both twins, given with
// their first block.
struct Setting {
    int32_t id;
    double value;
};

// Every parameter id from 0 to 16 gets a random value except 14, which is appended last at 0 so
// bypass stays off.
std::vector<Setting> randomSettings(Random& random)
{
    std::vector<Setting> settings;
    for (int32_t id = 0; id < 17; ++id)
        if (id != 14)
            settings.push_back({id, random.parameterValue()});
    settings.push_back({14, 0.0});
    return settings;
}

void give(const std::vector<Setting>& settings, EffectUnderTest& effect)
{
    for (const Setting& setting : settings)
        effect.setParameter(setting.id, setting.value);
}

// Input kinds in a random order, each followed by ordinary music. A twin instance hears the same,
// except zeros in place of bad input: after it, the two must agree again within one block.
void runRecovery(const EffectMaker& make, const CheckSetup& setup, CheckResult& result)
{
    // One generator drives the channel count, settings, input order, lengths and block sizes, so a
    // seed replays the whole run.
    Random random(setup.seed);
    const int32_t channels = random.chance(0.3) ? 1 : 2;
    const std::unique_ptr<EffectUnderTest> tortured = make();
    const std::unique_ptr<EffectUnderTest> twin = make();
    std::string error;
    // Either failed start stops the check; the twin is not started when the tortured one fails.
    if (!tortured->start(setup, channels, error) || !twin->start(setup, channels, error)) {
        result.fail(error);
        return;
    }
    const std::vector<Setting> settings = randomSettings(random);
    give(settings, *tortured);
    give(settings, *twin);

    AudioBuffers a(setup.maxBlock);
    AudioBuffers b(setup.maxBlock);
    TortureSource source(setup.sampleRate, setup.seed);
    const Input kinds[] = {Input::silence,   Input::square, Input::dc,      Input::loudNoise,
                           Input::subnormal, Input::nan,    Input::plusInf, Input::minusInf,
                           Input::mixed};
    const int32_t rounds = setup.quick ? 6 : 16;
    int64_t position = 0;
    // Output samples before this position are not compared. It starts at 0 because the twins get
    // identical input until the first bad part.
    int64_t compareFrom = 0;
    for (int32_t round = 0; round < rounds && result.passed(); ++round) {
        const Input kind = kinds[random.range(0, static_cast<int32_t>(std::size(kinds)) - 1)];
        // Bad input lasts 1 to 2·maxBlock samples; other kinds last up to a twentieth of a second,
        // 2205 samples at 44100 Hz.
        const int64_t badLength = isBad(kind)
            ? random.range(1, std::max<int32_t>(1, setup.maxBlock * 2))
            : random.range(1, static_cast<int32_t>(setup.sampleRate / 20));
        // Music after it for long enough to compare: a few blocks beyond the one allowed to differ.
        const int64_t musicLength = setup.maxBlock * 3 + random.range(1, 2000);
        const Input plan[2] = {kind, Input::music};
        const int64_t lengths[2] = {badLength, musicLength};
        for (int part = 0; part < 2 && result.passed(); ++part) {
            source.start(plan[part], setup.sampleRate);
            // The twins hear the same except during bad input, which may differ for one more block.
            if (isBad(plan[part]))
                compareFrom = std::numeric_limits<int64_t>::max();
            int64_t left = lengths[part];
            while (left > 0 && result.passed()) {
                const int32_t n = static_cast<int32_t>(
                    std::min<int64_t>(left, std::max(1, random.blockLength(setup.maxBlock))));
                source.fill(a.in[0], a.in[1], n);
                for (int c = 0; c < 2; ++c)
                    for (int32_t i = 0; i < n; ++i)
                        b.in[c][i] = isBad(plan[part]) ? 0.0f : a.in[c][i];
                tortured->process(a.in, a.out, n);
                twin->process(b.in, b.out, n);
                // Only the tortured instance's channel count is used; both were started with the
                // same count.
                for (int c = 0; c < tortured->outputChannels() && result.passed(); ++c) {
                    const int32_t bad = firstNonFinite(a.out[c], n);
                    if (bad >= 0) {
                        result.fail(describe((std::string("output not finite after ") + name(kind)).c_str(),
                                             c, position + bad, a.out[c][bad]));
                        break;
                    }
                    for (int32_t i = 0; i < n; ++i) {
                        // After a bad part ending at 3000 with maxBlock 512, comparison resumes at
                        // 3512.
                        if (position + i < compareFrom)
                            continue;
                        if (std::fabs(a.out[c][i] - b.out[c][i]) > kRecoveryTolerance) {
                            result.fail(describe((std::string("no recovery one block after ") + name(kind)
                                                  + ", twin gives " + std::to_string(b.out[c][i]))
                                                     .c_str(),
                                                 c, position + i, a.out[c][i]));
                            // Leaves this channel only; the outer loops stop because
                            // result.passed() is now false.
                            break;
                        }
                    }
                }
                position += n;
                left -= n;
            }
            if (part == 0 && isBad(kind))
                compareFrom = position + setup.maxBlock;
        }
    }
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // Sorts a copy; an even count takes the upper middle, so four values give the third smallest.
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// Thread CPU time per group of blocks: loud noise, then silence straight after it. Denormal tails
// in the filters would make the silence slower than the signal.
bool silenceCostsNoMoreThanSignal(const EffectMaker& make, const CheckSetup& setup, uint64_t seed,
                                  double& ratio, std::string& error)
{
    Random random(seed);
    const std::unique_ptr<EffectUnderTest> instance = make();
    if (!instance->start(setup, 2, error))
        return false;
    give(randomSettings(random), *instance);
    AudioBuffers buffers(setup.maxBlock);
    TortureSource source(setup.sampleRate, seed);
    const int32_t groups = setup.quick ? 5 : 15;
    // With 512-sample blocks a group is 2 blocks; blocks of 1024 or more make one block per group.
    const int32_t blocksPerGroup = std::max<int32_t>(1, kGroupSamples / setup.maxBlock);
    std::vector<double> cost[2];
    // A zero-length block before timing, so the first measured block is not the instance's first
    // process call.
    instance->process(buffers.in, buffers.out, 0);
    for (int phase = 0; phase < 2; ++phase) {
        source.start(phase == 0 ? Input::loudNoise : Input::silence, setup.sampleRate);
        for (int32_t g = 0; g < groups; ++g) {
            double spent = 0.0;
            for (int32_t k = 0; k < blocksPerGroup; ++k) {
                source.fill(buffers.in[0], buffers.in[1], setup.maxBlock);
                // Only the process call is timed; generating the input is left out.
                const double before = threadCpuSeconds();
                instance->process(buffers.in, buffers.out, setup.maxBlock);
                spent += threadCpuSeconds() - before;
            }
            cost[phase].push_back(spent);
        }
    }
    const double signal = median(cost[0]);
    const double silence = median(cost[1]);
    // A signal that costs no measurable time gives a ratio of 0, which passes. A silence median of
    // 0.0035 s against 0.002 s gives 1.75 and fails.
    ratio = signal > 0.0 ? silence / signal : 0.0;
    return ratio <= kSlowdownLimit;
}

} // namespace

void checkTorture(const EffectMaker& make, const CheckSetup& setup, CheckResult& result)
{
    // Timing is skipped once recovery has failed.
    runRecovery(make, setup, result);
    if (!result.passed())
        return;
    // A busy machine can slow any one measurement: it fails only when every attempt does.
    double ratio = 0.0;
    std::string error;
    for (int32_t attempt = 0; attempt < kTimingAttempts; ++attempt) {
        // Each attempt builds a fresh instance and uses the next seed, so the first passing
        // attempt ends the check.
        if (silenceCostsNoMoreThanSignal(make, setup, setup.seed + 1 + attempt, ratio, error))
            return;
        // A non-empty error means the instance did not start; that fails at once and is not
        // retried.
        if (!error.empty()) {
            result.fail(error);
            return;
        }
    }
    // The ratio reported is the last attempt's.
    result.fail("silence after loud input costs " + std::to_string(ratio)
                + " times the CPU time of the signal");
}

void checkTorture(host::PluginModule& module, const CheckSetup& setup, CheckResult& result)
{
    // Each call to the maker gives a new instance built from the same module.
    checkTorture([&] { return std::make_unique<Vst3Effect>(module); }, setup, result);
}

} // namespace scorchwire::stress
