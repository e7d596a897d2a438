#pragma once

// Sound in the browser through Web Audio: each file of the content pack is decoded once by the
// browser (mp3 included) and kept; effects and the music are buffer sources with their own gain
// and panning, effects at a pitch play at that rate (2.0 is an octave up in half the time).
// Pausing remembers where a source was and starts a new one there on resume. Until the player's
// first touch or key the browser keeps the sound suspended: the music waits for it, one-shot
// effects played meanwhile are not heard and end at once.

#include "engine/services/AudioBackend.h"

namespace velk {

class WebAudioBackend : public AudioBackend {
public:
    WebAudioBackend();
    ~WebAudioBackend() override;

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
    // The file's path in the page's file system; empty (logged once) when the pack lacks it.
    std::string resolve(const std::string& file);
    // Takes the voices the page saw end since the last look.
    void drain();

    std::vector<unsigned> _ended;
    bool _musicEnded = false;
};

}  // namespace velk
