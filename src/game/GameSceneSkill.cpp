// The in-game skill bar: two buttons, their cooldowns, the skills they start, and the bomb.

#include "chain/Ball.h"
#include "chain/GameLine.h"
#include "config/swCsvMgr.h"
#include "game/GameScene.h"
#include "platform/AudioUtil.h"
#include "progress/AchvData.h"
#include "progress/SkillData.h"
#include "progress/TaskData.h"
#include "shooter/Emitter.h"

#include "engine/assets/Armature.h"
#include "engine/assets/ArmatureAnimation.h"
#include "engine/assets/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/core/MoveBy.h"
#include "engine/core/Repeat.h"
#include "engine/core/ScaleTo.h"
#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextAtlas.h"

#include <algorithm>
#include <cstdio>

namespace {

// Runs the skill bar from set-up to effect. initSkill ties each layout slot to a skill id through
// the slot's tag and gives that id an entry in skillCooldown, which updataSkills then draws as a
// bar and a number. A finished tap goes to skillTouchDown, which looks the id up in the same map,
// starts the effect and writes the full cooldown back. Some skills only mark the emitters' balls,
// while slow-down and rollback act on the lines at once. burst applies a ball's explosion to the
// lines first and crushes the ball itself afterwards.
void playSound(const char* file) {
    if (AudioUtil* audio = AudioUtil::getInstance()) audio->playSoundEffect(file);
}

swCsvskill* skillTable() { return swCsvMgr::CreateInstance()->GetCsvskill(); }

// The file has to be registered with the data manager before the armature can be created by name:
// "baozha" registers animation/baozha.csb. Callers check the result for null and go on without the
// picture.
velk::Armature* makeArmature(const char* name) {
    std::string file = std::string("animation/") + name + ".csb";
    velk::ArmatureDataManager::getInstance().addArmatureFileInfo(file);
    return velk::Armature::create(name);
}

}  // namespace

// Takes the table entry for the skill's current level and, while effect 2 is active, subtracts
// that effect's number. An entry of 10 with an effect of 3 gives 7.
float GameScene::effectiveCooldown(int s) const {
    int cd = swCsvskill::entryAt(skillTable()->Getcooldown(s), SkillData::CreateInstance()->getSkillLevel(s));
    if (hasEffect(2)) cd -= swCsvMgr::CreateInstance()->GetCsveffect()->Getnum(2);
    // The floor matters when the reduction exceeds the entry: 2 - 3 becomes 0, which updataSkills
    // treats as always ready, instead of a negative cooldown.
    return static_cast<float>(std::max(0, cd));
}

void GameScene::initSkill() {
    if (bg == nullptr) return;
    velk::Size window = velk::Director::getInstance()->getVisibleSize();
    velk::Vec2 origin = velk::Director::getInstance()->getVisibleOrigin();
    int backId = swCsvMgr::CreateInstance()->GetCsvsection()->Getbackfileid(levelId);
    char name[32];
    // The first pass hides and places both slots whatever skills holds, so a slot stays hidden
    // when the list is shorter than two.
    for (int i = 0; i < 2; ++i) {
        std::snprintf(name, sizeof name, "skill%d", i + 1);
        auto* slot = dynamic_cast<velk::Widget*>(bg->getChildByName(name));
        if (slot == nullptr) continue;
        if (auto* button = dynamic_cast<velk::Button*>(slot)) {
            char frame[32];
            std::snprintf(frame, sizeof frame, "skillbox%d.png", backId);
            button->loadTextureNormal(frame, velk::TextureResType::PLIST);
        }
        slot->setVisible(false);
        const velk::Size& size = slot->getContentSize();
        // The place is worked out in screen coordinates and then converted to bg's own space. With
        // a window 640 wide and slots 100 wide, the slots land at x 325 and 425 from the visible
        // origin.
        slot->setPosition(bg->convertToNodeSpace(
            origin + velk::Vec2(window.width / 2 + 5 + static_cast<float>(i) * size.width, size.height / 2)));
    }
    for (size_t i = 0; i < skills.size() && i < 2; ++i) {
        int s = skills[i];
        std::snprintf(name, sizeof name, "skill%d", static_cast<int>(i) + 1);
        auto* slot = dynamic_cast<velk::Widget*>(bg->getChildByName(name));
        if (slot == nullptr) continue;
        // Id 0 stands for an empty slot: it gets no tag, no listener and no cooldown entry.
        if (s == 0) {
            slot->setVisible(false);
            continue;
        }
        slot->setVisible(true);
        // The tag is the only link from slot to skill: updataSkills searches by it and
        // skillTouchDown reads it from the sender.
        slot->setTag(s);
        slot->setTouchEnabled(true);
        slot->addTouchEventListener(
            [this](velk::Ref* sender, velk::Widget::TouchEventType t) { skillTouchDown(sender, t); });
        // The gray picture lies under the progress bar, which updataSkills adds at the same offset
        // with a higher z order, so the two offsets must change together.
        if (velk::Sprite* gray = velk::Sprite::createWithSpriteFrameName(skillTable()->Getgraytex(s))) {
            const velk::Size& size = slot->getContentSize();
            gray->setPosition(size.width / 2 - 4, size.height / 2 - 7);
            slot->addChild(gray);
        }
        // The entry itself counts, not just its zero: updataSkills walks this map, and
        // skillTouchDown ignores an id that is not in it.
        skillCooldown[s] = 0.0f;
    }
    updataSkills();
}

void GameScene::updataSkills() {
    if (bg == nullptr) return;
    for (const auto& [s, left] : skillCooldown) {
        // With a cooldown of 20 and 5 left, the bar below stands at (20 - 5) / 20 = 75 percent. If
        // the cooldown has shrunk below what is left, the ratio turns negative and the clamp holds
        // it at 0.
        float cd = effectiveCooldown(s);
        // Only the two slots are searched: layouts may carry tags of their own.
        velk::Node* button = nullptr;
        for (const char* name : {"skill1", "skill2"}) {
            velk::Node* slot = bg->getChildByName(name);
            if (slot != nullptr && slot->getTag() == s) {
                button = slot;
                break;
            }
        }
        if (button == nullptr) continue;
        // The bar is made on the first call and found by its name on later ones, so repeated
        // updates do not stack up bars.
        auto* bar = dynamic_cast<velk::ProgressTimer*>(button->getChildByName("progress"));
        if (bar == nullptr) {
            bar = velk::ProgressTimer::create(
                velk::Sprite::createWithSpriteFrameName(skillTable()->Getimg_path(s)));
            if (bar == nullptr) continue;
            bar->setType(velk::ProgressTimer::Type::BAR);
            bar->setMidpoint(velk::Vec2(0.0f, 1.0f));
            // No change in x and full change in y: the bar keeps its width and only its height
            // follows the percentage.
            bar->setBarChangeRate(velk::Vec2(0.0f, 1.0f));
            const velk::Size& size = button->getContentSize();
            bar->setPosition(size.width / 2 - 4, size.height / 2 - 7);
            button->addChild(bar, 1, "progress");
        }
        // A skill without a cooldown is always ready.
        bar->setPercentage(cd > 0.0f ? std::clamp((cd - left) / cd * 100.0f, 0.0f, 100.0f) : 100.0f);
        if (auto* time = dynamic_cast<velk::TextAtlas*>(button->getChildByName("time"))) {
            // The cast cuts off the fraction, so 0.4 left reads "0" and the number stays visible
            // until the value really reaches zero.
            time->setString(std::to_string(static_cast<int>(left)));
            time->setVisible(left > 0.0f);
        }
    }
}

void GameScene::skillTouchDown(velk::Ref* sender, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED || state != STATE_PLAYING) return;
    TaskData::CreateInstance()->addSkillTimes(1);
    AchvData::CreateInstance()->addSkillTimes(1);
    auto* button = dynamic_cast<velk::Node*>(sender);
    if (button == nullptr) return;
    int s = button->getTag();
    auto it = skillCooldown.find(s);
    // An id without an entry and a cooldown still running both end the tap here, before any effect
    // starts.
    if (it == skillCooldown.end() || it->second > 0.0f) return;

    switch (s) {
    case SKILL_BURST:
    case SKILL_CONVERT:
    case SKILL_LASER:
        // These three skills change nothing on the lines yet; they only mark the ball each emitter
        // hands out, and emitters without one are skipped.
        for (const velk::RefPtr<Emitter>& e : emitters) {
            if (Ball* b = e->getB1()) b->setSkill(static_cast<GameSkill>(s));
        }
        break;
    case SKILL_SLOWDOWN: {
        playSound("sound/slowdown.mp3");
        velk::Scene* running = velk::Director::getInstance()->getRunningScene();
        // The picture needs both an armature and a running scene, but the lines are slowed even
        // when either is missing.
        if (velk::Armature* armature = makeArmature("NewAnimation");
            armature != nullptr && running != nullptr) {
            velk::Size window = velk::Director::getInstance()->getVisibleSize();
            armature->setPosition(velk::Director::getInstance()->getVisibleOrigin() +
                                  velk::Vec2(window.width / 2, window.height / 2));
            armature->setScale(0.4f);
            armature->runAction(velk::ScaleTo::create(1.5f, 1.0f));
            armature->getAnimation()->setMovementEventCallFunc(
                [this](velk::Armature* a, velk::MovementEventType t, const std::string& m) {
                    animationEnd(a, t, m);
                });
            armature->getAnimation()->play("Animation1", -1, 0);
            running->addChild(armature, 101);
        }
        // The copy holds a reference to each line, so the loop stays valid even if a call changes
        // the list of lines.
        std::vector<velk::RefPtr<GameLine>> held = lines;
        for (const velk::RefPtr<GameLine>& line : held) line->skillSlowDown();
        break;
    }
    case SKILL_ROLLBACK: {
        playSound("sound/rollback.mp3");
        std::vector<velk::RefPtr<GameLine>> held = lines;
        for (const velk::RefPtr<GameLine>& line : held) line->skillRollback();
        break;
    }
    default: break;
    }
    // Unknown ids that have an entry also get here through the default case, so they start a
    // cooldown and count as a use too.
    skillCooldown[s] = effectiveCooldown(s);
    ++skillUses;
}

// Serves both the slow-down and the blast animation: each takes itself off its parent once its
// movement has completed.
void GameScene::animationEnd(velk::Armature* armature, velk::MovementEventType type, const std::string&) {
    if (type == velk::MovementEventType::COMPLETE && armature != nullptr) armature->removeFromParent();
}

void GameScene::burst(Ball* ball) {
    if (ball == nullptr) return;
    // Keeps the ball alive to the end of the method: it is still used after skillBurst, which may
    // make a line let go of it.
    velk::RefPtr<Ball> hold(ball);
    std::vector<velk::RefPtr<GameLine>> held = lines;
    for (const velk::RefPtr<GameLine>& line : held) line->skillBurst(ball);

    // The blast goes into the ball's own parent, so the ball's position can be used unchanged.
    // Without a parent only the picture is left out.
    if (velk::Node* parent = ball->getParent()) {
        if (velk::Armature* blast = makeArmature("baozha")) {
            blast->setScale(2.0f);
            blast->setPosition(ball->getPosition());
            blast->getAnimation()->setMovementEventCallFunc(
                [this](velk::Armature* a, velk::MovementEventType t, const std::string& m) {
                    animationEnd(a, t, m);
                });
            blast->getAnimation()->play("Animation1", -1, 0);
            parent->addChild(blast, 1);
        }
    }
    if (velk::Scene* running = velk::Director::getInstance()->getRunningScene()) {
        if (velk::Node* camera = running->getDefaultCamera()) {
            velk::MoveBy* there = velk::MoveBy::create(0.01f, velk::Vec2(5.0f, 5.0f));
            velk::MoveBy* back = velk::MoveBy::create(0.01f, velk::Vec2(-5.0f, -5.0f));
            // The moves add up to nothing: (5,5), (-5,-5), (-5,-5), (5,5). The camera therefore
            // ends where it began, after two rounds of four 0.01 second moves, 0.08 seconds in
            // all.
            camera->runAction(velk::Repeat::create(
                velk::Sequence::create(there, there->reverse(), back, back->reverse()), 2));
        }
    }
    playSound("sound/burst.mp3");
    // Crushing comes after the lines and the blast have used the ball, so neither depends on what
    // crush leaves of its parent or position.
    ball->crush(false, false);
    notifyAddCrushBall(ball);
    changeEmitterBallType();
}
