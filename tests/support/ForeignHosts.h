#pragma once

// Hosts of other projects (Ardour and its scanner, lilv's tools) are not built with this build's
// sanitizers, and a program without the sanitizer runtime cannot load a bundle built with it:
// tests that hand the bundle to such a host skip in sanitizer builds.
namespace scorchwire::test {

constexpr bool kBundlesAreSanitized = SCORCHWIRE_SANITIZED;
constexpr const char* kSanitizedBundleNote =
    "the bundle is built with sanitizers, which a host of another project cannot load";

} // namespace scorchwire::test
