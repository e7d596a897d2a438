/*
 * Keeps the state of the one music track and a map of live effects, and leaves the sound itself to
 * a backend that is never null. An effect stays in the map from playEffect until it is stopped or
 * reported finished. Sounds that end by themselves are noticed only when update() collects them
 * from the backend, so the methods that pause sounds or answer what is playing call update()
 * first.
 */
#include "engine/services/AudioEngine.h"

#include "engine/services/AudioRecorder.h"
#include "engine/services/Log.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace velk {

namespace {

// NaN and the infinities become full volume, since std::clamp does not turn NaN into a number in
// range; 1.4 gives 1 and -0.2 gives 0.
float clampUnit(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f; }

}  // namespace

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine instance;
    return instance;
}

AudioEngine::AudioEngine() : _backend(std::make_unique<AudioRecorder>()) {}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) return;
    // The old backend is told to stop everything before the map is cleared, since the effect ids
    // come from that map.
    _backend->stopMusic();
    for (auto& [id, effect] : _effects) _backend->stopEffect(id);
    _effects.clear();
    _musicState = MusicState::Stopped;
    _backend = std::move(backend);
}

AudioRecorder* AudioEngine::getRecorder() { return dynamic_cast<AudioRecorder*>(_backend.get()); }

void AudioEngine::reset() {
    _backend = std::make_unique<AudioRecorder>();
    _effects.clear();
    _lastId = 0;
    _musicState = MusicState::Stopped;
    _musicFile.clear();
    _musicVolume = 1.0f;
    _effectsVolume = 1.0f;
}

void AudioEngine::update() {
    // An id that has already left the map, such as one stopped before its ending was collected, is
    // erased without effect.
    for (unsigned id : _backend->collectFinishedEffects()) _effects.erase(id);
    if (_backend->collectMusicFinished()) _musicState = MusicState::Stopped;
}

// Music

void AudioEngine::preloadBackgroundMusic(const std::string& file) { _backend->preloadMusic(file); }

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    // An empty name leaves a running track and its state as they were.
    if (file.empty()) {
        logError("audio: background music without a file name");
        return;
    }
    _backend->playMusic(file, loop);
    _musicFile = file;
    _musicState = MusicState::Playing;
}

void AudioEngine::stopBackgroundMusic(bool /*releaseData*/) {
    if (_musicState == MusicState::Stopped) return;
    _backend->stopMusic();
    _musicState = MusicState::Stopped;
}

void AudioEngine::pauseBackgroundMusic() {
    // Collecting endings first keeps a track that has already run out from being marked as paused.
    update();
    if (_musicState != MusicState::Playing) return;
    _backend->pauseMusic();
    _musicState = MusicState::Paused;
}

void AudioEngine::resumeBackgroundMusic() {
    if (_musicState != MusicState::Paused) return;
    _backend->resumeMusic();
    _musicState = MusicState::Playing;
}

bool AudioEngine::isBackgroundMusicPlaying() {
    update();
    return _musicState != MusicState::Stopped;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    _musicVolume = clampUnit(volume);
    _backend->setMusicVolume(_musicVolume);
}

// Effects

unsigned AudioEngine::takeId() {
    // Never 0, never an id still in use, even after the counter wraps.
    do {
        // Where unsigned has 32 bits, 4294967295 steps to 0, which is skipped, and 1 is tried
        // next.
        ++_lastId;
    } while (_lastId == 0 || _effects.count(_lastId) != 0);
    return _lastId;
}

void AudioEngine::preloadEffect(const std::string& file) { _backend->preloadEffect(file); }

void AudioEngine::unloadEffect(const std::string& file) { _backend->unloadEffect(file); }

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    // Effects that have ended give up their ids before takeId looks for a free one.
    update();
    // Only a finite pitch above zero reaches the backend; 0, -2 or NaN becomes 1. A pan that is
    // not finite becomes 0, and a finite one is clamped to -1 .. 1 below.
    if (!std::isfinite(pitch) || pitch <= 0.0f) pitch = 1.0f;
    if (!std::isfinite(pan)) pan = 0.0f;
    unsigned id = takeId();
    _effects[id] = Effect{file, loop, false};
    _backend->playEffect(id, file, loop, pitch, std::clamp(pan, -1.0f, 1.0f), clampUnit(gain));
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    auto found = _effects.find(id);
    if (found == _effects.end()) return;
    _effects.erase(found);
    _backend->stopEffect(id);
}

void AudioEngine::pauseEffect(unsigned id) {
    update();
    auto found = _effects.find(id);
    if (found == _effects.end() || found->second.paused) return;
    found->second.paused = true;
    _backend->pauseEffect(id);
}

void AudioEngine::resumeEffect(unsigned id) {
    auto found = _effects.find(id);
    if (found == _effects.end() || !found->second.paused) return;
    found->second.paused = false;
    _backend->resumeEffect(id);
}

void AudioEngine::pauseAllEffects() {
    update();
    for (auto& [id, effect] : _effects) {
        if (effect.paused) continue;
        effect.paused = true;
        _backend->pauseEffect(id);
    }
}

// The paused flag does not tell how an effect came to be paused, so one paused singly through
// pauseEffect is resumed here too.
void AudioEngine::resumeAllEffects() {
    for (auto& [id, effect] : _effects) {
        if (!effect.paused) continue;
        effect.paused = false;
        _backend->resumeEffect(id);
    }
}

void AudioEngine::stopAllEffects() {
    std::vector<unsigned> ids;
    // The ids are copied out and the map is emptied first, so no backend call runs while the map
    // is being walked.
    for (const auto& [id, effect] : _effects) ids.push_back(id);
    _effects.clear();
    for (unsigned id : ids) _backend->stopEffect(id);
}

bool AudioEngine::isEffectPlaying(unsigned id) {
    update();
    return _effects.count(id) != 0;
}

bool AudioEngine::isEffectPaused(unsigned id) {
    update();
    auto found = _effects.find(id);
    return found != _effects.end() && found->second.paused;
}

void AudioEngine::setEffectsVolume(float volume) {
    _effectsVolume = clampUnit(volume);
    _backend->setEffectsVolume(_effectsVolume);
}

}  // namespace velk
