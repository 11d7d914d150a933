#pragma once

#include <cmath>

namespace scorchwire {

// Peak follower with separate attack and release times.
class EnvelopeFollower {
public:
    // Each time is how long the envelope takes to cover 40 dB towards its input.
    void setTimes(double sampleRate, double attackMs, double releaseMs);

    double process(float x)
    {
        const double level = std::fabs(static_cast<double>(x));
        env = (env - level) * (level > env ? attack : release) + level;
        return env;
    }

    double value() const { return env; }

private:
    double env = 0.0;
    double attack = 0.0;
    double release = 0.0;
};

} // namespace scorchwire
