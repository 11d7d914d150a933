/*
 * Places an audio clip on a track of a new Ardour 7 session by editing the session file's text.
 * Each channel is written as a mono WAV into the session's audiofiles folder. Source elements, a
 * whole-file Region and a copy of it on the track's playlist are spliced into the XML with new IDs
 * above its id-counter, which is then raised. The Sources, Regions and playlist elements must
 * still be empty, or error explains the failure.
 */
#include "SessionImport.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace scorchwire::test {

namespace {
// The number in attribute="..." of the first element that has it, or -1.
long long attributeNumber(const std::string& xml, const std::string& attribute)
{
    // Only the first occurrence counts; stoll reads the digits up to the closing quote and throws
    // if the value does not start with a number.
    const std::string key = attribute + "=\"";
    const size_t at = xml.find(key);
    if (at == std::string::npos)
        return -1;
    return std::stoll(xml.substr(at + key.size()));
}

bool replaceOnce(std::string& xml, const std::string& from, const std::string& to)
{
    const size_t at = xml.find(from);
    if (at == std::string::npos)
        return false;
    xml.replace(at, from.size(), to);
    return true;
}

// Ardour keeps a session's recorded and imported files in interchange/<folder name>/audiofiles.
fs::path audioFolder(const fs::path& sessionFolder)
{
    // directory_iterator throws if interchange is missing; the first subfolder holding audiofiles
    // wins.
    for (const fs::directory_entry& entry : fs::directory_iterator(sessionFolder / "interchange"))
        if (fs::is_directory(entry.path() / "audiofiles"))
            return entry.path() / "audiofiles";
    return {};
}
} // namespace

bool importAudio(const std::string& sessionFolder, const std::string& sessionName, const std::string& trackName,
                 const std::string& name, const render::AudioFile& audio, std::string& error)
{
    const fs::path sessionFile = fs::path(sessionFolder) / (sessionName + ".ardour");
    // A missing file leaves xml empty and every number below -1, which the check rejects.
    std::ifstream in(sessionFile);
    std::stringstream text;
    text << in.rdbuf();
    std::string xml = text.str();

    const long long idCounter = attributeNumber(xml, "id-counter");
    const long long rate = attributeNumber(xml, "sample-rate");
    const long long superclockRate = attributeNumber(xml, "superclocks-per-second");
    const fs::path audioFiles = audioFolder(sessionFolder);
    if (idCounter < 0 || superclockRate <= 0 || audioFiles.empty()) {
        error = "not an Ardour 7 session folder: " + sessionFolder;
        return false;
    }
    if (rate != audio.sampleRate || audio.channels.empty() || audio.channels.size() > 2) {
        error = "the audio must be mono or stereo at the session's rate";
        return false;
    }

    // Every object of the session has an ID below the counter that the session file keeps.
    long long nextId = idCounter;
    std::string sources = "<Sources>\n";
    std::string sourceIds;
    // For name "guitar", stereo audio writes guitar%L.wav and guitar%R.wav, and mono audio writes
    // guitar.wav; each file holds one channel, hence channel="0".
    const char* suffixes[] = {"%L", "%R"};
    for (size_t c = 0; c < audio.channels.size(); ++c) {
        const std::string file = name + (audio.channels.size() == 2 ? suffixes[c] : "") + ".wav";
        render::AudioFile channel;
        channel.sampleRate = audio.sampleRate;
        channel.channels = {audio.channels[c]};
        if (!channel.write((audioFiles / file).string(), error))
            return false;
        // With id-counter 100 and stereo audio, the sources get 101 and 102, the two regions 103
        // and 104, and the counter becomes 104.
        const std::string id = std::to_string(++nextId);
        sources += "    <Source name=\"" + file + "\" type=\"audio\" flags=\"\" id=\"" + id
                 + "\" channel=\"0\" origin=\"" + name + ".wav\"/>\n";
        sourceIds += " source-" + std::to_string(c) + "=\"" + id + "\" master-source-" + std::to_string(c) + "=\""
                   + id + "\"";
    }
    sources += "  </Sources>";

    // Region positions and lengths are counted in the tempo map's superclock ticks.
    const long long length = static_cast<long long>(audio.frames()) * superclockRate / audio.sampleRate;
    // Both regions start at 0 and span the whole clip: 48000 frames at 48000 Hz with 96000
    // superclocks per second give length a96000.
    const std::string extent = " type=\"audio\" start=\"a0\" length=\"a" + std::to_string(length)
                             + "@a0\" channels=\"" + std::to_string(audio.channels.size()) + "\"" + sourceIds;
    const std::string wholeFile = "<Regions>\n    <Region name=\"" + name + "\" id=\"" + std::to_string(++nextId)
                                + "\" whole-file=\"1\" import=\"1\"" + extent + "/>\n  </Regions>";
    const std::string onTrack = "<Region name=\"" + name + ".1\" id=\"" + std::to_string(++nextId)
                              + "\" whole-file=\"0\" import=\"1\"" + extent + "/>";

    // The new track's playlist, still an empty element.
    const size_t playlist = xml.find("<Playlist ");
    // Only the file's first Playlist element is checked; playlistEnd is the '>' that closes its
    // tag.
    const size_t playlistEnd = playlist == std::string::npos ? playlist : xml.find('>', playlist);
    if (playlistEnd == std::string::npos || xml[playlistEnd - 1] != '/'
        || xml.substr(playlist, playlistEnd - playlist).find(" name=\"" + trackName + "\"") == std::string::npos) {
        error = "the session has no empty playlist of the track " + trackName;
        return false;
    }
    // Turns the self-closing "/>" into an element that holds the region on the track.
    xml.replace(playlistEnd - 1, 2, ">\n      " + onTrack + "\n    </Playlist>");
    // On these failures only the text in memory has changed, and the session file stays as it was.
    if (!replaceOnce(xml, "<Sources/>", sources) || !replaceOnce(xml, "<Regions/>", wholeFile)) {
        error = "the session already holds audio";
        return false;
    }
    replaceOnce(xml, "id-counter=\"" + std::to_string(idCounter) + "\"", "id-counter=\"" + std::to_string(nextId) + "\"");

    // The whole text goes to a .new file, closed at the end of the statement, before rename puts
    // it in place of the session file.
    const fs::path written = sessionFile.string() + ".new";
    std::ofstream(written) << xml;
    fs::rename(written, sessionFile);
    return true;
}

} // namespace scorchwire::test
