#pragma once

// The audio player: one background track and any number of short effects. Effects are known by
// an id that is never 0 (0 is free for "nothing played"). Pausing all effects pauses only those
// sounding at that moment; effects started afterwards play normally, and resuming all brings back
// the paused ones. The track counts as playing from play until stop, paused or not.
//
// The backend is the headless recorder until a desktop backend is installed. Pitch is passed to
// the backend; the desktop mixer resamples the effect (higher pitch = shorter and higher).

#include "engine/services/AudioBackend.h"

#include <map>
#include <memory>
#include <string>

namespace velk {

class AudioRecorder;

class AudioEngine {
public:
    static AudioEngine& getInstance();

    // Backend
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& getBackend() { return *_backend; }
    // The recorder when it is the backend, else null.
    AudioRecorder* getRecorder();
    // Back to a fresh recorder with nothing playing and ids starting again (tests, engine resets).
    void reset();

    // Music
    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying();
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return _musicVolume; }

    // Effects
    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned id);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    bool isEffectPlaying(unsigned id);  // started and not yet stopped or ended, paused or not
    bool isEffectPaused(unsigned id);
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return _effectsVolume; }

    // Forgets effects and a track that ended by themselves; the main loop calls it every frame.
    void update();

private:
    AudioEngine();

    struct Effect {
        std::string file;
        bool loop = false;
        bool paused = false;
    };
    enum class MusicState { Stopped, Playing, Paused };

    unsigned takeId();

    std::unique_ptr<AudioBackend> _backend;
    std::map<unsigned, Effect> _effects;
    unsigned _lastId = 0;
    MusicState _musicState = MusicState::Stopped;
    std::string _musicFile;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
};

}  // namespace velk
