#pragma once

#include "AudioFile.h"

#include <string>

namespace scorchwire::test {

// Puts audio on a track of a saved and closed Ardour session as Ardour's own import ("copy files
// to session", "add files as new region at the session start") leaves it: each channel as a mono
// 32-bit float file in the session's audio folder (name%L.wav and name%R.wav for stereo), one
// source per channel, a whole-file region, and a region of the whole file at the start of the
// track's playlist. ardour7-lua has no import call (the editor's import needs the window), so the
// tests write what the import would. Made for a session with no audio yet; false and error say
// why when the session is not one.
bool importAudio(const std::string& sessionFolder, const std::string& sessionName, const std::string& trackName,
                 const std::string& name, const render::AudioFile& audio, std::string& error);

} // namespace scorchwire::test
