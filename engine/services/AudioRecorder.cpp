/*
 * Stands in for a mixer by logging each command and keeping sets of playing and paused ids, with a
 * few flags for the music. Paused ids are always among the playing ones, so an effect sounds when
 * it is in the first set alone. The finish methods drop a sound and note its ending, which the
 * collect methods hand over once; the audio engine picks it up in its update().
 */
#include "engine/services/AudioRecorder.h"

#include <utility>

namespace velk {

void AudioRecorder::record(const std::string& operation, const std::string& file, bool loop, float pitch,
                           unsigned id) {
    _calls.push_back(Call{operation, file, loop, pitch, id});
}

size_t AudioRecorder::count(const std::string& operation, const std::string& file) const {
    size_t n = 0;
    for (const Call& call : _calls) {
        // An empty file counts the operation whatever file it was called with.
        if (call.operation == operation && (file.empty() || call.file == file)) ++n;
    }
    return n;
}

bool AudioRecorder::isEffectSounding(unsigned id) const {
    return _playing.count(id) != 0 && _paused.count(id) == 0;
}

bool AudioRecorder::isEffectPaused(unsigned id) const { return _paused.count(id) != 0; }

void AudioRecorder::finishEffect(unsigned id) {
    // An id that is not playing is ignored, so finishing an effect twice reports one ending.
    if (_playing.erase(id) != 0) {
        _paused.erase(id);
        _finished.push_back(id);
    }
}

void AudioRecorder::finishMusic() {
    if (!_musicPlaying) return;
    _musicPlaying = false;
    _musicPaused = false;
    _musicFinished = true;
}

void AudioRecorder::preloadMusic(const std::string& file) { record("preloadMusic", file); }

void AudioRecorder::playMusic(const std::string& file, bool loop) {
    record("playMusic", file, loop);
    _musicFile = file;
    _musicPlaying = true;
    _musicPaused = false;
    // Drops an ending of the previous track that was not yet collected; otherwise the engine's
    // next update() would mark the new track as stopped.
    _musicFinished = false;
}

void AudioRecorder::stopMusic() {
    record("stopMusic", _musicFile);
    _musicPlaying = false;
    _musicPaused = false;
}

void AudioRecorder::pauseMusic() {
    record("pauseMusic", _musicFile);
    if (_musicPlaying) _musicPaused = true;
}

void AudioRecorder::resumeMusic() {
    record("resumeMusic", _musicFile);
    _musicPaused = false;
}

// The volume goes into the pitch field of the record, so a volume of 0.5 shows up as a Call with
// pitch 0.5.
void AudioRecorder::setMusicVolume(float volume) { record("setMusicVolume", "", false, volume); }

void AudioRecorder::preloadEffect(const std::string& file) { record("preloadEffect", file); }

void AudioRecorder::unloadEffect(const std::string& file) { record("unloadEffect", file); }

void AudioRecorder::playEffect(unsigned id, const std::string& file, bool loop, float pitch, float /*pan*/,
                               float /*gain*/) {
    record("playEffect", file, loop, pitch, id);
    _playing.insert(id);
}

void AudioRecorder::stopEffect(unsigned id) {
    record("stopEffect", "", false, 1.0f, id);
    _playing.erase(id);
    _paused.erase(id);
}

void AudioRecorder::pauseEffect(unsigned id) {
    record("pauseEffect", "", false, 1.0f, id);
    // Pausing an id that is not playing is logged but changes no state.
    if (_playing.count(id) != 0) _paused.insert(id);
}

void AudioRecorder::resumeEffect(unsigned id) {
    record("resumeEffect", "", false, 1.0f, id);
    _paused.erase(id);
}

void AudioRecorder::setEffectsVolume(float volume) { record("setEffectsVolume", "", false, volume); }

// The exchange empties the list as it answers, so each ending is reported once.
std::vector<unsigned> AudioRecorder::collectFinishedEffects() { return std::exchange(_finished, {}); }

bool AudioRecorder::collectMusicFinished() { return std::exchange(_musicFinished, false); }

}  // namespace velk
