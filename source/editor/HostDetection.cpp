/*
 * Reads the host application's name through the edit controller's host context, converting it from
 * UTF-16, and tests a name case-insensitively for two substrings.
 */
#include "editor/HostDetection.h"

#include "controller/Utf16Text.h"

#include "pluginterfaces/vst/ivsthostapplication.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

#include <algorithm>
#include <cctype>

namespace scorchwire {

namespace {

bool containsIgnoringCase(const std::string& text, const std::string& word)
{
    // Casting to unsigned char keeps tolower defined for bytes above 127.
    auto sameLetter = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    // An empty word matches any non-empty text.
    return std::search(text.begin(), text.end(), word.begin(), word.end(), sameLetter) != text.end();
}

} // namespace

std::string hostName(Steinberg::Vst::EditController* controller)
{
    using namespace Steinberg;
    // No controller, no context, no host application interface or a failed getName each give an
    // empty name.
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
