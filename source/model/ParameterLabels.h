#pragma once

#include "model/ParameterIds.h"

namespace scorchwire {

// The parameters as a host's own generic controls name them, in the editor's words: its knob
// captions ("CUTOFF", "DRIVE", "PUNCH", the band captions), written out where the caption is cut
// short, and its section titles for the two menus. The VST 3 titles stay as hosts store them.
// Null for what no generic control offers (program selector, editor-only values).
constexpr const char* kParameterLabels[kNumParameters] = {
    "Cutoff",
    "Resonance",
    "Envelope",
    "Pre-Filter",   // the filter-type menu under the "PRE-FILTER" title
    "Distortion",   // the algorithm menu under the "DISTORTION" title
    "Drive",
    "Param 2",      // the editor names this knob after the algorithm (see AlgorithmTable.h)
    "Absorption",   // captioned "FILTER" in the editor, which a list beside "Pre-Filter" would confuse
    "Punch",
    "Low Band",
    "Lo Mid Band",
    "Hi Mid Band",
    "Hi Band",
    nullptr,
    "Bypass",
    nullptr,
    nullptr,
};

} // namespace scorchwire
