#pragma once

// The one gate through which screens play sound. It wraps the engine's audio player and applies
// the player's sound switch: with the switch off nothing starts or resumes, while pausing and
// stopping always work. A playing track is never replaced; to change tracks, stop first.
// Engine thread only.

#include <string>

class AudioUtil {
public:
    // The game context's gate, made on first use; never null.
    static AudioUtil* getInstance();

    // Music
    void playSoundBackground(const std::string& file, bool loop);
    void stopSoundBackground();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();

    // Effects. playSoundEffect answers the engine's effect id, or 0 when the switch is off.
    unsigned int playSoundEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                                 float pan = 0.0f, float gain = 1.0f);
    void stopSoundEffect(unsigned int id);
    void pauseAllSoundEffect();
    void resumeAllSoundEffect();

    // Preloading belongs to the loading screen; kept for the callers that still ask.
    void preLoadSound();

private:
    AudioUtil() = default;

    static bool soundOn();
};
