#pragma once

namespace scorchwire {

// Coefficients and state of the recursion y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2. Value is double
// for one section, or a vector of doubles when several sections run side by side.
template <typename Value>
struct BiquadSection {
    Value b0{};
    Value b1{};
    Value b2{};
    Value a1{};
    Value a2{};
    Value x1{};
    Value x2{};
    Value y1{};
    Value y2{};

    Value step(Value x)
    {
        const Value y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// One lane of sections that run side by side, as a section of its own, and back.
template <typename Lanes>
BiquadSection<double> laneOf(const BiquadSection<Lanes>& lanes, int lane)
{
    BiquadSection<double> section;
    section.b0 = lanes.b0[lane];
    section.b1 = lanes.b1[lane];
    section.b2 = lanes.b2[lane];
    section.a1 = lanes.a1[lane];
    section.a2 = lanes.a2[lane];
    section.x1 = lanes.x1[lane];
    section.x2 = lanes.x2[lane];
    section.y1 = lanes.y1[lane];
    section.y2 = lanes.y2[lane];
    return section;
}

template <typename Lanes>
void setLane(BiquadSection<Lanes>& lanes, int lane, const BiquadSection<double>& section)
{
    lanes.b0[lane] = section.b0;
    lanes.b1[lane] = section.b1;
    lanes.b2[lane] = section.b2;
    lanes.a1[lane] = section.a1;
    lanes.a2[lane] = section.a2;
    lanes.x1[lane] = section.x1;
    lanes.x2[lane] = section.x2;
    lanes.y1[lane] = section.y1;
    lanes.y2[lane] = section.y2;
}

// Second-order filter section in double precision, used to split an oversampled signal into bands.
// Frequencies are given as a fraction of the Nyquist frequency and clamped to [0, 1]. Until a design
// call every coefficient is 0, so the section outputs silence.
class BandBiquad {
public:
    void designLowPass(double normalisedFrequency, double q);
    void designHighPass(double normalisedFrequency, double q);
    // Band-pass with 0 dB gain at the centre frequency.
    void designBandPass(double normalisedFrequency, double q);

    // Clears the state; the coefficients stay.
    void clear();

    double step(double x) { return current.step(x); }

    // Called after each buffer: once the input has gone silent, a decaying output would otherwise
    // crawl through the subnormal range for a long time instead of reaching exact zero.
    void flushDenormals();

    // Coefficients and state, for callers that run several sections side by side.
    const BiquadSection<double>& section() const { return current; }
    void setSection(const BiquadSection<double>& section) { current = section; }

private:
    void setCoefficients(double b0, double b1, double b2, double a1, double a2);

    BiquadSection<double> current;
};

} // namespace scorchwire
