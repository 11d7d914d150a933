#pragma once

namespace scorchwire {

// Exponential parameter smoother: y = a*y + (1 - a)*target, with a time constant in milliseconds.
class OnePoleSmoother {
public:
    void init(double timeMs, double rate);
    double step(double target)
    {
        y = a * y + b * target;
        return y;
    }
    double value() const { return y; }

private:
    double a = 0.0;
    double b = 1.0;
    double y = 0.0;
};

} // namespace scorchwire
