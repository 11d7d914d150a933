/*
 * Moves audio between libsndfile and the AudioFile struct, which keeps one float vector per
 * channel. read opens any file libsndfile accepts, refuses anything but one or two channels, reads
 * every frame interleaved and splits it into the per-channel vectors. write picks the container
 * from the path's extension, packs the channels back into interleaved frames, writes them under a
 * temporary name and renames that name over the target only when the write and the close both
 * succeed.
 */
#include "AudioFile.h"

#include <sndfile.h>

#include <cstdio>
#include <strings.h>
#include <unistd.h>

namespace scorchwire::render {

namespace {

// Picks the container from the text after the last dot, compared case-insensitively: "Mix.FLAC"
// gives FLAC and "out.oga" gives OGG, while no dot or any other extension, such as "wav" or "raw",
// falls back to WAV.
int majorFormatFor(const std::string& path)
{
    const size_t dot = path.find_last_of('.');
    const std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
    if (strcasecmp(ext.c_str(), "flac") == 0)
        return SF_FORMAT_FLAC;
    if (strcasecmp(ext.c_str(), "aif") == 0 || strcasecmp(ext.c_str(), "aiff") == 0)
        return SF_FORMAT_AIFF;
    if (strcasecmp(ext.c_str(), "ogg") == 0 || strcasecmp(ext.c_str(), "oga") == 0)
        return SF_FORMAT_OGG;
    return SF_FORMAT_WAV;
}

int subFormatFor(int major)
{
    // FLAC and Vorbis have no float samples; they get their own closest encoding.
    if (major == SF_FORMAT_FLAC)
        return SF_FORMAT_PCM_24;
    if (major == SF_FORMAT_OGG)
        return SF_FORMAT_VORBIS;
    // WAV and AIFF keep the 32-bit float samples unchanged.
    return SF_FORMAT_FLOAT;
}

} // namespace

bool AudioFile::read(const std::string& path, std::string& error)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        // A failed open has no handle, so the library's error text for a null handle is used.
        error = "cannot read " + path + ": " + sf_strerror(nullptr);
        return false;
    }
    // Returning before sampleRate and channels are assigned leaves the object unchanged on any
    // failure, and after a successful read channels.size() is 1 or 2.
    if (info.channels < 1 || info.channels > 2) {
        sf_close(file);
        error = path + " has " + std::to_string(info.channels)
              + " channels; only mono and stereo files are supported";
        return false;
    }
    sampleRate = info.samplerate;
    // One buffer of frames times channels floats, with frame i's channel c at i*channels+c; 48000
    // stereo frames take 96000 floats.
    std::vector<float> interleaved(static_cast<size_t>(info.frames) * info.channels);
    const sf_count_t got = sf_readf_float(file, interleaved.data(), info.frames);
    sf_close(file);
    // Sized by the frames actually read rather than the header's count, so a short read yields
    // shorter channels and a negative count yields none.
    channels.assign(static_cast<size_t>(info.channels),
                    std::vector<float>(static_cast<size_t>(got > 0 ? got : 0)));
    for (sf_count_t i = 0; i < got; ++i)
        for (int c = 0; c < info.channels; ++c)
            channels[static_cast<size_t>(c)][static_cast<size_t>(i)]
                = interleaved[static_cast<size_t>(i * info.channels + c)];
    return true;
}

bool AudioFile::write(const std::string& path, std::string& error) const
{
    const int major = majorFormatFor(path);
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = static_cast<int>(channels.size());
    info.format = major | subFormatFor(major);
    // The process ID keeps two runs writing the same output apart: out.wav becomes
    // out.wav.part4711 in process 4711.
    const std::string temporary = path + ".part" + std::to_string(getpid());
    SNDFILE* file = sf_open(temporary.c_str(), SFM_WRITE, &info);
    if (!file) {
        error = "cannot write " + path + ": " + sf_strerror(nullptr);
        return false;
    }
    // frames() is channel 0's length, so every channel must be at least as long as the first.
    std::vector<float> interleaved(frames() * channels.size());
    for (size_t i = 0; i < frames(); ++i)
        for (size_t c = 0; c < channels.size(); ++c)
            interleaved[i * channels.size() + c] = channels[c][i];
    const sf_count_t written = sf_writef_float(file, interleaved.data(),
                                               static_cast<sf_count_t>(frames()));
    const int closed = sf_close(file);
    // The || chain stops early, so rename runs only when every frame was written and the close
    // reported no error; on any failure the temporary is removed and path keeps what it held
    // before.
    if (written != static_cast<sf_count_t>(frames()) || closed != 0
        || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace scorchwire::render
