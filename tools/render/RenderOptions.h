#pragma once

#include <string>
#include <vector>

namespace scorchwire::render {

// A --set or --algorithm request as given on the command line, resolved against the plug-in's
// parameters later.
struct ParameterRequest {
    std::string key;   // a parameter ID or title (for --algorithm: the entry name)
    std::string value; // the normalised value as typed
    bool isAlgorithm = false;
};

struct RenderOptions {
    std::string input;
    std::string output;
    std::string plugin;
    std::vector<ParameterRequest> requests;
    std::string presetFile;     // --preset: loaded right before the first block
    std::string savePresetFile; // --save-preset: the state after the first block's changes
    std::string editorPng;      // --editor-png: a picture of the editor after the last block
    double editorZoom = 1.0;    // --zoom
    int blockSize = 512;
    bool listParams = false;
    bool bench = false;
    bool quiet = false;
    bool help = false;
    bool version = false;
};

// Parses the command line. Returns false with a one-line error for anything it cannot take.
bool parseOptions(int argc, const char* const* argv, RenderOptions& options, std::string& error);

// Parses a normalised value: a finite number within 0 ... 1.
bool parseNormalised(const std::string& text, double& value);

const char* usageText();

} // namespace scorchwire::render
