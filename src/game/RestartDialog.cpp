/*
 * Asks whether to restart at the cost of lives or to play on, and carries out the choice. init()
 * stores level and mode, from which the shown price follows, and wires both buttons. A restart
 * first asks the director to return to the root scene, then branches by mode: a chapter level
 * leaves a request for the map, an endless run is pushed anew or the map is given the buy-lives
 * dialog. Resuming closes the dialog, then wakes the sound and the game. The left flag makes a
 * restart final, for both buttons.
 */
#include "game/RestartDialog.h"

#include "config/formatTableText.h"
#include "config/getLanguageText.h"
#include "config/swCsvMgr.h"
#include "config/swCsvsection.h"
#include "dialog/AddLoveDialog.h"
#include "dialog/GameStarter.h"
#include "platform/AudioUtil.h"
#include "progress/UserData.h"

#include "engine/core/CallFuncN.h"
#include "engine/core/DelayTime.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"
#include "engine/services/Analytics.h"
#include "engine/services/Device.h"
#include "engine/ui/Text.h"

#include <string>

namespace {

constexpr const char* kLayout = "UI/RestartDialog.csb";
constexpr const char* kFont = "ARLRDBD_0.TTF";

}  // namespace

RestartDialog* RestartDialog::create(int level, Game_Mode mode, float delay) {
    return createDialog<RestartDialog>(level, mode, delay);
}

bool RestartDialog::init(int level_, Game_Mode mode_, float delay_) {
    if (!BaseDialog::init(delay_)) return false;
    level = level_;
    mode = mode_;
    setName("RestartDialog");
    // Without the layout there is nothing to fill or wire, yet init still succeeds and the dialog
    // keeps its level and mode.
    if (!loadRoot(kLayout)) return true;
    const bool chinese = velk::Device::getCurrentLanguage() == velk::LanguageType::CHINESE;
    if (auto* num = findByPath<velk::Text>("bg/loveicon/num")) {
        // The price shown comes from getCost(): "-1" for a chapter level, "-2" for an endless run.
        // restartTouchDown() takes its amounts as literals, so a change of price has to be made in
        // both places.
        num->setString("-" + std::to_string(getCost()));
        if (!chinese) num->setFontName(kFont);
    }
    if (auto* des = findByPath<velk::Text>("bg/des")) {
        des->setString(formatTableText(getLanguageText(170), {getCost()}));
        if (!chinese) des->setFontName(kFont);
    }
    if (auto* restart = findByPath<velk::Widget>("bg/btn_restart"))
        restart->addTouchEventListener(
            [this](velk::Ref* s, velk::Widget::TouchEventType t) { restartTouchDown(s, t); });
    if (auto* resume = findByPath<velk::Widget>("bg/btn_resume"))
        resume->addTouchEventListener(
            [this](velk::Ref* s, velk::Widget::TouchEventType t) { resumeTouchDown(s, t); });
    return true;
}

void RestartDialog::restartTouchDown(velk::Ref*, velk::Widget::TouchEventType type) {
    // Touch listeners get every phase of a touch, and only the lifted finger counts. After a
    // restart was chosen, or while the dialog closes, further taps do nothing, so lives are taken
    // at most once.
    if (type != velk::Widget::TouchEventType::ENDED || left || isClosing()) return;
    playClickSound();
    left = true;
    velk::Director* director = velk::Director::getInstance();
    director->popToRootScene();
    UserData* user = UserData::CreateInstance();
    if (mode == MODE_LEVEL) {
        // The level is not started from here: the number is left in UserData for the map, which
        // opens that level's start dialog.
        user->reopenRequest = level;
        user->useLove(1);
        velk::Analytics::getInstance().failLevel(
            swCsvMgr::CreateInstance()->GetCsvsection()->Getymeng(level));
        return;
    }
    // The lives are checked before they are taken; with fewer than two the code falls through to
    // the offer on the map and takes none.
    if (user->hasLove(2)) {
        user->useLove(2);
        if (AudioUtil* audio = AudioUtil::getInstance()) {
            audio->stopSoundBackground();
            audio->playSoundBackground("sound/bgsound.mp3", true);
        }
        GameStarter::pushGame(1, MODE_ENDLESS, {}, GameStarter::equippedSkills());
        closeDialog();
        return;
    }
    // The pop takes effect next frame; the dialog goes on the map's scene, which stays, once
    // the map is back on top (added to the departing game scene it would vanish with it).
    velk::Scene* map = director->getSceneCount() > 0 ? director->getSceneAt(0) : nullptr;
    // With an empty scene stack there is nowhere to show the offer, so the restart ends with the
    // return alone.
    if (map == nullptr) return;
    map->runAction(velk::Sequence::create(
        velk::DelayTime::create(kOverMapDelay), velk::CallFuncN::create([](velk::Node* mapScene) {
            // The callback captures nothing and works on the node it is handed, the map scene that
            // runs the action. It must not use this dialog, which leaves with the game scene
            // before the delay is over.
            if (AddLoveDialog* buy = AddLoveDialog::create(MODE_ENDLESS, 0, {}, {}, 0.0f))
                mapScene->addChild(buy);
        })));
}

void RestartDialog::resumeTouchDown(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED || left || isClosing()) return;
    playClickSound();
    closeDialog();
    // Sound and play resume together, and only if a game is still running; otherwise the tap just
    // closes the dialog.
    if (GameScene* game = GameScene::getRunning()) {
        if (AudioUtil* audio = AudioUtil::getInstance()) {
            audio->resumeAllSoundEffect();
            audio->resumeBackgroundMusic();
        }
        game->_resume();
    }
}
