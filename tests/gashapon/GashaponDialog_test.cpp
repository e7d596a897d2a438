/*
 * Plays the gashapon dialog like a player and compares what it shows with what it stores. A
 * typical test gives the profile a token, opens the dialog, seeds the random generator for a
 * chosen outcome, taps start and steps frames until the reels stop. Prizes are then read back from
 * the profile, and sounds and events from recorders. The clock, the profile and the generator are
 * shared by the whole process, so they are set before the step that reads them, and the seed goes
 * right before the draw.
 */
#include "screens/GashaponDialog.h"

#include "context/GameContext.h"
#include "platform/NativeCallbacks.h"
#include "progress/AchvData.h"
#include "progress/ModulesData.h"
#include "progress/StoreCodec.h"
#include "progress/TaskData.h"
#include "progress/UserData.h"
#include "tests/dialogs/DialogTest.h"

#include "engine/assets/Armature.h"
#include "engine/assets/ParticleSystem.h"
#include "engine/backend/sdl/OffscreenRenderer.h"
#include "engine/services/AnalyticsRecorder.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/AudioRecorder.h"
#include "engine/services/Clock.h"
#include "engine/services/Random.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

namespace {

// The clock is held at this time in seconds, so waits worked out from a stored request come out
// the same on each run.
constexpr int64_t kNow = 1700000000;
// The index is the row from GashaponDialog::kOutcomes, not the outcome number. Outcome 6 pays 1000
// gold, for example, and its picture is entry 3.
const char* const kSymbolFiles[8] = {"",
                                     "slot_gold300.png",
                                     "slot_gold500.png",
                                     "slot_gold1000.png",
                                     "slot_exp150.png",
                                     "slot_exp300.png",
                                     "slot_token2.png",
                                     "slot_card1.png"};

// Used both as a snapshot of the profile and as an expected difference between two snapshots. The
// values are given by position, so reordering the fields would silently change the case table.
struct Wallet {
    int gold, exp, level, cards, tokens;
    static Wallet read() {
        UserData* u = UserData::CreateInstance();
        return {u->getGold(), u->getExp(), u->getLevel(), u->getUpgradecard(), u->getTwistedeggs()};
    }
};

class GashaponTest : public DialogTest {
protected:
    GashaponTest() {
        velk::Clock::getInstance().setFixedTime(kNow);
        analytics = &velk::AnalyticsRecorder::install();
    }

    // The top player level, where experience never raises the level.
    static void toTopLevel() {
        UserData* user = UserData::CreateInstance();
        while (user->getLevel() < user->getMaxLevel()) user->addLevel(1);
    }

    GashaponDialog* open() {
        GashaponDialog* dialog = GashaponDialog::create(0.0f);
        show(dialog);
        return dialog;
    }

    static velk::Widget* startButton(GashaponDialog* d) {
        return d->getRoot()->getChildByPath<velk::Widget>("back/top/start");
    }
    static velk::Node* part(GashaponDialog* d, const char* name) {
        return startButton(d)->getChildByName(name);
    }
    static std::string timeText(GashaponDialog* d) {
        return d->getRoot()->getChildByPath<velk::Text>("back/top/start/time")->getString();
    }

    // Steps until the reels have stopped (or 30 s have passed); answers the seconds it took.
    float runSpin(GashaponDialog* d) {
        float elapsed = 0.0f;
        // The limit turns a spin that does not end into a failed check instead of a hang. Callers
        // tell the two apart by asking isSpinning afterwards.
        while (d->isSpinning() && elapsed < 30.0f) {
            engine.step(1.0f / 60.0f);
            elapsed += 1.0f / 60.0f;
        }
        return elapsed;
    }

    // The picture of reel 2's symbol centred in the middle window.
    static std::string middleSymbol(GashaponDialog* d) {
        velk::Node* reel = d->getReel(2);
        velk::Node* window = reel->getParent();
        const float w = window->getContentSize().width;
        for (velk::Node* symbol : reel->getChildren()) {
            // A symbol's position is relative to the reel, which itself moves behind the window.
            // Going through world space takes the reel's scroll into account.
            const float x = window->convertToNodeSpace(reel->convertToWorldSpace(symbol->getPosition())).x;
            // The symbol must sit within one unit of the middle: in a window 170 wide, its x has
            // to lie between 84 and 86.
            if (std::fabs(x - w / 2) < 1.0f) return dynamic_cast<velk::ImageView*>(symbol)->getTextureName();
        }
        // This text matches no picture name, so a reel that stopped between two symbols fails the
        // comparison with a readable message.
        return "(none centred)";
    }

    // The C-style rand() seed whose next draw gives the outcome.
    static unsigned seedFor(int outcome) {
        // Even the rarest outcome has 3 draws in 100, so a match turns up long before the limit. A
        // different draw made between this call and the spin would use up the number that was
        // searched for.
        for (unsigned seed = 1; seed < 10000; ++seed) {
            velk::Random::srand(seed);
            if (GashaponDialog::outcomeForDraw(velk::Random::rand() % 100) == outcome) {
                // The trial draw has already moved the generator on, so it is seeded again to make
                // the same number come next.
                velk::Random::srand(seed);
                return seed;
            }
        }
        ADD_FAILURE() << "no seed for outcome " << outcome;
        return 0;
    }

    // Type and drawing order together pick out the coin rain, so an armature on another layer of
    // the scene is not counted.
    int coinArmatures() const {
        int count = 0;
        for (velk::Node* node : scene->getChildren())
            if (dynamic_cast<velk::Armature*>(node) != nullptr && node->getLocalZOrder() == 102) ++count;
        return count;
    }
    // The prize bursts hang on the panel and not on the scene, and are likewise told apart by
    // their layer.
    static int bursts(GashaponDialog* d) {
        int count = 0;
        for (velk::Node* node : d->getPanel()->getChildren())
            if (dynamic_cast<velk::ParticleSystem*>(node) != nullptr && node->getLocalZOrder() == 2) ++count;
        return count;
    }

    velk::AudioRecorder& audio() { return *velk::AudioEngine::getInstance().getRecorder(); }
    unsigned spinSoundId() {
        // The latest spin sound wins when there are several, and 0 means that none was played.
        unsigned id = 0;
        for (const auto& call : audio().getCalls())
            if (call.operation == "playEffect" && call.file == GashaponDialog::kSpinSound) id = call.id;
        return id;
    }
    size_t spinSounds() { return audio().count("playEffect", GashaponDialog::kSpinSound); }

    velk::AnalyticsRecorder* analytics = nullptr;
};

TEST_F(GashaponTest, DrawRangesGiveTheirOutcomes) {
    // Both ends of each range are tested, where an off-by-one would show. The ranges hold 35, 7,
    // 3, 30, 10, 10 and 5 draws, which fill the 100 without a gap.
    const std::map<int, int> cases = {{0, 1},  {34, 1}, {35, 0}, {41, 0}, {42, 6}, {44, 6}, {45, 5},
                                      {74, 5}, {75, 4}, {84, 4}, {85, 3}, {94, 3}, {95, 2}, {99, 2}};
    for (const auto& [draw, outcome] : cases)
        EXPECT_EQ(GashaponDialog::outcomeForDraw(draw), outcome) << draw;
}

TEST_F(GashaponTest, ATokenSpinPaysTheDrawnOutcomeAndShowsItsRow) {
    struct Case {
        int outcome;
        Wallet gain;  // gold, exp, level, cards, tokens (the spent token included)
    };
    // Outcome 3 pays two tokens, and with the one spent the net gain is 1. Outcomes 4 and 5 leave
    // just the spent token behind, because the test runs at the top level.
    const Case cases[] = {
        {0, {500, 0, 0, 0, -1}}, {1, {300, 0, 0, 0, -1}}, {2, {0, 0, 0, 1, -1}},    {3, {0, 0, 0, 0, 1}},
        {4, {0, 0, 0, 0, -1}},   {5, {0, 0, 0, 0, -1}},   {6, {1000, 0, 0, 0, -1}},
    };
    // A level-up would open its own dialog over this one and disturb the spins that follow.
    toTopLevel();
    UserData::CreateInstance()->addTwistedeggs(1);
    FakeMap* map = addMap();
    GashaponDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE("outcome " + std::to_string(c.outcome));
        // Seeded again for each case, because the previous spin has used up its draw.
        seedFor(c.outcome);
        const Wallet before = Wallet::read();
        const int goldUpdates = map->goldUpdates;
        tap(startButton(dialog));
        ASSERT_TRUE(dialog->isSpinning());
        EXPECT_EQ(Wallet::read().tokens, before.tokens - 1) << "the token is spent at the start";
        EXPECT_FALSE(startButton(dialog)->isEnabled());
        const float took = runSpin(dialog);
        EXPECT_GE(took, GashaponDialog::kMinSpin);
        // Every outcome stops at the first near pass of its row after 3 s, long before the 5 s rule
        // (the reels take 0.3 s to settle).
        EXPECT_LT(took, GashaponDialog::kPreciseSpin - 0.5f);
        ASSERT_FALSE(dialog->isSpinning());
        const Wallet after = Wallet::read();
        EXPECT_EQ(after.gold - before.gold, c.gain.gold);
        EXPECT_EQ(after.cards - before.cards, c.gain.cards);
        EXPECT_EQ(after.tokens - before.tokens, c.gain.tokens);
        // The map is told of new gold once per gold prize and is left alone for the others.
        EXPECT_EQ(map->goldUpdates - goldUpdates, c.gain.gold > 0 ? 1 : 0);
        // Gold rains down; the other prizes burst from the middle window.
        EXPECT_EQ(coinArmatures(), c.gain.gold > 0 ? 2 : 0);
        EXPECT_EQ(bursts(dialog), c.gain.gold > 0 ? 0 : 1);
        engine.stepSeconds(0.5f);  // the settled ring
        EXPECT_EQ(middleSymbol(dialog), kSymbolFiles[GashaponDialog::kOutcomes[c.outcome].row]);
        // The token is added behind the dialog's back, so the button has to be refreshed before it
        // accepts the next tap.
        UserData::CreateInstance()->addTwistedeggs(1);
        dialog->updateBtnStart();
        // Coins or bursts left over from this case would be counted again in the next one.
        engine.stepSeconds(6.0f);  // coin rain and bursts go
    }
    EXPECT_EQ(AchvData::CreateInstance()->getSlotTimes(), 7);
    EXPECT_TRUE(TaskData::CreateInstance()->getUseGashapon());
}

TEST_F(GashaponTest, ExperienceThatRaisesTheLevelOpensTheLevelUpDialogAndUnlocks) {
    UserData* user = UserData::CreateInstance();
    user->addLevel(1);  // level 2; 150 experience reaches level 3, which unlocks module 2
    user->addTwistedeggs(1);
    // Checked beforehand, or a module that was open from the start would make the later check
    // meaningless.
    ASSERT_FALSE(ModulesData::CreateInstance()->getModulesUnlcok(2));
    GashaponDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    seedFor(5);
    tap(startButton(dialog));
    runSpin(dialog);
    EXPECT_EQ(user->getLevel(), 3);
    // Level 2 takes 100 experience, so 150 raises the player to level 3 and carries 50 over.
    EXPECT_EQ(user->getExp(), 50);
    EXPECT_TRUE(ModulesData::CreateInstance()->getModulesUnlcok(2));
    EXPECT_NE(child("LevelUpDialog"), nullptr);
    // The level-up dialog opens on top, and the gashapon has to stay in place beneath it.
    EXPECT_EQ(child("GashaponDialog"), dialog);
}

TEST_F(GashaponTest, WithoutTokensOrVideoTheSpinIsDisabled) {
    GashaponDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    velk::Widget* start = startButton(dialog);
    EXPECT_FALSE(start->isEnabled());
    EXPECT_FALSE(start->isBright());
    EXPECT_FALSE(part(dialog, "img")->isVisible());
    EXPECT_FALSE(part(dialog, "num")->isVisible());
    EXPECT_TRUE(part(dialog, "video")->isVisible()) << "no wait runs, the video is just not loaded";
    // A disabled button must swallow the tap without side effects: no video, no spin and no count
    // towards the achievement.
    tap(start);
    EXPECT_EQ(videoShows(), 0u);
    EXPECT_FALSE(dialog->isSpinning());
    EXPECT_EQ(AchvData::CreateInstance()->getSlotTimes(), 0);
    EXPECT_EQ(dialog->getParent(), scene) << "the tap on the panel closes nothing";

    // The loaded state changes first and the report follows, so a dialog that looks for a video on
    // hearing the report finds one. The dialog stays open throughout and has to refresh its button
    // by itself.
    setVideoLoaded(true);
    NativeCallbacks::RewardedVideoAdvLoaded();
    EXPECT_TRUE(start->isEnabled());
    EXPECT_TRUE(start->isBright());
}

TEST_F(GashaponTest, AVideoSpinStartsOnceAndOnlyAfterTheVideoItAskedFor) {
    setVideoLoaded(true);
    GashaponDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    NativeCallbacks::RewardedVideoComplete();  // nobody asked
    EXPECT_FALSE(dialog->isSpinning());

    tap(startButton(dialog));
    EXPECT_EQ(videoShows(), 1u);
    // The profile holds the time in its stored form, so the expected value passes through the same
    // conversion.
    EXPECT_EQ(UserData::CreateInstance()->getVideoReciveTime(), StoreCodec::truncateTime(kNow));
    EXPECT_EQ(AchvData::CreateInstance()->getSlotTimes(), 1) << "counted at the request";
    EXPECT_TRUE(TaskData::CreateInstance()->getUseGashapon());
    // From here the wait for the next video is running, and the button stays off while the
    // requested one plays.
    EXPECT_FALSE(startButton(dialog)->isEnabled());
    engine.stepSeconds(10.0f);
    EXPECT_FALSE(dialog->isSpinning()) << "no spin before the video completes";

    // On this path the draw is made when the video completes, not at the tap, so the seed is set
    // here.
    seedFor(1);
    NativeCallbacks::RewardedVideoComplete();
    EXPECT_TRUE(dialog->isSpinning());
    // The request was used up by the first report, so the second finds nothing to start.
    NativeCallbacks::RewardedVideoComplete();  // a repeated report
    engine.step(1.0f / 60.0f);
    EXPECT_EQ(spinSounds(), 1u);
    runSpin(dialog);
    NativeCallbacks::RewardedVideoComplete();
    engine.stepSeconds(6.0f);
    EXPECT_FALSE(dialog->isSpinning());
    // A second spin could have begun and ended within those six seconds, and isSpinning would miss
    // it. The number of spin sounds and the 300 gold would both give it away.
    EXPECT_EQ(spinSounds(), 1u);
    EXPECT_EQ(UserData::CreateInstance()->getGold(), 300);
    // The video pays for the spin, so the token count must not drop below zero.
    EXPECT_EQ(UserData::CreateInstance()->getTwistedeggs(), 0);
    EXPECT_EQ(analytics->count(velk::AnalyticsEvent::Kind::Event, "videofinish", "GashaponDialog"), 1u);
}

TEST_F(GashaponTest, SpinSoundLoopsAtDoublePitchUntilTheReelsStop) {
    UserData::CreateInstance()->addTwistedeggs(1);
    GashaponDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    seedFor(4);
    tap(startButton(dialog));
    const unsigned id = spinSoundId();
    ASSERT_NE(id, 0u);
    for (const auto& call : audio().getCalls()) {
        // Other calls, such as a stop, may carry the same id, so the loop looks at the start of
        // the sound alone.
        if (call.id != id || call.operation != "playEffect") continue;
        EXPECT_TRUE(call.loop);
        EXPECT_FLOAT_EQ(call.pitch, GashaponDialog::kSpinPitch);
    }
    // Just short of the 3 seconds that a spin lasts at least, so the reels are certain to be
    // turning still.
    engine.stepSeconds(2.9f);
    EXPECT_TRUE(audio().isEffectSounding(id));
    runSpin(dialog);
    EXPECT_FALSE(audio().isEffectSounding(id));
    // One stop sound for the whole machine, not one for each reel that comes to rest.
    EXPECT_EQ(audio().count("playEffect", GashaponDialog::kStopSound), 1u);
}

TEST_F(GashaponTest, NothingClosesASpinningGashapon) {
    UserData::CreateInstance()->addTwistedeggs(1);
    GashaponDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    seedFor(1);
    tap(startButton(dialog));
    const unsigned id = spinSoundId();
    // The dialog is fetched by name and asked through the guard interface, so this also checks
    // that its type offers that interface.
    auto* guard = dynamic_cast<BackKeyGuard*>(child("GashaponDialog"));
    ASSERT_NE(guard, nullptr);
    EXPECT_TRUE(guard->refusesBackKey()) << "the map's back key asks this";
    // Three ways out are tried in turn: the back key, the close button and a tap outside the
    // panel.
    dialog->keyBackTouch();
    tap(dialog->getRoot()->getChildByPath("back/top/btn_close"));
    engine.tap(velk::Vec2(5, 5));  // the backdrop
    // One second would be enough for a closing dialog to vanish, yet is shorter than the shortest
    // spin, so the reels still turn when the checks run.
    engine.stepSeconds(1.0f);
    EXPECT_FALSE(dialog->isClosing());
    EXPECT_EQ(child("GashaponDialog"), dialog);
    runSpin(dialog);
    EXPECT_FALSE(audio().isEffectSounding(id));
    EXPECT_EQ(UserData::CreateInstance()->getGold(), 300) << "the spin ended and paid";
    // The refusal must end with the spin, and then the same back key that was ignored before
    // closes the dialog.
    EXPECT_FALSE(guard->refusesBackKey());
    dialog->keyBackTouch();
    engine.stepSeconds(0.5f);
    EXPECT_EQ(child("GashaponDialog"), nullptr);
}

TEST_F(GashaponTest, VideoWaitTimerFollowsTheStoredRequestTime) {
    struct Case {
        const char* name;
        int64_t now;
        int64_t requested;  // 0: none stored
        const char* text;   // nullptr: ready, the video look instead
    };
    // The first second that a signed 32-bit time cannot hold.
    const int64_t after2038 = int64_t{1} << 31;
    // The wait is 300 seconds less the time since the request: 120 seconds ago leaves 180, shown
    // as 03:00, and 61 leaves 239, shown as 03:59. At exactly 300 nothing is left and the video is
    // offered. A request that lies in the future counts as made just now, so the wait does not
    // grow beyond five minutes.
    const Case cases[] = {
        {"never asked", kNow, 0, nullptr},
        {"120 s ago", kNow, kNow - 120, "03:00"},
        {"just now", kNow, kNow, "05:00"},
        {"295 s ago", kNow, kNow - 295, "00:05"},
        {"exactly 300 s ago", kNow, kNow - 300, nullptr},
        {"clock set back an hour", kNow, kNow + 3600, "05:00"},
        {"past 2038", after2038 + 5000, after2038 + 5000 - 61, "03:59"},
    };
    setVideoLoaded(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clock and stored request are both set before the dialog is created, since it works out
        // its first look from them.
        velk::Clock::getInstance().setFixedTime(c.now);
        UserData::CreateInstance()->setVideoReciveTime(
            c.requested == 0 ? 0 : StoreCodec::truncateTime(c.requested));
        GashaponDialog* dialog = GashaponDialog::create(0.0f);
        ASSERT_NE(dialog, nullptr);
        // No frame is stepped between here and the checks, so the text is the first one set and
        // not one already counted down.
        scene->addChild(dialog);
        velk::Node* time = part(dialog, "time");
        if (c.text == nullptr) {
            EXPECT_FALSE(time->isVisible());
            EXPECT_TRUE(part(dialog, "video")->isVisible());
            EXPECT_TRUE(startButton(dialog)->isEnabled());
        } else {
            EXPECT_TRUE(time->isVisible());
            EXPECT_EQ(timeText(dialog), c.text);
            EXPECT_FALSE(part(dialog, "video")->isVisible());
            EXPECT_FALSE(startButton(dialog)->isEnabled());
            EXPECT_FALSE(startButton(dialog)->isBright());
        }
        // Taken away before the next case, so that two dialogs do not stand in the scene at once.
        dialog->removeFromParent();
    }
}

TEST_F(GashaponTest, VideoWaitCountsDownWhileOpenAndThenOffersTheVideo) {
    setVideoLoaded(true);
    UserData::CreateInstance()->setVideoReciveTime(StoreCodec::truncateTime(kNow - 120));
    GashaponDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    engine.stepSeconds(60.0f);
    EXPECT_EQ(timeText(dialog), "01:59");
    // Together the two waits make up the 180 seconds that were left. The video look has to return
    // by itself, with no new report that a video is loaded.
    engine.stepSeconds(120.0f);
    EXPECT_FALSE(part(dialog, "time")->isVisible());
    EXPECT_TRUE(part(dialog, "video")->isVisible());
    EXPECT_TRUE(startButton(dialog)->isEnabled());
    EXPECT_TRUE(startButton(dialog)->isBright());
}

TEST_F(GashaponTest, LightsAreMirroredAndBlinkOnlyWhileSpinning) {
    UserData::CreateInstance()->addTwistedeggs(1);
    GashaponDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    velk::Node* panel = dialog->getPanel();
    const float width = panel->getContentSize().width;
    std::vector<velk::ImageView*> lights;
    for (int i = 1; i <= GashaponDialog::kLights; ++i) {
        SCOPED_TRACE(i);
        auto* light = panel->getChildByName<velk::ImageView>("illumination" + std::to_string(i));
        ASSERT_NE(light, nullptr);
        velk::ImageView* mirrored = nullptr;
        // Both lights of a pair carry the same name, so looking up by name finds one of them and
        // the search here has to find the other.
        for (velk::Node* node : panel->getChildren())
            if (node != light && node->getName() == light->getName())
                mirrored = dynamic_cast<velk::ImageView*>(node);
        ASSERT_NE(mirrored, nullptr);
        EXPECT_EQ(mirrored->getTag(), i);
        // Mirrored about the middle of the panel: with a width of 600, a light at 40 has its twin
        // at 560, at the same height.
        EXPECT_FLOAT_EQ(mirrored->getPositionX(), width - light->getPositionX());
        EXPECT_FLOAT_EQ(mirrored->getPositionY(), light->getPositionY());
        // Pairs lie next to each other in the list: light i is at 2 * (i - 1) and its twin right
        // after it. Entries 0 and 1 are therefore light 1, and entry 9 is the twin of light 5.
        lights.push_back(light);
        lights.push_back(mirrored);
    }
    seedFor(1);
    tap(startButton(dialog));
    engine.stepSeconds(0.13f);
    // The first blink shows light i's picture i mod 5, then each step moves it on by one.
    EXPECT_EQ(lights[0]->getTextureName(), "illumination1.png");
    // For light 5 the remainder is 5 mod 5 = 0, the point where the pictures wrap round.
    EXPECT_EQ(lights[9]->getTextureName(), "illumination0.png");
    engine.stepSeconds(0.12f);
    EXPECT_EQ(lights[0]->getTextureName(), "illumination2.png");
    // The twin has to change in the same step as its light.
    EXPECT_EQ(lights[1]->getTextureName(), "illumination2.png");
    runSpin(dialog);
    for (velk::ImageView* light : lights) EXPECT_EQ(light->getTextureName(), "illumination0.png");
    // A blink timer that was still running would have changed the pictures within this second.
    engine.stepSeconds(1.0f);
    for (velk::ImageView* light : lights) EXPECT_EQ(light->getTextureName(), "illumination0.png");
}

TEST_F(GashaponTest, TokenCountOnTheButton) {
    UserData::CreateInstance()->addTwistedeggs(12);
    GashaponDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    auto* num = dynamic_cast<velk::TextAtlas*>(part(dialog, "num"));
    ASSERT_NE(num, nullptr);
    EXPECT_EQ(num->getString(), "/12");
    const float width = startButton(dialog)->getContentSize().width;
    // The count sits a fixed 25 right of the button's middle, while the picture moves left by half
    // the width of the count, so longer numbers push it further out.
    EXPECT_FLOAT_EQ(num->getPositionX(), width / 2 + 25);
    EXPECT_FLOAT_EQ(part(dialog, "img")->getPositionX(), width / 2 - num->getContentSize().width / 2);
    EXPECT_FALSE(part(dialog, "video")->isVisible());
    EXPECT_FALSE(part(dialog, "time")->isVisible());
    EXPECT_TRUE(startButton(dialog)->isEnabled());
    // A video becoming ready changes nothing while tokens are left.
    setVideoLoaded(true);
    NativeCallbacks::RewardedVideoAdvLoaded();
    EXPECT_FALSE(part(dialog, "video")->isVisible());
    EXPECT_TRUE(num->isVisible());
}

TEST_F(GashaponTest, TeachingCopyStartsTheSpinAndClearsTheFlag) {
    // Set before the dialog opens, because the teaching overlay is expected as soon as it is
    // shown.
    ModulesData::CreateInstance()->setModulesTeach(2, true);
    UserData::CreateInstance()->addTwistedeggs(1);
    GashaponDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    velk::Node* overlay = child("teach");
    ASSERT_NE(overlay, nullptr);
    // The overlay shows a copy in place of the real button, which stays hidden until the teaching
    // ends.
    EXPECT_FALSE(startButton(dialog)->isVisible());
    velk::Node* copy = nullptr;
    for (velk::Node* node : overlay->getChildren())
        if (node->getName() == "start") copy = node;
    ASSERT_NE(copy, nullptr);
    // The copy has to do what the real button does. No seed is set, because the outcome does not
    // matter here.
    tap(copy);
    EXPECT_TRUE(dialog->isSpinning());
    EXPECT_FALSE(ModulesData::CreateInstance()->getModulesTeach(2));
    EXPECT_TRUE(startButton(dialog)->isVisible());
    // The flag and the button change during the tap, but the overlay is given a frame to go away.
    engine.step(1.0f / 60.0f);
    EXPECT_EQ(child("teach"), nullptr);
    runSpin(dialog);
}

TEST_F(GashaponTest, TeachingCopyWithNothingToSpinOnlyEndsTheTeaching) {
    ModulesData::CreateInstance()->setModulesTeach(2, true);
    GashaponDialog* dialog = open();  // no tokens, no video loaded
    ASSERT_NE(dialog, nullptr);
    velk::Node* overlay = child("teach");
    ASSERT_NE(overlay, nullptr);
    velk::Node* copy = overlay->getChildByName("start");
    ASSERT_NE(copy, nullptr);
    tap(copy);
    engine.step(1.0f / 60.0f);
    EXPECT_EQ(child("teach"), nullptr);
    // The teaching counts as done although nothing was spun; otherwise the player would be held
    // behind a copy that cannot do anything.
    EXPECT_FALSE(ModulesData::CreateInstance()->getModulesTeach(2));
    EXPECT_EQ(videoShows(), 0u);
    EXPECT_EQ(AchvData::CreateInstance()->getSlotTimes(), 0);
    EXPECT_FALSE(dialog->isSpinning());
}

TEST_F(GashaponTest, LeavingTheSceneMidSpinStopsTheSpinSound) {
    UserData::CreateInstance()->addTwistedeggs(1);
    GashaponDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    tap(startButton(dialog));
    const unsigned id = spinSoundId();
    ASSERT_TRUE(audio().isEffectSounding(id));
    // The sound loops and would go on after its dialog has left, so leaving the scene has to stop
    // it at once, before another frame runs.
    dialog->removeFromParent();
    EXPECT_FALSE(audio().isEffectSounding(id));
    // Steps on after the removal, to show that nothing of the spin still runs on the dialog that
    // has gone.
    engine.stepSeconds(1.0f);
}

TEST_F(GashaponTest, OpenedByNameForTheMapAndTheGradeDialog) {
    // The dialog is asked for by its name alone, so this fails if the name is not registered or
    // leads to a different type.
    velk::Node* opened = GameContext::current().dialogs.create("GashaponDialog", 0);
    ASSERT_NE(dynamic_cast<GashaponDialog*>(opened), nullptr);
    EXPECT_EQ(opened->getName(), "GashaponDialog");
}

// Drawn offscreen once the reels have stopped; VELK_GASHAPON_SCREENSHOT names a file to keep.
TEST_F(GashaponTest, DrawsThePanelWithTheWinningRowInTheMiddleWindow) {
    UserData::CreateInstance()->addTwistedeggs(3);
    GashaponDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    seedFor(6);
    tap(startButton(dialog));
    runSpin(dialog);
    // Lets the reels settle and the prize effects play on before the picture is drawn.
    engine.stepSeconds(3.0f);

    velk::OffscreenRenderer picture(720, 1280);
    ASSERT_TRUE(picture.isValid());
    picture.drawDirector();
    const char* kept = std::getenv("VELK_GASHAPON_SCREENSHOT");
    const std::string path =
        kept != nullptr ? kept : (std::filesystem::temp_directory_path() / "velk-gashapon.png").string();
    EXPECT_TRUE(picture.savePng(path));
    // The middle window's centre shows a symbol, not the window's plain face.
    velk::Node* middle = dialog->getRoot()->getChildByPath("back/slot2");
    // A point given in the window's own units, turned into a world position so that it holds
    // wherever the layout puts the window.
    const velk::Vec2 centre = middle->convertToWorldSpace(velk::Vec2(85, 132));
    // World y grows upwards but the picture's rows are counted from the top, so y is flipped: a
    // centre at height 700 is read from row 580.
    const velk::Color4B pixel =
        picture.getPixel(static_cast<int>(centre.x), 1280 - static_cast<int>(centre.y));
    // The three channels add up to at most 765, so this asks for a pixel that is clearly not near
    // black.
    EXPECT_GT(pixel.r + pixel.g + pixel.b, 60);
    // A picture that was asked for by name is kept, and one in the temporary folder is deleted.
    if (kept == nullptr) std::filesystem::remove(path);
}

}  // namespace
