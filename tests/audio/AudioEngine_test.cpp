/*
 * Checks the audio engine's bookkeeping against a recorder that notes what reaches the backend.
 * Each test acts through the engine, then compares the engine's answers with the recorded calls;
 * the counts matter because needless pauses, resumes and stops must not be sent. The recorder can
 * also end a sound by itself, as a finished file would.
 */
#include "engine/services/AudioEngine.h"

#include "engine/services/AudioRecorder.h"

#include <gtest/gtest.h>

#include <set>

namespace velk {
namespace {

class AudioEngineTest : public ::testing::Test {
protected:
    // The engine is a singleton, so it is reset on both sides of a test to keep sounds and
    // recorded calls from leaking into the next one.
    void SetUp() override { AudioEngine::getInstance().reset(); }
    void TearDown() override { AudioEngine::getInstance().reset(); }

    AudioEngine& audio() { return AudioEngine::getInstance(); }
    AudioRecorder& recorder() { return *AudioEngine::getInstance().getRecorder(); }
};

TEST_F(AudioEngineTest, EffectIdsAreNeverZeroAndNeverRepeatWhileInUse) {
    std::set<unsigned> ids;
    for (int i = 0; i < 50; ++i) {
        unsigned id = audio().playEffect("sound/shoot.mp3");
        EXPECT_NE(id, 0u);
        // insert reports false for an id already in the set, which is how a repeat shows up.
        EXPECT_TRUE(ids.insert(id).second) << "id " << id << " handed out twice";
    }
    // A file that does not exist still gets a real id: stopping it later is harmless.
    EXPECT_NE(audio().playEffect("sound/missing.mp3"), 0u);
}

TEST_F(AudioEngineTest, PauseAllAffectsOnlyWhatWasPlaying) {
    unsigned spin = audio().playEffect("sound/slot.mp3", true, 2.0f);
    unsigned click = audio().playEffect("sound/ev_button_click.mp3");
    audio().pauseEffect(click);
    audio().pauseAllEffects();
    // Started after the pause, so it must stay out of the set that resume-all later wakes.
    unsigned fail = audio().playEffect("sound/fail.mp3");

    EXPECT_TRUE(recorder().isEffectPaused(spin));
    EXPECT_TRUE(recorder().isEffectSounding(fail)) << "an effect started after pause-all must be heard";
    // The click was paused already: pause-all sends it no second pause.
    EXPECT_EQ(recorder().count("pauseEffect"), 2u);

    audio().resumeAllEffects();
    EXPECT_TRUE(recorder().isEffectSounding(spin));
    // Resume-all also wakes the click, although it was paused by its own id; with the spin that
    // makes two resumes.
    EXPECT_TRUE(recorder().isEffectSounding(click));
    EXPECT_TRUE(recorder().isEffectSounding(fail));
    EXPECT_EQ(recorder().count("resumeEffect"), 2u) << "the effect that kept playing is not resumed";
}

TEST_F(AudioEngineTest, EndedEffectsAreNotPausedOrResumed) {
    unsigned ended = audio().playEffect("sound/crush1.mp3");
    // Ends the effect from the backend's side, without a stop from the engine.
    recorder().finishEffect(ended);
    audio().pauseAllEffects();
    audio().resumeAllEffects();
    EXPECT_FALSE(audio().isEffectPlaying(ended));
    EXPECT_EQ(recorder().count("pauseEffect"), 0u);
    EXPECT_EQ(recorder().count("resumeEffect"), 0u);
}

TEST_F(AudioEngineTest, StopByIdStopsOnlyThatEffectAndIsRecordedWithFileLoopAndPitch) {
    unsigned spin = audio().playEffect("sound/slot.mp3", true, 2.0f);
    unsigned other = audio().playEffect("sound/slotend.mp3");
    audio().stopEffect(spin);
    audio().stopEffect(spin);  // a second stop sends nothing
    // Zero is never a real id, so this sends nothing and the stop count stays at 1.
    audio().stopEffect(0);

    EXPECT_FALSE(audio().isEffectPlaying(spin));
    EXPECT_TRUE(audio().isEffectPlaying(other));
    EXPECT_EQ(recorder().count("stopEffect"), 1u);
    // The spin was the first sound played, so its call is the first one recorded.
    const AudioRecorder::Call& play = recorder().getCalls().front();
    EXPECT_EQ(play.operation, "playEffect");
    EXPECT_EQ(play.file, "sound/slot.mp3");
    EXPECT_TRUE(play.loop);
    EXPECT_FLOAT_EQ(play.pitch, 2.0f);
    EXPECT_EQ(play.id, spin);
}

TEST_F(AudioEngineTest, MusicCountsAsPlayingFromPlayUntilStopPausedOrNot) {
    struct Step {
        const char* what;
        void (*act)(AudioEngine&);
        bool playing;
    };
    // The steps build on each other: each starts from the state the one before it left, so their
    // order matters.
    const Step steps[] = {
        {"before any play", [](AudioEngine&) {}, false},
        {"play", [](AudioEngine& a) { a.playBackgroundMusic("sound/homepage.mp3", true); }, true},
        {"pause", [](AudioEngine& a) { a.pauseBackgroundMusic(); }, true},
        {"resume", [](AudioEngine& a) { a.resumeBackgroundMusic(); }, true},
        {"stop", [](AudioEngine& a) { a.stopBackgroundMusic(); }, false},
        {"resume after stop", [](AudioEngine& a) { a.resumeBackgroundMusic(); }, false},
        {"play again", [](AudioEngine& a) { a.playBackgroundMusic("sound/bgsound.mp3", false); }, true},
    };
    for (const Step& step : steps) {
        step.act(audio());
        EXPECT_EQ(audio().isBackgroundMusicPlaying(), step.playing) << step.what;
    }
    recorder().finishMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying()) << "a track that ended by itself";
    // Two steps resume, but only the one after the pause has a track to resume.
    EXPECT_EQ(recorder().count("resumeMusic"), 1u) << "resume after stop must not reach the backend";
}

}  // namespace
}  // namespace velk
