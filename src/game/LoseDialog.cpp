/*
 * Ends an endless run on screen: the layout is filled with the stage and the best stage, and the
 * two buttons lead to a new run or home. create() hands its arguments to init(), which books the
 * gifts, sets up the gift overlay, silences the game and wires the buttons. replayTouch() takes
 * the lives before it pushes the new run, or offers lives for sale and leaves this dialog open.
 * homeTouch() works whatever the state of the gifts.
 */
#include "game/LoseDialog.h"

#include "config/formatTableText.h"
#include "config/getFixedText.h"
#include "dialog/AddLoveDialog.h"
#include "dialog/GameStarter.h"
#include "game/GameScene.h"
#include "platform/AdvUtil.h"
#include "platform/AudioUtil.h"
#include "progress/AchvData.h"
#include "progress/UserData.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"

#include <string>

namespace {

constexpr const char* kLayout = "UI/LoseDIalog.csb";
constexpr const char* kFont = "ARLRDBD_0.TTF";

}  // namespace

LoseDialog* LoseDialog::create(int stage, int gifts, float delay) {
    return createDialog<LoseDialog>(stage, gifts, delay);
}

bool LoseDialog::init(int stage_, int gifts, float delay_) {
    if (!BaseDialog::init(delay_)) return false;
    stage = stage_;
    // The gifts go to the achievement counter here, once per dialog, whether or not the layout
    // loads.
    AchvData::CreateInstance()->addGiftNum(gifts);
    initGifts(gifts, kGiftDelay);
    setName("LoseDialog");
    if (loadRoot(kLayout)) {
        // Paused, not stopped: a restart has to stop the old track itself before it starts the
        // music again.
        if (AudioUtil* audio = AudioUtil::getInstance()) {
            audio->pauseAllSoundEffect();
            audio->pauseBackgroundMusic();
        }
        if (auto* title = findByPath<velk::Text>("bg/title")) title->setFontName(kFont);
        onButtonEnded(
            findByPath<velk::Widget>("bg/btn_restart"), [this] { replayTouch(); }, false);
        if (auto* label = findByPath<velk::Text>("bg/btn_restart/label")) label->setFontName(kFont);
        onButtonEnded(
            findByPath<velk::Widget>("bg/btn_close"), [this] { homeTouch(); }, false);
        if (auto* level = findByPath<velk::Text>("bg/level")) {
            level->setString(formatTableText(getFixedText(950, "Level %d"), {stage}));
            level->setFontName(kFont);
        }
        if (auto* best = findByPath<velk::Text>("bg/best")) {
            best->setString(formatTableText(getFixedText(951, "My best %d"),
                                            {UserData::CreateInstance()->getEndlessBestLv()}));
            best->setFontName(kFont);
        }
    }
    AdvUtil::loadRewardedVideoAd();
    return true;
}

void LoseDialog::replayTouch() {
    // The restart waits while the buttons are disabled. The restarted flag turns away a second tap
    // that arrives before the dialog is gone, which would take two more lives and push a second
    // run.
    if (!areButtonsEnabled() || restarted) return;
    UserData* user = UserData::CreateInstance();
    if (user->hasLove(kRestartLives)) {
        restarted = true;
        user->useLove(kRestartLives);
        if (AudioUtil* audio = AudioUtil::getInstance()) {
            audio->stopSoundBackground();
            audio->playSoundBackground("sound/bgsound.mp3", true);
        }
        GameStarter::pushGame(1, MODE_ENDLESS, {}, GameStarter::equippedSkills());
        closeDialog();
        return;
    }
    // Too few lives: nothing is taken and restarted stays false, so the same button works again
    // once lives have been added.
    velk::Scene* running = velk::Director::getInstance()->getRunningScene();
    if (running == nullptr) return;
    if (AddLoveDialog* buy = AddLoveDialog::create(MODE_ENDLESS, 0, {}, {}, 0.0f)) running->addChild(buy);
}

void LoseDialog::homeTouch() {
    playClickSound();
    velk::Director::getInstance()->popToRootScene();
}
