#pragma once

#include <cstdint>

namespace scorchwire {

// The pre-filter types, in the order of the "filtertype" parameter's steps.
enum class FilterType : int32_t {
    none = 0,
    lowpass24 = 1,     // the ladder as a 24 dB/octave low-pass
    highpass24 = 2,    // the resonant high-pass
    bandpass24 = 3,    // the ladder as a band-pass
    doubleLowpass = 4, // the resonant low-pass followed by the ladder
};

constexpr int32_t kNumFilterTypes = 5;

// The pre-filter types as the editor's menu names them.
constexpr const char* kFilterTypeNames[kNumFilterTypes] = {"No Filter", "Lowpass", "Hipass", "Bandpass",
                                                           "Lowpass2"};

} // namespace scorchwire
