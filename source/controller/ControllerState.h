#pragma once

#include "pluginterfaces/base/ibstream.h"

#include <cstdint>

namespace scorchwire {

// The controller's own state bytes, little-endian: int64 version, float64 bypass value, float64
// view size. Only version 4 carried a view size that is applied on reading; the bypass value is
// the processor's business and is never applied.
struct ControllerState {
    static constexpr int64_t kWrittenVersion = 5;
    static constexpr uint64_t kFirstUnknownVersion = 6;
    static constexpr int64_t kVersionWithViewSize = 4;
    static constexpr int32_t kWrittenBytes = 24;

    int64_t version = kWrittenVersion;
    double bypass = 0.0;
    double viewSize = 0.0;
    bool hasViewSize = false; // read a view size that should be applied

    // False for a null or truncated stream or an unknown version.
    bool read(Steinberg::IBStream* stream);
    // Writes version 5 with the bypass value and view size; false for a null stream.
    bool write(Steinberg::IBStream* stream) const;
};

} // namespace scorchwire
