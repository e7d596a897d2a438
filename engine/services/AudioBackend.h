#pragma once

// What the audio engine asks of the machine that makes the sound: the desktop mixer or the
// headless recorder. File names are content names ("sound/shoot.mp3"); the backend resolves them.
// The engine keeps the bookkeeping (ids, what is playing or paused); a backend only obeys and
// reports effects and tracks that ended by themselves.

#include <string>
#include <vector>

namespace velk {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Music: one track at a time.
    virtual void preloadMusic(const std::string& file) = 0;
    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;

    // Effects, by the id the engine chose.
    virtual void preloadEffect(const std::string& file) = 0;
    virtual void unloadEffect(const std::string& file) = 0;
    virtual void playEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan,
                            float gain) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void setEffectsVolume(float volume) = 0;

    // Endings since the last call.
    virtual std::vector<unsigned> collectFinishedEffects() = 0;
    virtual bool collectMusicFinished() = 0;
};

}  // namespace velk
