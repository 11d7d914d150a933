#pragma once

#include <string>
#include <vector>

namespace scorchwire::render {

// A whole audio file in memory as de-interleaved 32-bit float channels.
struct AudioFile {
    int sampleRate = 0;
    std::vector<std::vector<float>> channels;

    size_t frames() const { return channels.empty() ? 0 : channels[0].size(); }

    // Reads any format libsndfile knows (WAV, FLAC, AIFF, OGG...). On failure error says why.
    bool read(const std::string& path, std::string& error);
    // Writes 32-bit float in the container the file name's extension asks for (WAV by default),
    // through a temporary name renamed at the end, so that no half-written file is ever left.
    bool write(const std::string& path, std::string& error) const;
};

} // namespace scorchwire::render
