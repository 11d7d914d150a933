#pragma once

#include "pluginterfaces/vst/vsttypes.h"

#include <string>

namespace scorchwire {

// UTF-8 text as a NUL-terminated 128-unit string, cut to fit; bytes that are not valid UTF-8
// become U+FFFD. A surrogate pair is never cut in half.
void utf8ToString128(const std::string& text, Steinberg::Vst::String128 dest);

// UTF-16 text up to the first NUL or `capacity` units, as UTF-8; unpaired surrogates become
// U+FFFD.
std::string utf16ToUtf8(const Steinberg::Vst::TChar* text, size_t capacity);

} // namespace scorchwire
