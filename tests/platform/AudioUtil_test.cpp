/*
 * Checks how the sound switch in the player's progress governs music and effects. Calls go through
 * AudioUtil to the audio engine, whose recorder keeps what was started and what is sounding, so no
 * real output is needed. The switch is read when something is played or resumed; changing it
 * starts nothing by itself.
 */
#include "platform/AudioUtil.h"

#include "progress/UserData.h"
#include "tests/support/FreshGameTest.h"

#include "engine/services/AudioEngine.h"
#include "engine/services/AudioRecorder.h"

#include <gtest/gtest.h>

namespace {

class AudioUtilTest : public FreshGameTest {
protected:
    // Writes only the stored switch and makes no call to AudioUtil, so what is already playing
    // carries on.
    static void setSound(bool on) { UserData::CreateInstance()->setSoundSwitch(on); }
    static AudioUtil& audio() { return *AudioUtil::getInstance(); }
    static velk::AudioRecorder& recorder() { return *velk::AudioEngine::getInstance().getRecorder(); }
};

TEST_F(AudioUtilTest, SwitchOffStartsNothingAndTurningItOnStartsNothingByItself) {
    setSound(false);
    // An id of 0 means that no effect was started; a started one has a non-zero id.
    EXPECT_EQ(audio().playSoundEffect("sound/ev_button_click.mp3"), 0u);
    audio().playSoundBackground("sound/homepage.mp3", true);
    EXPECT_EQ(recorder().count("playEffect"), 0u);
    EXPECT_EQ(recorder().count("playMusic"), 0u);

    setSound(true);
    EXPECT_FALSE(recorder().isMusicSounding()) << "the switch alone must not start music";
    audio().playSoundBackground("sound/homepage.mp3", true);
    EXPECT_TRUE(recorder().isMusicSounding());
    EXPECT_EQ(recorder().getMusicFile(), "sound/homepage.mp3");
    EXPECT_NE(audio().playSoundEffect("sound/ev_button_click.mp3"), 0u);
}

TEST_F(AudioUtilTest, APlayingTrackIsNeverReplacedOnlyStoppedThenPlayed) {
    audio().playSoundBackground("sound/homepage.mp3", true);
    audio().playSoundBackground("sound/bgsound.mp3", true);
    EXPECT_EQ(recorder().getMusicFile(), "sound/homepage.mp3");

    // A paused track still counts as playing.
    audio().pauseBackgroundMusic();
    audio().playSoundBackground("sound/bgsound.mp3", true);
    // Three requests have been made by now and only the first reached the engine. The caller has
    // to stop the old track to change the music.
    EXPECT_EQ(recorder().count("playMusic"), 1u);

    audio().stopSoundBackground();
    audio().playSoundBackground("sound/bgsound.mp3", true);
    EXPECT_EQ(recorder().getMusicFile(), "sound/bgsound.mp3");
    EXPECT_TRUE(recorder().isMusicSounding());
}

// Pausing and stopping work whatever the switch says; resuming only with the switch on.
TEST_F(AudioUtilTest, PauseAndStopAlwaysWorkResumeFollowsTheSwitch) {
    struct Case {
        bool switchOn;
        bool musicSoundsAfterResume;
        bool effectSoundsAfterResume;
    };
    const Case cases[] = {{true, true, true}, {false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.switchOn ? "switch on" : "switch off");
        // Forgets the sounds and records of the previous row.
        velk::AudioEngine::getInstance().reset();
        // Both sounds must be started with the switch on, or spin would be 0. The value under test
        // is set only afterwards, while they are playing.
        setSound(true);
        audio().playSoundBackground("sound/bgsound.mp3", true);
        const unsigned spin = audio().playSoundEffect("sound/slot.mp3", true, 2.0f);
        ASSERT_NE(spin, 0u);
        setSound(c.switchOn);

        audio().pauseBackgroundMusic();
        audio().pauseAllSoundEffect();
        EXPECT_FALSE(recorder().isMusicSounding());
        EXPECT_TRUE(recorder().isEffectPaused(spin));

        audio().resumeBackgroundMusic();
        audio().resumeAllSoundEffect();
        EXPECT_EQ(recorder().isMusicSounding(), c.musicSoundsAfterResume);
        EXPECT_EQ(recorder().isEffectSounding(spin), c.effectSoundsAfterResume);

        audio().stopSoundEffect(spin);
        audio().stopSoundBackground();
        // With the switch off both sounds are still paused here, so silence would prove nothing.
        // The engine is asked whether they are still playing at all.
        EXPECT_FALSE(velk::AudioEngine::getInstance().isEffectPlaying(spin));
        EXPECT_FALSE(velk::AudioEngine::getInstance().isBackgroundMusicPlaying());
    }
}

TEST_F(AudioUtilTest, EffectsPassTheirArgumentsAndPreloadDoesNothing) {
    audio().preLoadSound();
    // No record at all after the preload also makes the effect below the first and only call.
    EXPECT_TRUE(recorder().getCalls().empty());
    const unsigned id = audio().playSoundEffect("sound/slot.mp3", true, 2.0f, 0.0f, 1.0f);
    ASSERT_EQ(recorder().getCalls().size(), 1u);
    const velk::AudioRecorder::Call& call = recorder().getCalls().front();
    EXPECT_EQ(call.file, "sound/slot.mp3");
    EXPECT_TRUE(call.loop);
    EXPECT_FLOAT_EQ(call.pitch, 2.0f);
    // The caller gets the engine's own id, which later pause and stop calls depend on.
    EXPECT_EQ(call.id, id);
}

}  // namespace
