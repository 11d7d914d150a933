#include "editor/HostDetection.h"

#include "pluginterfaces/vst/ivsthostapplication.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace scorchwire {

namespace {

bool containsIgnoringCase(const std::string& text, const std::string& word)
{
    auto sameLetter = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    return std::search(text.begin(), text.end(), word.begin(), word.end(), sameLetter) != text.end();
}

// UTF-16 up to the first NUL; unpaired surrogates become U+FFFD.
std::string utf16ToUtf8(const Steinberg::Vst::TChar* text, size_t capacity)
{
    std::string out;
    for (size_t i = 0; i < capacity && text[i]; ++i) {
        uint32_t code = text[i];
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < capacity && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            code = 0x10000 + ((code - 0xD800) << 10) + (uint32_t(text[++i]) - 0xDC00);
        else if (code >= 0xD800 && code < 0xE000)
            code = 0xFFFD;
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

} // namespace

std::string hostName(Steinberg::Vst::EditController* controller)
{
    using namespace Steinberg;
    if (!controller || !controller->getHostContext())
        return {};
    FUnknownPtr<Vst::IHostApplication> application(controller->getHostContext());
    if (!application)
        return {};
    Vst::String128 name{};
    if (application->getName(name) != kResultOk)
        return {};
    return utf16ToUtf8(name, 128);
}

bool isSelfSizingHost(const std::string& name)
{
    return containsIgnoringCase(name, "renoise") || containsIgnoringCase(name, "AudioPluginServer64");
}

} // namespace scorchwire
