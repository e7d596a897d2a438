// The life of a level: delayed start, per-frame update, the chains' notifications, revive,
// win and loss with what they write to the stores, the result step and the pause panel.

#include "chain/GameLine.h"
#include "config/swCsvMgr.h"
#include "dialog/WidgetText.h"
#include "game/GameScene.h"
#include "game/LevelResult.h"
#include "platform/AudioUtil.h"
#include "progress/UserData.h"
#include "shooter/Emitter.h"

#include "engine/core/CallFuncN.h"
#include "engine/core/DelayTime.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"
#include "engine/services/Analytics.h"
#include "engine/services/UserDefault.h"
#include "engine/ui/Button.h"

#include <algorithm>

namespace {

const char* const kClick = "sound/ev_button_click.mp3";

void playSound(const char* file) {
    if (AudioUtil* audio = AudioUtil::getInstance()) audio->playSoundEffect(file);
}

void pauseSounds() {
    if (AudioUtil* audio = AudioUtil::getInstance()) {
        audio->pauseAllSoundEffect();
        audio->pauseBackgroundMusic();
    }
}

void resumeSounds() {
    if (AudioUtil* audio = AudioUtil::getInstance()) {
        audio->resumeAllSoundEffect();
        audio->resumeBackgroundMusic();
    }
}

std::string ymeng(int levelId) { return swCsvMgr::CreateInstance()->GetCsvsection()->Getymeng(levelId); }

velk::Scene* runningScene() { return velk::Director::getInstance()->getRunningScene(); }

}  // namespace

void GameScene::start() {
    if (mode == MODE_LEVEL) {
        giftNum = 0;
        velk::Analytics::getInstance().startLevel(ymeng(levelId));
    } else {
        velk::Analytics::getInstance().event("endlessgame");
    }
    showAims();
    for (const velk::RefPtr<Emitter>& e : emitters) e->setReady(true);
    paused = false;
    score = shownScore = 0;
    finalScore = 0;
    sameTypeRun = 0;
    playTime = 0.0f;
    crushByType.clear();
    for (int t = 1; t <= 7; ++t) crushByType[t] = 0;
    crushCount = 0;
    shotCount = 0;
    relifeArmed = hasEffect(6);
    reviveRunning = false;
    WidgetText::set(scoreLabel, "0");
}

void GameScene::update(float dt) {
    if (state != STATE_PLAYING) return;
    playTime += dt;
    if (flyingBalls.empty() && std::all_of(lines.begin(), lines.end(),
                                           [](const velk::RefPtr<GameLine>& l) { return l->canCheck(); })) {
        checkPass();
    }
    for (auto& entry : skillCooldown) entry.second = std::max(0.0f, entry.second - dt);
    updataSkills();
    if (state == STATE_PLAYING && mode == MODE_ENDLESS && targetScore <= score && !locked &&
        std::all_of(lines.begin(), lines.end(),
                    [](const velk::RefPtr<GameLine>& l) { return l->canCheck(); })) {
        levelUp();
    }
}

// ---------------------------------------------------------------- notifications

bool GameScene::isWaitingForLines() const {
    // Only a level waiting for its lines becomes live; a failing or finished one stays so, and a
    // stage-up waits for the lines of the next stage: the old ones can never end it.
    return state == STATE_PREPARED || (state == STATE_STAGE_UP && nextStageBuilt);
}

void GameScene::notifyStartRollIn() {
    if (!isWaitingForLines()) return;
    if (std::all_of(lines.begin(), lines.end(),
                    [](const velk::RefPtr<GameLine>& l) { return l->getState() > LINE_READY; }))
        state = STATE_PLAYING;
}

void GameScene::notifyPushing() {
    if (!isWaitingForLines()) return;
    if (std::all_of(lines.begin(), lines.end(),
                    [](const velk::RefPtr<GameLine>& l) { return l->getState() > LINE_STARTING; }))
        state = STATE_PLAYING;
}

void GameScene::notifyFailing(bool, GameLine*) {
    // A level already won, failing or over, or between endless stages, cannot fail again.
    if (state != STATE_PLAYING) return;
    // One revive at a time while the chains are being pushed back. The rollback skill can stop
    // that knock-back for good; the revive then no longer runs, and failures are heard again.
    if (reviveRunning) {
        bool knockingBack = std::any_of(lines.begin(), lines.end(), [](const velk::RefPtr<GameLine>& l) {
            return !l->getRollbacks().empty() && l->isScheduled(&GameLine::hitRollback);
        });
        if (knockingBack) return;
        reviveRunning = false;
    }
    if (relifeArmed) {
        bool pushed = false;
        std::vector<velk::RefPtr<GameLine>> held = lines;
        for (const velk::RefPtr<GameLine>& line : held) {
            if (line->getBalls().empty()) continue;
            line->relife();
            pushed = true;
        }
        if (pushed) {
            reviveRunning = true;
            return;
        }
        // Nothing to push back (a timed level run out between waves): the revive cannot help.
        relifeArmed = false;
    }
    pauseSounds();
    playSound("sound/fail.mp3");
    state = STATE_FAILING;
    clearShootBall();
    for (const velk::RefPtr<Emitter>& e : emitters) e->removeSubline();
    std::vector<velk::RefPtr<GameLine>> held = lines;
    for (const velk::RefPtr<GameLine>& line : held) line->fail();
    // With no line to roll into a hole, nobody would report the end.
    if (held.empty()) notifyFail();
}

void GameScene::notifyFail() {
    if (state != STATE_FAILING) return;
    if (std::all_of(lines.begin(), lines.end(),
                    [](const velk::RefPtr<GameLine>& l) { return l->getState() == LINE_OVER; }))
        fail();
}

void GameScene::setRelife(bool armed) {
    relifeArmed = armed;
    if (!armed) reviveRunning = false;
}

void GameScene::fail() {
    if (state == STATE_OVER) return;
    state = STATE_OVER;
    saveCrushedBalls();
    if (mode == MODE_LEVEL) {
        UserData::CreateInstance()->useLove(1);
        openFailDialog();
        velk::Analytics::getInstance().failLevel(ymeng(levelId));
    } else {
        openLoseDialog();
    }
}

void GameScene::win() {
    state = STATE_OVER;
    won = true;
    scoreAtAim = score;
    clearShootBall();
    for (const velk::RefPtr<GameLine>& line : lines) line->pauseroll();
    velk::Analytics::getInstance().finishLevel(ymeng(levelId));
}

void GameScene::notifyWinEnd() {
    if (mode != MODE_LEVEL || resultRecorded) return;
    // Each line reports the end of its win effect; once the last has, the score is final and the
    // level's whole result is recorded, before any dialog opens.
    ++winEffectsEnded;
    if (winEffectsEnded < static_cast<int>(lines.size())) return;
    // One transaction, the level-up dialog's skill unlocks included.
    velk::UserDefault::Transaction whole;
    saveCrushedBalls();
    result =
        LevelResult::record({levelId, score + 100 * tallyBonus(), winEffectsEnded, hasEffect(1), giftNum});
    resultRecorded = true;
    playerLevelBefore = result.playerLevelBefore;
    if (result.playerLevel > result.playerLevelBefore) openLevelUpDialog();
    if (bg != nullptr) {
        bg->runAction(
            velk::Sequence::create(velk::DelayTime::create(0.1f),
                                   velk::CallFuncN::create([this](velk::Node* n) { showDialogCallFun(n); })));
    }
}

void GameScene::resultStep() {
    // The result is in the stores already; the dialog shows it.
    velk::Scene* running = runningScene();
    if (running != nullptr && running->getChildByName("WinDialog") == nullptr)
        openWinDialog(result.stars, result.gold);
    stopAllActions();
}

// ---------------------------------------------------------------- pause panel

void GameScene::initSet() {
    if (bg == nullptr) return;
    panel = dynamic_cast<velk::Widget*>(bg->getChildByName("panel"));
    if (panel != nullptr) {
        panel->setVisible(false);
        panel->setTouchEnabled(true);
        panel->addTouchEventListener(
            [this](velk::Ref* s, velk::Widget::TouchEventType t) { resumeTouchDowm(s, t); });
    }
    btnSet = dynamic_cast<velk::Widget*>(bg->getChildByName("btn_set"));
    if (btnSet != nullptr) {
        const velk::Size& size = btnSet->getContentSize();
        btnSet->setPosition(bg->convertToNodeSpace(velk::Director::getInstance()->getVisibleOrigin() +
                                                   velk::Vec2(size.width / 2, size.height / 2)));
        btnSet->setTouchEnabled(true);
        btnSet->addTouchEventListener(
            [this](velk::Ref* s, velk::Widget::TouchEventType t) { pauseTouchDowm(s, t); });
    }
    btnMusic = dynamic_cast<velk::Widget*>(bg->findDescendantByName("btn_music"));
    btnReplay = dynamic_cast<velk::Widget*>(bg->findDescendantByName("btn_replay"));
    btnHome = dynamic_cast<velk::Widget*>(bg->findDescendantByName("btn_home"));
    if (btnMusic != nullptr) {
        btnMusic->setVisible(false);
        btnMusic->addTouchEventListener(
            [this](velk::Ref* s, velk::Widget::TouchEventType t) { soundTouchDown(s, t); });
        if (auto* button = dynamic_cast<velk::Button*>(btnMusic)) {
            button->loadTextureNormal(
                UserData::CreateInstance()->getSoundSwitch() ? "soundsb.png" : "soundsbcl.png",
                velk::TextureResType::PLIST);
        }
    }
    if (btnReplay != nullptr) {
        btnReplay->setVisible(false);
        btnReplay->addTouchEventListener(
            [this](velk::Ref* s, velk::Widget::TouchEventType t) { replayTouchDown(s, t); });
    }
    if (btnHome != nullptr) {
        btnHome->setVisible(false);
        btnHome->addTouchEventListener(
            [this](velk::Ref* s, velk::Widget::TouchEventType t) { homeTouchDown(s, t); });
    }
}

void GameScene::_pause() {
    pause();
    for (velk::Widget* w : {panel, btnMusic, btnReplay, btnHome}) {
        if (w != nullptr) w->setVisible(true);
    }
    for (const velk::RefPtr<GameLine>& line : lines) line->_pause();
    paused = true;
}

void GameScene::_resume() {
    resume();
    for (velk::Widget* w : {panel, btnMusic, btnReplay, btnHome}) {
        if (w != nullptr) w->setVisible(false);
    }
    for (const velk::RefPtr<GameLine>& line : lines) line->_resume();
    paused = false;
}

void GameScene::pauseTouchDowm(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    playSound(kClick);
    if (state == STATE_OVER) return;
    if (paused) {
        resumeSounds();
        _resume();
    } else {
        pauseSounds();
        _pause();
    }
}

void GameScene::resumeTouchDowm(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    resumeSounds();
    _resume();
}

void GameScene::soundTouchDown(velk::Ref* sender, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    playSound(kClick);
    UserData* user = UserData::CreateInstance();
    bool on = !user->getSoundSwitch();
    user->setSoundSwitch(on);
    if (auto* button = dynamic_cast<velk::Button*>(sender)) {
        button->loadTextureNormal(on ? "soundsb.png" : "soundsbcl.png", velk::TextureResType::PLIST);
    }
}

void GameScene::replayTouchDown(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    playSound(kClick);
    openRestartDialog();
    // The restart question takes the pause panel's place: its words would show round the
    // dialog's edges. The game stays paused; resuming hides the panel anyway.
    for (velk::Widget* w : {panel, btnMusic, btnReplay, btnHome}) {
        if (w != nullptr) w->setVisible(false);
    }
}

void GameScene::homeTouchDown(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    playSound(kClick);
    if (mode == MODE_LEVEL) UserData::CreateInstance()->useLove(1);
    velk::Director::getInstance()->popToRootScene();
    velk::Analytics::getInstance().failLevel(ymeng(levelId));
}
