#pragma once

// The headless audio backend: makes no sound, records every call (operation, file, loop, pitch,
// id) and keeps which effects it was told to play, pause and stop. Tests end an effect or the
// track "by itself" with finishEffect / finishMusic.

#include "engine/services/AudioBackend.h"

#include <set>
#include <string>
#include <vector>

namespace velk {

class AudioRecorder : public AudioBackend {
public:
    struct Call {
        std::string operation;  // "playMusic", "stopMusic", "playEffect", "pauseEffect", ...
        std::string file;
        bool loop = false;
        float pitch = 1.0f;
        unsigned id = 0;
    };

    // Record
    const std::vector<Call>& getCalls() const { return _calls; }
    size_t count(const std::string& operation, const std::string& file = "") const;
    void clear() { _calls.clear(); }

    // State as the backend sees it
    bool isEffectSounding(unsigned id) const;  // playing and not paused
    bool isEffectPaused(unsigned id) const;
    bool isMusicSounding() const { return _musicPlaying && !_musicPaused; }
    const std::string& getMusicFile() const { return _musicFile; }

    // Simulated endings
    void finishEffect(unsigned id);
    void finishMusic();

    // AudioBackend
    void preloadMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    void playEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan,
                    float gain) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void setEffectsVolume(float volume) override;
    std::vector<unsigned> collectFinishedEffects() override;
    bool collectMusicFinished() override;

private:
    void record(const std::string& operation, const std::string& file = "", bool loop = false,
                float pitch = 1.0f, unsigned id = 0);

    std::vector<Call> _calls;
    std::set<unsigned> _playing;
    std::set<unsigned> _paused;
    std::vector<unsigned> _finished;
    std::string _musicFile;
    bool _musicPlaying = false;
    bool _musicPaused = false;
    bool _musicFinished = false;
};

}  // namespace velk
