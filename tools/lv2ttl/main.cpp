// scorchwire-lv2-ttl: writes the Turtle files of the Scorchwire.lv2 bundle at build time, from the
// model's tables and the port table the LV2 shell uses, so that the description cannot drift from
// the plug-in: manifest.ttl, Scorchwire.ttl (both variants with their ports) and presets.ttl (the
// factory presets, read from the same .vstpreset files the VST 3 plug-in ships).
// Usage: scorchwire-lv2-ttl BUNDLE_DIR MINOR_VERSION MICRO_VERSION PRESET_FOLDER
#include "lv2/Lv2Description.h"
#include "model/AlgorithmTable.h"
#include "model/FilterType.h"
#include "model/ParameterLabels.h"
#include "model/ParameterTable.h"
#include "model/PluginIdentity.h"
#include "model/ProcessorState.h"
#include "presets/VstPresetFormat.h"

#include <serd/serd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using namespace scorchwire;
using namespace scorchwire::lv2;
namespace fs = std::filesystem;

namespace {

// Every generated file begins with this same prefix block, so each can be parsed on its own.
constexpr const char* kPrefixes =
    "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n"
    "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
    "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
    "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n"
    "@prefix xsd: <http://www.w3.org/2001/XMLSchema#> .\n\n";

// The shortest decimal that reads back as the same single-precision value: port values are floats.
std::string number(double value)
{
    // Tries 1 to 9 significant digits of the float until strtof gives back the same float; 9
    // always suffices for single precision. For 0.5 one digit, "0.5", already matches; for 1.0 the
    // result "1" gains ".0" below, giving "1.0".
    const float target = static_cast<float>(value);
    char text[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(target));
        if (std::strtof(text, nullptr) == target)
            break;
    }
    std::string s = text;
    // A Turtle decimal needs a point (an integer literal would be xsd:integer).
    if (s.find_first_of(".e") == std::string::npos)
        s += ".0";
    return s;
}

// Our own texts need no escapes beyond these.
std::string quoted(const std::string& text)
{
    // Each double quote or backslash gets a backslash before it, so a"b becomes "a\"b"; every
    // other byte is copied unchanged.
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string uri(const std::string& text)
{
    return "<" + text + ">";
}

std::string base64(const uint8_t* bytes, size_t size)
{
    // serd builds the base64 text into a buffer the node owns; false asks for no line wrapping,
    // and the text is copied out before the node is freed.
    SerdNode node = serd_node_new_blob(bytes, size, false);
    std::string text(reinterpret_cast<const char*>(node.buf), node.n_bytes);
    serd_node_free(&node);
    return text;
}

std::string variantList()
{
    std::string list;
    // Joins the variants' URIs with ", " for an lv2:appliesTo object list; the first one gets no
    // separator.
    for (const Variant& variant : kVariants)
        list += (list.empty() ? "" : ", ") + uri(variant.uri);
    return list;
}

struct FactoryPreset {
    std::string family;
    std::string name;
    double values[kNumParameters] = {};
};

std::string identifier(const std::string& text)
{
    // Only spaces change: "Hot Lead" becomes "Hot_Lead", and other characters go into the URI
    // unchanged.
    std::string id = text;
    std::replace(id.begin(), id.end(), ' ', '_');
    return id;
}

std::string presetUri(const FactoryPreset& preset)
{
    // The preset's URI rests on its name alone, not its family; the manifest and presets.ttl both
    // build it here, so their subjects match.
    return uri(kPresetBaseUri + identifier(preset.name));
}

std::string bankUri(const std::string& family)
{
    return uri(kPresetBaseUri + std::string("bank_") + identifier(family));
}

// What the second knob means for each algorithm, as the editor captions it.
std::string param2Comment()
{
    std::string text = "The distortion's second control:";
    for (const AlgorithmInfo& info : kAlgorithmTable)
        if (info.param2 != ControlMapping::none)
            text += std::string(" ") + info.name + " " + info.param2Label + ",";
    // Overwrites the comma after the last listed algorithm with a full stop before the Quadrafuzz
    // note is added.
    text.back() = '.';
    return text + " Unused by Quadrafuzz.";
}

void writeScalePoints(std::ostream& out, const char* const* labels, int32_t count)
{
    // The leading " ;" ends the previous property and the caller closes the port. The k-th label
    // gets the value k/(count-1), spreading choices evenly over 0..1: three labels give 0.0, 0.5
    // and 1.0.
    out << " ;\n        lv2:portProperty lv2:enumeration ;\n        lv2:scalePoint";
    for (int32_t k = 0; k < count; ++k)
        out << (k ? ",\n            " : " ") << "[ rdfs:label " << quoted(labels[k]) << " ; rdf:value "
            << number(static_cast<double>(k) / (count - 1)) << " ]";
}

void writeControlPort(std::ostream& out, uint32_t index)
{
    const ControlPort& port = kControlPorts[index];
    const ParameterSpec& entry = kParameterTable[port.parameter];
    // A port's lv2:index is its position in kControlPorts, and every control port is declared over
    // 0..1, with its default passed through portValue as the preset values are.
    out << "    [\n        a lv2:InputPort, lv2:ControlPort ;\n        lv2:index " << index
        << " ;\n        lv2:symbol " << quoted(port.symbol) << " ;\n        lv2:name "
        << quoted(port.parameter == kBypass ? "Enabled" : kParameterLabels[port.parameter])
        << " ;\n        lv2:default " << number(portValue(port.parameter, entry.defaultValue))
        << " ;\n        lv2:minimum 0.0 ;\n        lv2:maximum 1.0";
    switch (port.parameter) {
    case kFilterType: writeScalePoints(out, kFilterTypeNames, kNumFilterTypes); break;
    case kDistoSelect: writeScalePoints(out, kAlgorithmNames.data(), kNumAlgorithms); break;
    case kDistoParam2: out << " ;\n        rdfs:comment " << quoted(param2Comment()); break;
    // The bypass parameter is published as an Enabled toggle carrying the lv2:enabled designation;
    // as its comment text says, its value runs opposite to Bypass.
    case kBypass:
        out << " ;\n        lv2:designation lv2:enabled ;\n        lv2:portProperty lv2:toggled, lv2:integer"
            << " ;\n        rdfs:comment \"1 processes; 0 passes the input through (the inverse of Bypass).\"";
        break;
    default: break;
    }
    out << "\n    ]";
}

void writeAudioPort(std::ostream& out, uint32_t index, bool input, int32_t channels, int32_t channel)
{
    static const char* const kSides[2][2] = {{"", ""}, {"_l", "_r"}};
    static const char* const kSideNames[2][2] = {{"", ""}, {" L", " R"}};
    // Row 1 of the tables gives stereo ports a side suffix, as in "in_l" and "Out R"; a mono
    // variant uses row 0 and gets bare "in" and "out". The channel must be 0 or 1.
    const int32_t stereo = channels > 1 ? 1 : 0;
    out << "    [\n        a lv2:AudioPort, " << (input ? "lv2:InputPort" : "lv2:OutputPort")
        << " ;\n        lv2:index " << index << " ;\n        lv2:symbol "
        << quoted(std::string(input ? "in" : "out") + kSides[stereo][channel]) << " ;\n        lv2:name "
        << quoted(std::string(input ? "In" : "Out") + kSideNames[stereo][channel]) << "\n    ]";
}

std::string pluginTurtle(int minorVersion, int microVersion)
{
    std::ostringstream out;
    out << kPrefixes;
    out << uri(kVendorUrl) << "\n    a doap:Project ;\n    doap:name " << quoted(kProcessorName) << " ;\n    doap:homepage "
        << uri(kVendorUrl) << " ;\n    doap:maintainer [\n        a foaf:Organization ;\n        foaf:name "
        << quoted(kVendor) << " ;\n        foaf:homepage " << uri(kVendorUrl) << "\n    ] .\n\n";
    out << uri(kStateKeyUri) << "\n    a rdf:Property ;\n    rdfs:label \"processor state\" ;\n"
        << "    rdfs:comment \"The processor-state bytes of the VST 3 plug-in: version, value count, the"
           " parameters' normalised values as doubles in ID order, the preset name.\" .\n\n";
    // Each variant is one statement listing control ports, then input, then output audio ports;
    // every entry ends with a comma except the last output, which closes the statement with a full
    // stop, so a variant needs at least one channel.
    for (const Variant& variant : kVariants) {
        out << uri(variant.uri) << "\n    a lv2:Plugin, lv2:DistortionPlugin ;\n    doap:name "
            << quoted(variant.name) << " ;\n    lv2:project " << uri(kVendorUrl) << " ;\n    lv2:minorVersion "
            << minorVersion << " ;\n    lv2:microVersion " << microVersion
            << " ;\n    lv2:requiredFeature urid:map ;\n    lv2:optionalFeature lv2:hardRTCapable ;\n"
               "    lv2:extensionData state:interface ;\n    lv2:port\n";
        for (uint32_t i = 0; i < kNumControlPorts; ++i) {
            writeControlPort(out, i);
            out << ",\n";
        }
        for (int32_t c = 0; c < variant.channels; ++c) {
            writeAudioPort(out, audioInputPort(c), true, variant.channels, c);
            out << ",\n";
        }
        for (int32_t c = 0; c < variant.channels; ++c) {
            writeAudioPort(out, audioOutputPort(variant.channels, c), false, variant.channels, c);
            out << (c + 1 < variant.channels ? ",\n" : " .\n\n");
        }
    }
    return out.str();
}

std::string manifestTurtle(const std::vector<FactoryPreset>& presets)
{
    std::ostringstream out;
    out << kPrefixes;
    // The manifest names each variant with its binary and the plug-in Turtle file, and lists each
    // preset with a seeAlso to the presets file, so a host finds the presets from the manifest
    // alone.
    for (const Variant& variant : kVariants)
        out << uri(variant.uri) << "\n    a lv2:Plugin ;\n    lv2:binary " << uri(kBinaryName)
            << " ;\n    rdfs:seeAlso " << uri(kPluginTurtle) << " .\n\n";
    for (const FactoryPreset& preset : presets)
        out << presetUri(preset) << "\n    a pset:Preset ;\n    lv2:appliesTo " << variantList()
            << " ;\n    rdfs:seeAlso " << uri(kPresetTurtle) << " .\n\n";
    return out.str();
}

std::string presetTurtle(const std::vector<FactoryPreset>& presets)
{
    std::ostringstream out;
    out << kPrefixes;
    std::vector<std::string> families;
    // Families are collected in first-seen order; because the presets arrive sorted by path, that
    // is the order of their folders. Each bank is declared once, before the presets refer to it.
    for (const FactoryPreset& preset : presets)
        if (std::find(families.begin(), families.end(), preset.family) == families.end())
            families.push_back(preset.family);
    for (const std::string& family : families)
        out << bankUri(family) << "\n    a pset:Bank ;\n    rdfs:label " << quoted(family) << " .\n\n";

    for (const FactoryPreset& preset : presets) {
        out << presetUri(preset) << "\n    a pset:Preset ;\n    lv2:appliesTo " << variantList()
            << " ;\n    rdfs:label " << quoted(preset.name) << " ;\n    pset:bank " << bankUri(preset.family)
            << " ;\n    lv2:port";
        for (uint32_t i = 0; i < kNumControlPorts; ++i) {
            const int32_t id = kControlPorts[i].parameter;
            // Each control port's value is given by symbol, taken from the parameter that port
            // maps to and passed through portValue just as the defaults are.
            out << (i ? ",\n        " : " ") << "[ lv2:symbol " << quoted(kControlPorts[i].symbol)
                << " ; pset:value " << number(portValue(id, preset.values[id])) << " ]";
        }
        // The state carries the editor-only values too, and the preset's name, as the VST 3
        // processor holds it once the editor has loaded the preset.
        uint8_t bytes[processor_state::kMaxBytes];
        // write returns the byte count used within the kMaxBytes buffer; only those bytes are
        // base64-encoded into the state literal.
        const int32_t size = processor_state::write(preset.values, preset.name.data(), preset.name.size(), bytes);
        out << " ;\n    state:state [\n        " << uri(kStateKeyUri) << " "
            << quoted(base64(bytes, static_cast<size_t>(size))) << "^^xsd:base64Binary\n    ] .\n\n";
    }
    return out.str();
}

bool readPreset(const fs::path& file, FactoryPreset& preset, std::string& error)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read";
        return false;
    }
    // The whole file is read as bytes; parseVstPreset then splits out the component state that
    // processor_state::read decodes.
    const std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    VstPresetChunks chunks;
    if (!parseVstPreset(image.data(), image.size(), chunks)) {
        error = "not a preset of this plug-in";
        return false;
    }
    const processor_state::Contents contents =
        processor_state::read(chunks.componentState.data(), chunks.componentState.size());
    // A state with fewer or more values than kNumParameters is refused, so every accepted preset
    // fills all its values.
    if (contents.valueCount != kNumParameters) {
        error = "its state lacks values";
        return false;
    }
    std::copy(std::begin(contents.values), std::end(contents.values), preset.values);
    // Family and name come from the path: "Leads/Hot Lead.vstpreset" gives family "Leads" and name
    // "Hot Lead".
    preset.family = file.parent_path().filename().string();
    preset.name = file.stem().string();
    return true;
}

// Families and the presets in them in name order, so that the same folder gives the same files.
bool readPresets(const fs::path& folder, std::vector<FactoryPreset>& presets)
{
    std::vector<fs::path> files;
    std::error_code failure;
    // The error_code overload reports a folder that cannot be opened through failure instead of an
    // exception.
    for (const auto& entry : fs::recursive_directory_iterator(folder, failure))
        if (entry.is_regular_file() && entry.path().extension() == ".vstpreset")
            files.push_back(entry.path());
    if (failure) {
        std::fprintf(stderr, "scorchwire-lv2-ttl: %s: %s\n", folder.c_str(), failure.message().c_str());
        return false;
    }
    // Sorting whole paths orders by family folder first, then by file name within it.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        FactoryPreset preset;
        std::string error;
        // One unreadable preset stops the whole run, and main then returns before any file is
        // written.
        if (!readPreset(file, preset, error)) {
            std::fprintf(stderr, "scorchwire-lv2-ttl: %s: %s\n", file.c_str(), error.c_str());
            return false;
        }
        presets.push_back(preset);
    }
    return true;
}

bool writeFile(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing before the check makes a failure to flush the text show up in the stream state too.
    out.close();
    if (!out) {
        std::fprintf(stderr, "scorchwire-lv2-ttl: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: scorchwire-lv2-ttl BUNDLE_DIR MINOR_VERSION MICRO_VERSION PRESET_FOLDER\n");
        return 2;
    }
    const fs::path bundle = argv[1];
    std::vector<FactoryPreset> presets;
    // Presets are read before anything is created or written, so a bad preset leaves the bundle
    // untouched.
    if (!readPresets(argv[4], presets))
        return 1;
    std::error_code failure;
    // A failure to create the folder is not reported here; it shows up when writeFile cannot open
    // its file.
    fs::create_directories(bundle, failure);
    // The && chain stops at the first file that fails to write; version arguments that are not
    // numbers become 0 through atoi.
    const bool written = writeFile(bundle / "manifest.ttl", manifestTurtle(presets))
                      && writeFile(bundle / kPluginTurtle, pluginTurtle(std::atoi(argv[2]), std::atoi(argv[3])))
                      && writeFile(bundle / kPresetTurtle, presetTurtle(presets));
    return written ? 0 : 1;
}
