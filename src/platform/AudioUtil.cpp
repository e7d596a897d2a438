/*
 * Forwards to the engine's audio player and reads the sound switch afresh at each start or resume.
 * A change of the switch therefore affects later calls but does not by itself silence what already
 * plays.
 */
#include "platform/AudioUtil.h"

#include "context/GameContext.h"
#include "progress/UserData.h"

#include "engine/services/AudioEngine.h"

namespace {

velk::AudioEngine& engine() { return velk::AudioEngine::getInstance(); }

}  // namespace

AudioUtil* AudioUtil::getInstance() {
    return &GameContext::current().audio.get([] { return new AudioUtil(); });
}

bool AudioUtil::soundOn() {
    const UserData* user = UserData::CreateInstance();
    // Without user data the sound counts as off.
    return user != nullptr && user->getSoundSwitch();
}

void AudioUtil::playSoundBackground(const std::string& file, bool loop) {
    if (!soundOn()) return;
    // The track counts as playing while paused too, so a paused game keeps its music.
    if (engine().isBackgroundMusicPlaying()) return;
    engine().playBackgroundMusic(file, loop);
}

void AudioUtil::stopSoundBackground() { engine().stopBackgroundMusic(false); }

void AudioUtil::pauseBackgroundMusic() { engine().pauseBackgroundMusic(); }

void AudioUtil::resumeBackgroundMusic() {
    // With the switch off a paused track stays paused; turning the switch on later resumes nothing
    // until this is called again.
    if (!soundOn()) return;
    engine().resumeBackgroundMusic();
}

unsigned int AudioUtil::playSoundEffect(const std::string& file, bool loop, float pitch, float pan,
                                        float gain) {
    if (!soundOn()) return 0;
    return engine().playEffect(file, loop, pitch, pan, gain);
}

void AudioUtil::stopSoundEffect(unsigned int id) { engine().stopEffect(id); }

void AudioUtil::pauseAllSoundEffect() { engine().pauseAllEffects(); }

void AudioUtil::resumeAllSoundEffect() {
    // Effects paused earlier stay paused too while the switch is off.
    if (!soundOn()) return;
    engine().resumeAllEffects();
}

void AudioUtil::preLoadSound() {}
