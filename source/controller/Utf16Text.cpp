/*
 * Converts text between UTF-8 strings and VST 3 UTF-16. Bad input becomes U+FFFD instead of
 * failing. Writing a String128 truncates only at a code point boundary and always ends the array
 * with a terminator.
 */
#include "controller/Utf16Text.h"

#include <cstdint>

namespace scorchwire {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
// A String128 holds 128 UTF-16 units, the terminator included.
constexpr int kString128Units = 128;

// Decodes one code point starting at text[pos] and advances pos past it.
char32_t decodeUtf8(const std::string& text, std::size_t& pos)
{
    const auto lead = static_cast<uint8_t>(text[pos++]);
    if (lead < 0x80)
        return lead;
    int continuation = 0;
    char32_t code = 0;
    char32_t minimum = 0;
    // The lead byte's high bits give the length: 110xxxxx has one continuation byte, 1110xxxx two,
    // 11110xxx three. A stray continuation byte, or 0xF8 and above, is replaced.
    if ((lead & 0xE0) == 0xC0) {
        continuation = 1;
        code = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        continuation = 2;
        code = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        continuation = 3;
        code = lead & 0x07;
        minimum = 0x10000;
    } else {
        return kReplacement;
    }
    for (int i = 0; i < continuation; ++i) {
        // A sequence that is cut short stops here with pos on the offending byte, which is then
        // decoded as a new lead.
        if (pos >= text.size() || (static_cast<uint8_t>(text[pos]) & 0xC0) != 0x80)
            return kReplacement;
        code = (code << 6) | (static_cast<uint8_t>(text[pos++]) & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, which is below the minimum of 0x80), values
    // above U+10FFFF, and surrogates.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return kReplacement;
    return code;
}

} // namespace

void utf8ToString128(const std::string& text, Steinberg::Vst::String128 dest)
{
    int units = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t code = decodeUtf8(text, pos);
        // An embedded NUL ends the conversion.
        if (code == 0)
            break;
        // Supplementary code points become a surrogate pair. For U+1F600 the offset is 0xF600, so
        // the high unit is 0xD800 + 0x3D = 0xD83D and the low unit is 0xDC00 + 0x200 = 0xDE00.
        if (code >= 0x10000) {
            // The terminator is counted when checking room: a pair needs units + 2 < 128, so it is
            // never split.
            if (units + 2 >= kString128Units)
                break;
            const char32_t offset = code - 0x10000;
            dest[units++] = static_cast<Steinberg::Vst::TChar>(0xD800 + (offset >> 10));
            dest[units++] = static_cast<Steinberg::Vst::TChar>(0xDC00 + (offset & 0x3FF));
        } else {
            if (units + 1 >= kString128Units)
                break;
            dest[units++] = static_cast<Steinberg::Vst::TChar>(code);
        }
    }
    // units is at most 127 here, so the terminator fits in a 128-unit array.
    dest[units] = 0;
}

std::string utf16ToUtf8(const Steinberg::Vst::TChar* text, size_t capacity)
{
    std::string out;
    // Reads until a zero unit or until capacity units have been read. A high surrogate followed by
    // a low one is combined; any other surrogate becomes U+FFFD.
    for (size_t i = 0; i < capacity && text[i]; ++i) {
        uint32_t code = text[i];
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < capacity && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            code = 0x10000 + ((code - 0xD800) << 10) + (uint32_t(text[++i]) - 0xDC00);
        else if (code >= 0xD800 && code < 0xE000)
            code = 0xFFFD;
        // Picks the UTF-8 length from the code point's range: 1 byte below 0x80, 2 below 0x800, 3
        // below 0x10000, otherwise 4.
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }
    return out;
}

} // namespace scorchwire
