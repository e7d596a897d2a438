#pragma once

// Desktop sound through SDL2_mixer. Effects are decoded once and kept; an effect at a pitch other
// than 1 is resampled once into its own copy (so 2.0 plays an octave up in half the time). When no
// audio device can be opened, create() answers null and the caller keeps the silent recorder.

#include "engine/services/AudioBackend.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace velk {

class SdlAudioBackend : public AudioBackend {
public:
    static std::unique_ptr<SdlAudioBackend> create();
    ~SdlAudioBackend() override;

    // Left and right channel volumes (0..255) for [pan] -1 (left) .. 1 (right): the centre plays
    // both sides at full volume, and a pan only lowers the far side.
    static std::pair<uint8_t, uint8_t> panningFor(float pan);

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
    SdlAudioBackend() = default;

    Mix_Chunk* chunkFor(const std::string& file, float pitch);
    Mix_Music* musicFor(const std::string& file);
    int channelOf(unsigned id) const;

    std::map<std::pair<std::string, int>, Mix_Chunk*> _chunks;  // (file, pitch in 1/100)
    std::map<std::string, Mix_Music*> _music;
    std::map<unsigned, int> _channels;
    std::map<std::string, bool> _reported;
    bool _musicPlaying = false;
    bool _musicLoop = false;
    float _effectsVolume = 1.0f;
    std::map<unsigned, float> _gains;
    std::vector<unsigned> _unplayed;
    bool _musicUnplayed = false;
};

}  // namespace velk
