// Writes the demo's input clip: a short plucked-string guitar phrase made by a Karplus-Strong
// string model, so that the demo needs no third-party samples. An optional rate and length serve
// the benchmark, which wants a longer clip at 48 kHz: the phrase then repeats every six seconds.
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kDefaultRate = 44100;
constexpr double kPhraseSeconds = 6.0;

struct Note {
    double start;    // seconds
    double midi;     // pitch
    double length;   // seconds
    double velocity; // 0..1
};

// A plucked string: a noise burst circulating in a delay line through a gentle low-pass.
void pluck(std::vector<float>& out, int rate, const Note& note, unsigned& seed)
{
    const double hz = 440.0 * std::pow(2.0, (note.midi - 69.0) / 12.0);
    const int period = static_cast<int>(rate / hz);
    std::vector<double> line(static_cast<size_t>(period));
    for (auto& s : line) {
        seed = seed * 1664525u + 1013904223u;
        s = note.velocity * ((seed >> 8) / 8388608.0 - 1.0);
    }
    const size_t first = static_cast<size_t>(note.start * rate);
    const size_t count = static_cast<size_t>(note.length * rate);
    double previous = 0.0;
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        const size_t k = i % line.size();
        const double current = line[k];
        line[k] = 0.996 * 0.5 * (current + previous);
        previous = current;
        // A short release at the end of the note avoids a click.
        const double release = std::min(1.0, static_cast<double>(count - i) / (0.02 * rate));
        out[first + i] += static_cast<float>(0.5 * current * release);
    }
}

} // namespace

int main(int argc, char** argv)
{
    int rate = kDefaultRate;
    double seconds = kPhraseSeconds;
    if (argc >= 3)
        rate = std::atoi(argv[2]);
    if (argc >= 4)
        seconds = std::atof(argv[3]);
    if (argc < 2 || argc > 4 || rate < 8000 || rate > 384000 || !(seconds > 0.0 && seconds <= 600.0)) {
        std::fprintf(stderr, "usage: scorchwire-democlip OUTPUT.wav [RATE [SECONDS]]\n");
        return 2;
    }
    // An E minor riff with a closing power chord.
    const Note phrase[] = {
        {0.00, 40, 0.45, 0.9}, {0.25, 47, 0.40, 0.7}, {0.50, 52, 0.40, 0.7}, {0.75, 55, 0.45, 0.8},
        {1.00, 40, 0.45, 0.9}, {1.25, 47, 0.40, 0.7}, {1.50, 54, 0.40, 0.7}, {1.75, 52, 0.45, 0.8},
        {2.00, 43, 0.45, 0.9}, {2.25, 50, 0.40, 0.7}, {2.50, 55, 0.40, 0.7}, {2.75, 59, 0.45, 0.8},
        {3.00, 45, 0.45, 0.9}, {3.25, 52, 0.40, 0.7}, {3.50, 57, 0.40, 0.7}, {3.75, 54, 0.45, 0.8},
        {4.00, 40, 1.90, 1.0}, {4.00, 47, 1.90, 0.9}, {4.00, 52, 1.90, 0.8},
    };
    std::vector<float> mono(static_cast<size_t>(seconds * rate), 0.0f);
    unsigned seed = 12345u;
    for (double offset = 0.0; offset < seconds; offset += kPhraseSeconds)
        for (Note note : phrase) {
            note.start += offset;
            pluck(mono, rate, note, seed);
        }

    // A touch of width: the right channel lags by 7 ms.
    const size_t lag = static_cast<size_t>(0.007 * rate);
    std::vector<float> interleaved(mono.size() * 2);
    for (size_t i = 0; i < mono.size(); ++i) {
        interleaved[2 * i] = mono[i];
        interleaved[2 * i + 1] = i >= lag ? mono[i - lag] : 0.0f;
    }
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(argv[1], SFM_WRITE, &info);
    if (!file) {
        std::fprintf(stderr, "scorchwire-democlip: cannot write %s\n", argv[1]);
        return 2;
    }
    sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(mono.size()));
    sf_close(file);
    return 0;
}
