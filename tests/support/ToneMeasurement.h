#pragma once

#include <cmath>
#include <complex>
#include <vector>

namespace scorchwire::test {

constexpr double kPi = 3.14159265358979323846;

// Amplitude and phase of one frequency in a signal: a single Hann-windowed DFT bin at any
// frequency, so that strong tones elsewhere barely leak into it.
inline std::complex<double> toneComponent(const std::vector<float>& signal, double frequency, double rate)
{
    std::complex<double> sum = 0.0;
    double windowSum = 0.0;
    const double step = 2.0 * kPi * frequency / rate;
    const double length = static_cast<double>(signal.size());
    for (std::size_t n = 0; n < signal.size(); ++n) {
        const double window = 0.5 - 0.5 * std::cos(2.0 * kPi * (static_cast<double>(n) + 0.5) / length);
        windowSum += window;
        sum += window * static_cast<double>(signal[n]) * std::polar(1.0, -step * static_cast<double>(n));
    }
    return sum * (2.0 / windowSum);
}

inline std::vector<float> sine(double frequency, double rate, int length, double amplitude = 1.0)
{
    std::vector<float> signal(static_cast<std::size_t>(length));
    for (int n = 0; n < length; ++n)
        signal[static_cast<std::size_t>(n)] = static_cast<float>(amplitude * std::sin(2.0 * kPi * frequency * n / rate));
    return signal;
}

// Steady-state gain of a per-sample process at one frequency: the response settles for
// `settle` samples, then `window` samples are measured.
template <class Process>
double gainAt(Process&& process, double frequency, double rate, int settle = 8192, int window = 16384,
              double amplitude = 0.01)
{
    const std::vector<float> input = sine(frequency, rate, settle + window, amplitude);
    std::vector<float> measuredInput(input.begin() + settle, input.end());
    std::vector<float> output;
    output.reserve(static_cast<std::size_t>(window));
    for (int n = 0; n < settle + window; ++n) {
        const float y = process(input[static_cast<std::size_t>(n)]);
        if (n >= settle)
            output.push_back(y);
    }
    return std::abs(toneComponent(output, frequency, rate)) / std::abs(toneComponent(measuredInput, frequency, rate));
}

inline double toDb(double gain)
{
    return 20.0 * std::log10(gain);
}

} // namespace scorchwire::test
