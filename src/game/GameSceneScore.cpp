// Score and its display, the star bar, pop-ups, the level intro, the aim, the pass check, the
// endless stage-up and the end-of-level tally.

#include "chain/Ball.h"
#include "chain/GameLine.h"
#include "config/swCsvMgr.h"
#include "dialog/WidgetText.h"
#include "game/GameScene.h"
#include "platform/AudioUtil.h"
#include "progress/UserData.h"
#include "shooter/Emitter.h"

#include "engine/core/CallFunc.h"
#include "engine/core/CallFuncN.h"
#include "engine/core/DelayTime.h"
#include "engine/core/Director.h"
#include "engine/core/EaseBackOut.h"
#include "engine/core/EaseSineIn.h"
#include "engine/core/Hide.h"
#include "engine/core/JumpBy.h"
#include "engine/core/MoveBy.h"
#include "engine/core/MoveTo.h"
#include "engine/core/RemoveSelf.h"
#include "engine/core/RepeatForever.h"
#include "engine/core/ScaleTo.h"
#include "engine/core/Scene.h"
#include "engine/core/ScratchVector.h"
#include "engine/core/Sequence.h"
#include "engine/core/Show.h"
#include "engine/core/Spawn.h"
#include "engine/services/Log.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

void playSound(const char* file) {
    if (AudioUtil* audio = AudioUtil::getInstance()) audio->playSoundEffect(file);
}

// The result is used without a null check throughout, so the tables must be loaded before any of
// these methods run.
swCsvsection* sectionTable() { return swCsvMgr::CreateInstance()->GetCsvsection(); }

}  // namespace

// ---------------------------------------------------------------- rules

int GameScene::scoreDisplayStep(int diff) {
    if (diff <= 0) return 0;
    // Takes about a third of the gap, rounded down to tens first: 100 gives 33, 25 gives 6 and 11
    // gives 3. From 10 down the step is 1. It never exceeds diff, so the shown score lands exactly
    // on the real one.
    if (diff > 10) return (diff / 10) * 10 / 3;
    return 1;
}

// Both parts are padded to two digits: 65 gives "01:05" and 600 gives "10:00". Negative input
// shows as "00:00", and from 100 minutes on the first part simply grows.
std::string GameScene::formatMinutesSeconds(int seconds) {
    seconds = std::max(0, seconds);
    int m = seconds / 60;
    int s = seconds % 60;
    char text[32];
    std::snprintf(text, sizeof text, "%s%d:%s%d", m < 10 ? "0" : "", m, s < 10 ? "0" : "", s);
    return text;
}

// The limit is seconds for win type 11 and shots for 12, each raised by its own effect when that
// is active. Display, pass check and tally all go through here, so they agree on the raised value.
int GameScene::aimLimit() const {
    swCsvMgr* tables = swCsvMgr::CreateInstance();
    int winType = sectionTable()->Getwintype(levelId);
    int limit = sectionTable()->Getwinnum(levelId);
    if (winType == 11 && hasEffect(5)) limit += tables->GetCsveffect()->Getnum(5);
    if (winType == 12 && hasEffect(4)) limit += tables->GetCsveffect()->Getnum(4);
    return limit;
}

namespace {

std::string countOf(int count, int total) {
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", count, total);
    return text;
}

}  // namespace

// An empty result means the win type has no text, and updataAims then leaves the label as it is.
// aimTexts must list whatever can be returned here, so the two change together.
std::string GameScene::aimText() const {
    int winType = sectionTable()->Getwintype(levelId);
    int winNum = sectionTable()->Getwinnum(levelId);
    // A crush that passes the aim still shows the aim reached, never "24/21".
    if (winType == 0) return countOf(std::min(crushCount, winNum), winNum);
    if (winType >= 1 && winType <= 7) {
        // A type that has not been crushed yet has no entry in the map and counts as 0.
        auto it = crushByType.find(winType);
        return countOf(std::min(it != crushByType.end() ? it->second : 0, winNum), winNum);
    }
    // The fraction is cut off: with a limit of 60 and 0.4 seconds played, 59.6 shows as "00:59".
    if (winType == 11)
        return formatMinutesSeconds(std::max(0, static_cast<int>(static_cast<float>(aimLimit()) - playTime)));
    if (winType == 12) return std::to_string(aimLimit() - shotCount);
    if (winType == 13) {
        int waves = 0;
        for (const velk::RefPtr<GameLine>& line : lines) waves += line->getAttackCount();
        return countOf(waves, sectionTable()->Getattacks(levelId));
    }
    return "";
}

// Lists each text from zero up to the limit, both ends included: an aim of 21 gives 22 texts,
// "0/21" to "21/21". aimLanded hands them over for drawing ahead of play.
std::vector<std::string> GameScene::aimTexts() const {
    int winType = sectionTable()->Getwintype(levelId);
    int winNum = sectionTable()->Getwinnum(levelId);
    std::vector<std::string> texts;
    auto counts = [&texts](int highest, const auto& show) {
        for (int n = 0; n <= highest; ++n) texts.push_back(show(n));
    };
    if (winType >= 0 && winType <= 7) {
        counts(winNum, [winNum](int n) { return countOf(n, winNum); });
    } else if (winType == 11) {
        counts(aimLimit(), formatMinutesSeconds);
    } else if (winType == 12) {
        counts(aimLimit(), [](int n) { return std::to_string(n); });
    } else if (winType == 13) {
        // Every line counts its own waves.
        int attacks = sectionTable()->Getattacks(levelId);
        // The shown count is summed over the lines, so with 2 lines and 3 attacks n runs from 0 to
        // 6. With no lines yet, one is assumed.
        counts(attacks * static_cast<int>(std::max<size_t>(1, lines.size())),
               [attacks](int n) { return countOf(n, attacks); });
    }
    return texts;
}

// ---------------------------------------------------------------- score display

void GameScene::addScore(int points) {
    // The three totals grow together but are reset apart: levelUpFun clears score and finalScore
    // for a new stage, while runScore carries on.
    score += points;
    finalScore += points;
    runScore += points;
    // A stage-up waits until no line is busy and no lock is set. If the target is passed at a bad
    // moment, the test is made again with the next points.
    if (mode == MODE_ENDLESS && state == STATE_PLAYING && targetScore <= score && !locked &&
        std::all_of(lines.begin(), lines.end(),
                    [](const velk::RefPtr<GameLine>& l) { return l->canCheck(); })) {
        levelUp();
    }
    // The label catches up in steps of 0.04 seconds; points added while it is still counting just
    // lengthen the run.
    if (!isScheduled(&GameScene::scheduleScore)) schedule(&GameScene::scheduleScore, 0.04f);
}

void GameScene::scheduleScore(float) {
    int diff = score - shownScore;
    // Also true when the score was reset below the shown value, so the timer cannot keep running
    // after a reset. From 0 to 100 the label goes 33, 53, 66 and so on.
    if (diff <= 0) {
        unschedule(&GameScene::scheduleScore);
        return;
    }
    shownScore += scoreDisplayStep(diff);
    updataScroe();
}

// The stars follow the shown score, so each lights up as the counter passes it and not when the
// points are earned.
void GameScene::updataScroe() {
    WidgetText::set(scoreLabel, std::to_string(shownScore));
    updataStarAndPro();
}

// The layout's "pro" image serves as a template: it is hidden, and a progress bar with the same
// picture, position and order takes its place.
void GameScene::initStarAndPro() {
    auto* pro = head != nullptr ? dynamic_cast<velk::ImageView*>(head->getChildByName("pro")) : nullptr;
    if (pro == nullptr) {
        velk::logError("UI/GameScene.csb: no image \"head/pro\"; the star bar is not shown");
        return;
    }
    pro->setVisible(false);
    // The picture may come from a sprite frame or from a texture of its own, and each needs a
    // different way to make the sprite.
    velk::Sprite* sprite = pro->getSpriteFrame() != nullptr
                               ? velk::Sprite::createWithSpriteFrame(pro->getSpriteFrame())
                               : velk::Sprite::create(pro->getTextureName());
    starBar = velk::ProgressTimer::create(sprite);
    if (starBar == nullptr) return;
    starBar->setType(velk::ProgressTimer::Type::BAR);
    starBar->setMidpoint(velk::Vec2(0.0f, 0.0f));
    // The change rate is zero in y, so the bar grows sideways at full height.
    starBar->setBarChangeRate(velk::Vec2(1.0f, 0.0f));
    starBar->setPosition(pro->getPosition());
    starBar->setPercentage(0.0f);
    head->addChild(starBar, pro->getLocalZOrder());
    if (mode == MODE_LEVEL) {
        // Kept in a member because updataStarAndPro needs the thresholds on every step of the
        // counter.
        starThresholds = sectionTable()->Getstars(levelId);
        const std::vector<int>& stars = starThresholds;
        // The last star sits at 80 percent of the bar. With stars at 200, 500 and 800 the full bar
        // is 1000, and on a width of 300 the markers stand at 60, 150 and 240. updataStarAndPro
        // must use the same 0.8, or the fill and the markers drift apart.
        float full = stars.empty() ? 0.0f : static_cast<float>(stars.back()) / 0.8f;
        if (full > 0.0f) {
            float width = starBar->getContentSize().width;
            for (size_t i = 0; i < stars.size(); ++i) {
                velk::Sprite* marker = velk::Sprite::createWithSpriteFrameName("middlebstarshs.png");
                if (marker == nullptr) continue;
                marker->setPosition(width * static_cast<float>(stars[i]) / full, 10.0f);
                // The tag is the star's index plus one, which is how updataStarAndPro finds the
                // marker again, even if another one could not be made.
                starBar->addChild(marker, 1, static_cast<int>(i + 1));
            }
        }
    }
    updataStarAndPro();
}

void GameScene::updataStarAndPro() {
    // The bar is missing when the layout has no "pro" image or the timer could not be created;
    // scoring goes on without it.
    if (starBar == nullptr) return;
    float full = 0.0f;
    if (mode == MODE_LEVEL) {
        const std::vector<int>& stars = starThresholds;
        full = stars.empty() ? 0.0f : static_cast<float>(stars.back()) / 0.8f;
        for (size_t i = 0; i < stars.size(); ++i) {
            if (shownScore < stars[i]) continue;
            velk::Node* marker = starBar->getChildByTag(static_cast<int>(i + 1));
            // The child named "full" marks a star as lit, so its pop-in plays once although this
            // runs on every step.
            if (marker == nullptr || marker->getChildByName("full") != nullptr) continue;
            velk::Sprite* lit = velk::Sprite::createWithSpriteFrameName("middlebstars.png");
            if (lit == nullptr) continue;
            const velk::Size& size = marker->getContentSize();
            lit->setPosition(size.width / 2, size.height / 2);
            lit->setScale(0.01f);
            marker->addChild(lit, 1, "full");
            lit->runAction(velk::EaseBackOut::create(velk::ScaleTo::create(0.2f, 1.0f)));
        }
    } else {
        // In endless mode the full bar is the stage's target: 250 of 1000 shows 25 percent.
        full = static_cast<float>(swCsvMgr::CreateInstance()->GetCsvsectionrandom()->Getwinscore(levelId));
    }
    // A table without a positive top score has no bar to fill.
    starBar->setPercentage(full > 0.0f ? std::min(100.0f, static_cast<float>(shownScore) / full * 100.0f)
                                       : 0.0f);
}

// ---------------------------------------------------------------- pop-ups

namespace {

void popUp(velk::Node* node, int n, float x, float finalScale) {
    if (node == nullptr) return;
    if (velk::Node* num = node->getChildByName("num")) {
        char text[16];
        std::snprintf(text, sizeof text, "/%d", n);
        WidgetText::set(num, text);
        // The text is set first because the width depends on it. Shifting by half the width keeps
        // the left edge at x for a centred label, however many digits it has: a width of 60 at x =
        // 220 is placed at 250.
        num->setPositionX(num->getContentSize().width / 2 + x);
    }
    // Without this, the Hide of an earlier pop-up still running would cut the new one short. Each
    // shows for 1.3 seconds in all.
    node->stopAllActions();
    node->setVisible(true);
    node->setScale(0.4f);
    node->runAction(velk::Sequence::create(velk::ScaleTo::create(0.4f, finalScale),
                                           velk::DelayTime::create(0.9f), velk::Hide::create()));
}

}  // namespace

void GameScene::showComboTimes(int n) {
    popUp(bg != nullptr ? bg->getChildByName("combos") : nullptr, n, 220.0f, 0.8f);
}

void GameScene::showPackage(int n) {
    popUp(bg != nullptr ? bg->getChildByName("package") : nullptr, n, 85.0f, 0.7f);
}

// ---------------------------------------------------------------- intro and aim

velk::Vec2 GameScene::getEndPos() const {
    // aimNode is filled in by updataAims, so that has to run before the card's flight is planned;
    // without it the target is the world origin.
    return aimNode != nullptr ? aimNode->convertToWorldSpace(velk::Vec2::ZERO) : velk::Vec2::ZERO;
}

void GameScene::startAllLines() {
    // A copy that holds references, so the walk stays valid if starting a line changes the list.
    std::vector<velk::RefPtr<GameLine>> held = lines;
    for (const velk::RefPtr<GameLine>& line : held) line->start();
    // With no lines there is nobody to report the roll-in.
    if (held.empty()) notifyStartRollIn();
}

// There are three ways through, and each ends in startAllLines: endless mode at once or after
// closing the dialog, a level without a card at once, and a level with a card when aimLanded runs.
void GameScene::showAims() {
    velk::Widget* image = getChildByName("AimDialog") != nullptr ? aimDialogImage() : nullptr;
    if (mode == MODE_ENDLESS) {
        if (getChildByName("AimDialog") == nullptr) {
            startAllLines();
            return;
        }
        // Half a second leaves the dialog readable before it closes and the balls start.
        runAction(velk::Sequence::create(velk::DelayTime::create(0.5f), velk::CallFunc::create([this] {
                                             aimDialogClose();
                                             startAllLines();
                                         })));
        return;
    }
    // Without the intro's card the lines start at once, or the level would never begin.
    if (image == nullptr) {
        if (getChildByName("AimDialog") != nullptr) aimDialogClose();
        startAllLines();
        return;
    }
    // The button stays off while the card is in the air; aimLanded turns it on again.
    if (btnSet != nullptr) btnSet->setTouchEnabled(false);

    // The card flies as a copy: the dialog hides its own, which closes with it.
    velk::Vec2 at = aimDialogPos();
    image = image->clone();
    image->setVisible(true);
    image->setPosition(convertToNodeSpace(at));
    addChild(image, 10, "aimImg");
    aimDialogShowImage(false);
    playSound("sound/collect.mp3");

    velk::Vec2 end = convertToNodeSpace(getEndPos());
    // Builds a new set of actions on each call, because an action instance drives a single node
    // and this one is needed for the card and each trailing copy. The jump has no offset of its
    // own; it adds an arc to the straight move.
    auto flight = [end] {
        return velk::Spawn::create(velk::EaseSineIn::create(velk::MoveTo::create(1.0f, end)),
                                   velk::ScaleTo::create(1.0f, 0.7f),
                                   velk::JumpBy::create(1.0f, velk::Vec2::ZERO, 200.0f, 1));
    };
    // The card waits 0.8 seconds, flies for 1 and rests for 0.3, so the lines start about 2.1
    // seconds after this call.
    image->runAction(
        velk::Sequence::create(velk::DelayTime::create(0.8f), velk::CallFunc::create([] {
                                   if (UserData::CreateInstance()->getSoundSwitch())
                                       playSound("sound/gamestart.mp3");
                               }),
                               flight(), velk::DelayTime::create(0.3f),
                               velk::CallFuncN::create([this](velk::Node* n) { aimLanded(n); })));

    int winType = sectionTable()->Getwintype(levelId);
    char frame[32];
    // Win types 1 to 7 show the ball of that number and the others an aim picture: 3 gives
    // "ball3.png" and 12 gives "aim12.png".
    std::snprintf(frame, sizeof frame, winType >= 1 && winType <= 7 ? "ball%d.png" : "aim%d.png", winType);
    for (int i = 1; i <= 6; ++i) {
        velk::Sprite* copy = velk::Sprite::createWithSpriteFrameName(frame);
        // All the copies use the same frame, so if the first cannot be made the rest cannot
        // either.
        if (copy == nullptr) break;
        // Each copy starts smaller and fainter than the one before: the first at scale 0.85 and
        // opacity of about 170, the sixth at 0.1 and about 20. They leave 0.05 seconds apart and
        // are drawn below the card.
        float f = 1.0f - 0.15f * static_cast<float>(i);
        copy->setPosition(convertToNodeSpace(at));
        copy->setVisible(false);
        copy->setOpacity(static_cast<uint8_t>(static_cast<int>(f * 200.0f)));
        copy->setScale(f);
        addChild(copy, 10 - i);
        copy->runAction(velk::Sequence::create(velk::DelayTime::create(0.8f + 0.05f * static_cast<float>(i)),
                                               velk::Show::create(), flight(), velk::RemoveSelf::create()));
    }

    // At 0.4 seconds the number is hidden and the dialog closes, ahead of the take-off at 0.8. The
    // card is looked up by name, so a card already gone is no problem.
    runAction(velk::Sequence::create(velk::DelayTime::create(0.4f), velk::CallFunc::create([this] {
                                         if (velk::Node* img = getChildByName("aimImg")) {
                                             if (velk::Node* num = img->getChildByName("num"))
                                                 num->setVisible(false);
                                         }
                                         aimDialogClose();
                                     })));
}

void GameScene::aimLanded(velk::Node* image) {
    // Removing the card from its parent may drop the last reference, so it is held until it hangs
    // under head.
    velk::RefPtr<velk::Node> hold(image);
    // No cleanup here: this runs from the card's own action sequence, which cleanup would stop.
    image->removeFromParentAndCleanup(false);
    if (head != nullptr) {
        head->addChild(image, 1, "aimImage");
        // The aim node is a child of head as well, so its position can be taken over without
        // conversion.
        image->setPosition(aimNode != nullptr ? aimNode->getPosition() : velk::Vec2::ZERO);
    }
    // Set even when there is no head: the old name would keep the back key blocked in
    // onKeyReleased.
    image->setName("aimImage");
    if (velk::Node* num = image->getChildByName("num")) {
        num->setVisible(true);
        // Every text the aim can show, drawn once now: no crush or second in play waits for a
        // font render.
        if (auto* text = dynamic_cast<velk::Text*>(num)) text->prepareStrings(aimTexts());
    }
    playSound("sound/collectend.mp3");
    startAllLines();
    if (btnSet != nullptr) btnSet->setTouchEnabled(true);
    // Comes last because updataAims looks for the card under head by its new name.
    updataAims();
}

void GameScene::updataAims() {
    if (mode != MODE_LEVEL || head == nullptr) return;
    // Looked up before the card is searched for, so getEndPos has its target even while the card
    // has not landed.
    aimNode = head->getChildByName("aim");
    velk::Node* image = head->getChildByName("aimImage");
    if (image == nullptr) return;
    std::string text = aimText();
    if (text.empty()) return;
    WidgetText::set(image->getChildByName("num"), text);
}

// Used by the tally, which counts the rest down to zero; updataAims would show the value at the
// end of play instead. For win type 11, 75 shows as "01:15".
void GameScene::refreshAimTime(int value) {
    velk::Node* image = head != nullptr ? head->getChildByName("aimImage") : nullptr;
    if (image == nullptr) return;
    int winType = sectionTable()->Getwintype(levelId);
    WidgetText::set(image->getChildByName("num"),
                    winType == 11 ? formatMinutesSeconds(value) : std::to_string(value));
}

// ---------------------------------------------------------------- pass check

bool GameScene::isAnyBallLeft() const {
    // A line counts while it still has balls to make or has some on it. With no lines the answer
    // is false.
    return std::any_of(lines.begin(), lines.end(), [](const velk::RefPtr<GameLine>& line) {
        return !line->isAllBallCreate() || !line->getBalls().empty();
    });
}

// Returns 0 for a level just lost, 1 for one just won and 2 for no decision. Callers rely on 0 to
// stop what they are doing.
int GameScene::checkPass() {
    // Only a level in play can be won or lost here.
    if (state != STATE_PLAYING) return 2;
    // Endless stages end through the target score in addScore, not here.
    if (mode == MODE_ENDLESS) return 2;
    // Comes before the decision, so the crush that wins the level is still shown in the aim.
    updataAims();
    int winType = sectionTable()->Getwintype(levelId);
    int winNum = sectionTable()->Getwinnum(levelId);
    auto allComplete = [this] {
        // Every line is asked: asking starts the next wave of a line that is ready for it.
        bool all = true;
        velk::ScratchVector<velk::RefPtr<GameLine>> held(lineBuffer);
        held->assign(lines.begin(), lines.end());
        // The call stands to the left of the &&; the other way round, the first line that is not
        // done would keep the later ones from being asked.
        for (const velk::RefPtr<GameLine>& line : *held) all = line->checkAttackComplete() && all;
        return all;
    };
    bool won = false;
    if (winType == 0) {
        won = crushCount >= winNum;
    } else if (winType >= 1 && winType <= 7) {
        auto it = crushByType.find(winType);
        if (it == crushByType.end()) return 2;
        won = it->second >= winNum;
    } else if (winType == 11) {
        // The time is tested before the waves, so finishing after the limit loses. Exactly on the
        // limit the level is still in play.
        if (playTime > static_cast<float>(aimLimit())) {
            notifyFailing(false, nullptr);
            return 0;
        }
        won = allComplete();
    } else if (winType == 12) {
        won = allComplete();
        // The waves are tested first here, so the last shot allowed can still win: with a limit of
        // 30, shot 30 that clears everything counts as a win.
        if (!won && shotCount >= aimLimit()) {
            notifyFailing(false, nullptr);
            return 0;
        }
    } else if (winType == 13) {
        won = allComplete();
    }
    if (!won) {
        // Every ball made and gone with the aim unmet: nothing more can come, so the level is
        // lost the normal way rather than left with nothing to do.
        if (!isAnyBallLeft()) {
            notifyFailing(false, nullptr);
            return 0;
        }
        return 2;
    }
    std::vector<velk::RefPtr<GameLine>> held = lines;
    for (const velk::RefPtr<GameLine>& line : held) line->win();
    // Set before win(), so a further pass check from there answers 2 and the level cannot be won
    // twice.
    state = STATE_OVER;
    win();
    return 1;
}

// ---------------------------------------------------------------- endless stage-up

void GameScene::updataTargetScore() {
    targetScore = swCsvMgr::CreateInstance()->GetCsvsectionrandom()->Getwinscore(levelId);
    if (targetLabel != nullptr) WidgetText::set(targetLabel, std::to_string(targetScore));
}

void GameScene::levelUp() {
    int stages = static_cast<int>(swCsvMgr::CreateInstance()->GetCsvsectionrandom()->GetCount());
    // The stage number is compared with the number of table rows: with 20 rows, passing stage 20
    // ends the run, since there is no next row to play.
    if (levelId >= stages) {
        fail();
        return;
    }
    UserData* user = UserData::CreateInstance();
    // The record is the stage now reached and never goes down: after stage 5 a best of 5 becomes
    // 6, while a best of 7 stays.
    if (user->getEndlessBestLv() <= levelId) user->setEndlessBestLv(levelId + 1);
    for (const velk::RefPtr<GameLine>& line : lines) line->pauseroll();
    // Leaving STATE_PLAYING turns off touches, pass checks and further stage-ups until the next
    // stage is running.
    state = STATE_STAGE_UP;
    nextStageBuilt = false;
    showLevelUpEffect();
}

void GameScene::showLevelUpEffect() {
    // The lock is released at the end of levelUpFun, once the new stage is ready.
    setLock();
    openCompleteDialog();
}

void GameScene::startLevelUp() {
    if (state != STATE_STAGE_UP) return;
    // The old stage is taken down from the outside in: balls in flight, then balls on the lines,
    // then the track, and last the lines and emitters. The lists must be empty before
    // initWithLevel sets up the next stage.
    clearShootBall();
    for (const velk::RefPtr<GameLine>& line : lines) line->clearAllBall(true);
    if (trackImage != nullptr) {
        trackImage->removeFromParent();
        trackImage = nullptr;
    }
    lines.clear();
    emitters.clear();
    velk::Size window = velk::Director::getInstance()->getVisibleSize();
    // levelId still names the stage just finished, so 4, 9 and 14 announce the bonus stages 5, 10
    // and 15. levelUpFun makes the matching test for a remainder of 0 after counting up.
    if (levelId % 5 == 4) {
        if (velk::Sprite* bonus = velk::Sprite::createWithSpriteFrameName("Bonus.png")) {
            bonus->setPosition(convertToNodeSpace(velk::Director::getInstance()->getVisibleOrigin() +
                                                  velk::Vec2(window.width / 2, window.height * 3 / 4)));
            removeChildByName("bonus");
            addChild(bonus, 50, "bonus");
        }
    }
    // The delay lets initWithLevel below finish first, because levelUpFun needs the new lines and
    // emitters.
    bg->runAction(velk::Sequence::create(velk::DelayTime::create(0.1f),
                                         velk::CallFuncN::create([this](velk::Node* n) { levelUpFun(n); })));
    // levelId itself is raised later, in levelUpFun, so the next number is passed in here.
    initWithLevel(levelId + 1);
    nextStageBuilt = true;
}

void GameScene::levelUpFun(velk::Node*) {
    // Has to come first: the bonus test, the target score and the level label below all read the
    // new number.
    ++levelId;
    // Both are cleared together; otherwise the counter would have a gap to run through at the
    // start of the stage.
    score = shownScore = 0;
    finalScore = 0;
    sameTypeRun = 0;
    if (starBar != nullptr) starBar->setPercentage(0.0f);
    velk::Node* bonus = getChildByName("bonus");
    if (levelId % 5 == 0 && bonus != nullptr) {
        velk::Size window = velk::Director::getInstance()->getVisibleSize();
        bonus->runAction(
            velk::Sequence::create(velk::DelayTime::create(1.0f), velk::ScaleTo::create(0.3f, 1.0f),
                                   velk::MoveBy::create(0.3f, velk::Vec2(-200.0f - window.width / 2, 0.0f)),
                                   velk::RemoveSelf::create()));
        // The banner takes 1.0 + 0.3 + 0.3 = 1.6 seconds, so the lines start just as it has left
        // the screen. If its times change, this delay must change with them.
        runAction(velk::Sequence::create(velk::DelayTime::create(1.6f),
                                         velk::CallFunc::create([this] { startAllLines(); })));
    } else {
        if (bonus != nullptr) bonus->removeFromParent();
        startAllLines();
    }
    updataTargetScore();
    WidgetText::set(lvLabel, std::to_string(levelId));
    WidgetText::set(scoreLabel, "0");
    paused = false;
    for (const velk::RefPtr<Emitter>& e : emitters) {
        e->resetEmitter();
        e->setReady(true);
    }
    // Comes last, so no stage-up can be set off while the score and target are being replaced.
    unLock();
}

// ---------------------------------------------------------------- end-of-level tally

void GameScene::showDialogCallFun(velk::Node*) {
    // Every line's win effect ends here; the bonus is counted once.
    if (tallyStarted) return;
    // Set before the repeating action is started, since a second start would pay out the bonus
    // twice as fast.
    tallyStarted = true;
    const int winType = sectionTable()->Getwintype(levelId);
    if (winType == 11 || winType == 12) bonusLeft = tallyBonus();
    // Each second or shot left is worth 100 points: a score of 2500 with 12 left ends at 3700.
    // finalScore is fixed now, and the ticks only move score towards it.
    finalScore = score + 100 * bonusLeft;
    runAction(velk::RepeatForever::create(velk::Sequence::create(
        velk::DelayTime::create(0.1f),
        velk::CallFuncN::create([this](velk::Node* n) { scheduleShowScoreEffect(n); }))));
}

// Cuts off the fraction just as aimText does, so the payout starts from the number the player last
// saw. Other win types have no bonus.
int GameScene::tallyBonus() const {
    const int winType = sectionTable()->Getwintype(levelId);
    if (winType == 11) return std::max(0, static_cast<int>(static_cast<float>(aimLimit()) - playTime));
    if (winType == 12) return std::max(0, aimLimit() - shotCount);
    return 0;
}

// Runs every 0.1 seconds. It first pays out the bonus, then waits for open dialogs to close, and
// then queues the result step.
void GameScene::scheduleShowScoreEffect(velk::Node*) {
    velk::Scene* running = velk::Director::getInstance()->getRunningScene();
    bool dialogOpen = running != nullptr && (running->getChildByName("LevelUpDialog") != nullptr ||
                                             running->getChildByName("UnlockDialog") != nullptr);
    if (bonusLeft == 0) {
        if (dialogOpen) return;
        score = finalScore;
        WidgetText::set(scoreLabel, std::to_string(score));
        // The ticks go on during the half-second delay, and the tag keeps them from queuing the
        // result step again.
        if (getActionByTag(kResultTag) == nullptr) {
            velk::Action* step = velk::Sequence::create(velk::DelayTime::create(0.5f),
                                                        velk::CallFunc::create([this] { resultStep(); }));
            step->setTag(kResultTag);
            runAction(step);
        }
        return;
    }
    int winType = sectionTable()->Getwintype(levelId);
    if (winType != 11 && winType != 12) return;
    // Rounds up a fifteenth of what is left, so large bonuses go quickly and the end slows down:
    // 100 left pays 7 in a tick, 40 pays 3, and 15 or fewer pay 1 each.
    int steps = (bonusLeft + 14) / 15;
    for (int k = 0; k < steps; ++k) {
        // Whichever end is reached first, both values are set to their final state, so the total
        // is exact.
        if (bonusLeft <= 0 || score >= finalScore) {
            bonusLeft = 0;
            score = finalScore;
            break;
        }
        --bonusLeft;
        score += 100;
    }
    WidgetText::set(scoreLabel, std::to_string(score));
    // The aim label counts down in step with the score going up.
    refreshAimTime(bonusLeft);
}
