#pragma once

#include <cstdint>

namespace scorchwire {

// The controller's values that are not host parameters. Index 0 is the editor's view size.
class HiddenParamStore {
public:
    static constexpr int32_t kCount = 1;
    static constexpr int32_t kViewSize = 0;
    static constexpr double kDefaultViewSize = 0.2; // 100 % zoom

    int32_t count() const { return kCount; }
    // 0.0 for an index out of range.
    double get(int32_t index) const;
    // Stores a value within 0 ... 1 at a valid index; refuses anything else (NaN too).
    bool set(int32_t index, double value);

private:
    double values[kCount] = {kDefaultViewSize};
};

} // namespace scorchwire
