#pragma once

#include "HostContext.h"
#include "HostedPlugin.h"
#include "ParameterChanges.h"
#include "PluginModule.h"
#include "RunLoop.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace scorchwire::stress {

// What one check runs with: the host's sample rate and largest block, the random seed and how
// long to go on.
struct CheckSetup {
    double sampleRate = 44100.0;
    int32_t maxBlock = 512;
    uint64_t seed = 1;
    bool quick = false;

    // A number of samples to process for a check of ordinary length: at least some blocks of the
    // largest size, about a tenth of a second (a quarter in the long pass).
    int64_t sampleBudget() const;
    // The number of blocks that sampleBudget() takes at the average random block length.
    int32_t blockBudget() const;
};

// The outcome of one check: passes until the first failure, whose description is kept.
class CheckResult {
public:
    void fail(const std::string& what);
    bool passed() const { return failures == 0; }
    const std::string& firstFailure() const { return first; }
    int failureCount() const { return failures; }

private:
    std::string first;
    int failures = 0;
};

// The random choices of a run, reproducible from its seed.
class Random {
public:
    explicit Random(uint64_t seed) : engine(seed) {}
    uint64_t next() { return engine(); }
    double uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine); }
    // lo ... hi, both included.
    int32_t range(int32_t lo, int32_t hi);
    bool chance(double p) { return uniform() < p; }
    // A host's block length: 0 ... maxBlock, with the ends and 1 more likely than the rest.
    int32_t blockLength(int32_t maxBlock);
    // A normalised value; exactly 0 and exactly 1 come up often.
    double parameterValue();

private:
    std::mt19937_64 engine;
};

// One plug-in instance as a host holds it: its own main-thread run loop and host context.
struct Instance {
    host::RunLoop runLoop;
    host::HostContext context{"scorchwire-stress", &runLoop};
    host::HostedPlugin plugin{context};

    // Creates component and controller from the module's factory and activates them.
    bool start(host::PluginModule& module, const CheckSetup& setup, int32_t channels,
               std::string& error);
};

// The audio buffers of a block: two input and two output channels of the largest block.
class AudioBuffers {
public:
    explicit AudioBuffers(int32_t maxBlock);
    // In place: the output pointers are the input pointers, as some hosts hand them.
    void setInPlace(bool inPlace);
    float* in[2];
    float* out[2];
    float* input(int c) { return inputs[static_cast<size_t>(c)].data(); }
    float* output(int c) { return outputs[static_cast<size_t>(c)].data(); }

private:
    std::vector<float> inputs[2];
    std::vector<float> outputs[2];
};

// An input signal that hosts deliver every day: two detuned tones and a little noise.
class MusicSource {
public:
    MusicSource(double sampleRate, uint64_t seed);
    void fill(float* left, float* right, int32_t n);

private:
    double phase[2] = {0.0, 0.0};
    double step[2];
    std::mt19937 noise;
};

// Random automation of one block of n samples: for each parameter, with the given chance, a queue
// of one to four points at rising random offsets. Bypass stays mostly off so that the chain runs.
void addRandomAutomation(Random& random, host::ParameterChanges& changes, int32_t n,
                         double chancePerParameter);

// What a host does besides handing automation to the processor: the controller learns the last
// value of every queue, so that the two sides agree.
void mirrorToController(host::HostedPlugin& plugin, Steinberg::Vst::IParameterChanges& changes);

// The index of the first non-finite sample, or -1.
int32_t firstNonFinite(const float* samples, int32_t n);

// What an audio call (process, run) of n samples at the given position must not have done:
// called anything the real-time probe saw (when the probe is available), changed the host's
// floating-point mode, or written a non-finite sample to the outputs.
struct AudioCall {
    const char* name;
    int32_t block;
    int32_t n;
    int64_t position;
};
void judgeAudioCall(const AudioCall& call, bool floatModeUnchanged, float* const* outputs, int32_t channels,
                    CheckResult& result);

// CPU time consumed by the calling thread, in seconds.
double threadCpuSeconds();

std::string describe(const char* what, int32_t channel, int64_t sample, float value);

} // namespace scorchwire::stress
