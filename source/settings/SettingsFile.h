#pragma once

#include <string>

namespace scorchwire {

// Sections and keys of the settings file; the plug-in uses no others.
constexpr const char* kSettingsPluginSection = "Plugin";
constexpr const char* kSettingsResizeKey = "Resize";
constexpr const char* kSettingsPluginUiSection = "PluginUI";
constexpr const char* kSettingsColorKey = "CurrentColor";

// Creates the settings folder and everything above it that is missing; false when it still does
// not exist afterwards.
bool makeSettingsFolder();

// Makes sure the settings file exists: when it cannot be opened for reading, creates the settings
// folder and an empty file. An existing file is never truncated; failures are ignored.
void ensureSettingsFileExists();

// The "Resize" text as a view size: the leading decimal number, read independently of the
// process locale. False when there is no number or it lies outside 0 ... 1.
bool parseViewSize(const std::string& text, double& viewSize);
// Six decimals with a "." whatever the process locale, e.g. "0.200000".
std::string formatViewSize(double viewSize);

// The view size stored in the settings file; false (viewSize untouched) when there is none or it
// is unusable.
bool readStoredViewSize(double& viewSize);

// Merges the editor's view size and colour text into the settings file, keeping every other
// section and key; creates the settings folder when needed. False when nothing could be written.
bool storeEditorSettings(double viewSize, const std::string& colorText);

} // namespace scorchwire
