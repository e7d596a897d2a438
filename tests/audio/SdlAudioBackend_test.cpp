#include "engine/backend/sdl/SdlAudioBackend.h"

#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace velk {
namespace {

// The mixer on SDL's silent "dummy" device, which still plays in real time. Skipped where even
// that cannot be opened or the generated sounds are not built.
class SdlAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const char* generated = std::getenv("VELK_GENERATED_CONTENT_DIR");
        FileUtils::getInstance().setSearchPaths(
            {generated != nullptr ? generated : VELK_TEST_GENERATED_CONTENT_DIR});
        if (!FileUtils::getInstance().isFileExist("sound/ev_button_click.mp3"))
            GTEST_SKIP() << "sounds not generated";
        auto mixer = SdlAudioBackend::create();
        if (!mixer) GTEST_SKIP() << "no audio device, not even the dummy one";
        AudioEngine::getInstance().setBackend(std::move(mixer));
    }
    void TearDown() override {
        AudioEngine::getInstance().reset();
        FileUtils::getInstance().setSearchPaths({});
    }

    // Far above a click's length: a loaded machine can starve the mixer's thread for seconds.
    static constexpr double kPatience = 30.0;

    // Polls the engine until [id] is no longer playing; false after [seconds].
    static bool waitForEnd(unsigned id, double seconds) {
        Uint64 start = SDL_GetTicks64();
        while (SDL_GetTicks64() - start < seconds * 1000) {
            if (!AudioEngine::getInstance().isEffectPlaying(id)) return true;
            SDL_Delay(10);
        }
        return false;
    }
};

TEST_F(SdlAudioBackendTest, AShortEffectEndsByItselfAndAPausedOneWaits) {
    AudioEngine& audio = AudioEngine::getInstance();
    unsigned held = audio.playEffect("sound/ev_button_click.mp3");
    audio.pauseEffect(held);
    unsigned click = audio.playEffect("sound/ev_button_click.mp3", false, 2.0f);
    EXPECT_NE(held, 0u);
    EXPECT_NE(click, held);
    EXPECT_TRUE(waitForEnd(click, kPatience)) << "the resampled click never ended";
    EXPECT_TRUE(audio.isEffectPlaying(held)) << "a paused effect does not run out";
    audio.resumeEffect(held);
    EXPECT_TRUE(waitForEnd(held, kPatience));
}

TEST_F(SdlAudioBackendTest, AFileThatCannotBeLoadedEndsAtOnceAndIsLoggedOnce) {
    AudioEngine& audio = AudioEngine::getInstance();
    LogCapture log;
    unsigned first = audio.playEffect("sound/none.mp3");
    unsigned second = audio.playEffect("sound/none.mp3");
    EXPECT_NE(first, 0u);
    EXPECT_FALSE(audio.isEffectPlaying(first));
    EXPECT_FALSE(audio.isEffectPlaying(second));
    EXPECT_EQ(log.count("sound/none.mp3"), 1u);
    audio.playBackgroundMusic("sound/none.mp3", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << "a track that never started is not playing";
}

TEST_F(SdlAudioBackendTest, MusicPlaysPausesAndStops) {
    AudioEngine& audio = AudioEngine::getInstance();
    audio.playBackgroundMusic("sound/homepage.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

// Regression: an effect whose channel was taken by the next effect before its end was collected
// was never reported as ended, so it counted as playing for ever.
TEST_F(SdlAudioBackendTest, AnEffectWhoseChannelIsTakenOverIsReportedAsEnded) {
    AudioBackend& mixer = AudioEngine::getInstance().getBackend();
    mixer.playEffect(101, "sound/ev_button_click.mp3", false, 1.0f, 0.0f, 1.0f);
    Uint64 start = SDL_GetTicks64();
    while (Mix_Playing(-1) != 0 && SDL_GetTicks64() - start < 5000) SDL_Delay(10);
    ASSERT_EQ(Mix_Playing(-1), 0) << "the click never ended";
    mixer.playEffect(102, "sound/ev_button_click.mp3", false, 1.0f, 0.0f, 1.0f);  // same free channel
    std::vector<unsigned> ended = mixer.collectFinishedEffects();
    EXPECT_NE(std::find(ended.begin(), ended.end(), 101u), ended.end());
    EXPECT_EQ(std::find(ended.begin(), ended.end(), 102u), ended.end());
}

// Regression: the centre played each side at half volume.
TEST(SdlAudioPanning, TheCentreIsFullOnBothSidesAndAPanLowersOnlyTheFarSide) {
    struct Case {
        float pan;
        int left, right;
    };
    const Case cases[] = {{0.0f, 255, 255},  {-1.0f, 255, 0}, {1.0f, 0, 255},           {0.5f, 128, 255},
                          {-0.5f, 255, 128}, {7.0f, 0, 255},  {std::nanf(""), 255, 255}};
    for (const Case& c : cases) {
        auto [left, right] = SdlAudioBackend::panningFor(c.pan);
        EXPECT_EQ(left, c.left) << "pan " << c.pan;
        EXPECT_EQ(right, c.right) << "pan " << c.pan;
    }
}

}  // namespace
}  // namespace velk
