// Touches to aim and shots, the flight of shot balls, and the back key.

#include "chain/Ball.h"
#include "chain/GameLine.h"
#include "dialog/BaseDialog.h"
#include "game/GameScene.h"
#include "platform/AudioUtil.h"
#include "progress/SkillData.h"
#include "shooter/Emitter.h"

#include "engine/assets/LayoutReader.h"
#include "engine/core/CallFunc.h"
#include "engine/core/DelayTime.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerTouchAllAtOnce.h"
#include "engine/core/Scene.h"
#include "engine/core/ScratchVector.h"
#include "engine/core/Sequence.h"
#include "engine/core/Touch.h"

#include <cfloat>
#include <cmath>

namespace {

// Degrees in one radian: atan2 answers in radians, while the node rotations below are set in
// degrees.
constexpr float kDegrees = 57.29578f;

// Does nothing when there is no audio instance, so callers need no check of their own.
void playSound(const char* file) {
    if (AudioUtil* audio = AudioUtil::getInstance()) audio->playSoundEffect(file);
}

}  // namespace

size_t GameScene::getFlyingBallCount() const { return flyingBalls.size(); }
const Shoot_ball& GameScene::getFlyingBall(size_t i) const { return flyingBalls[i]; }

// The arguments are swapped on purpose, x before y, so that zero is straight up and the angle
// grows to the right: (0, 1) gives 0, (1, 0) gives 90 and (-1, 0) gives -90.
float GameScene::aimAngle(const velk::Vec2& d) { return std::atan2(d.x, d.y) * kDegrees; }

// The lambdas capture this, so the listener must not outlive the scene; it is registered against
// this node for that reason.
void GameScene::add_touch_event() {
    auto* listener = velk::EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [this](const std::vector<velk::Touch*>& t, velk::Event* e) {
        onTouchsBegan(t, e);
    };
    listener->onTouchesMoved = [this](const std::vector<velk::Touch*>& t, velk::Event* e) {
        onTouchsMoved(t, e);
    };
    listener->onTouchesEnded = [this](const std::vector<velk::Touch*>& t, velk::Event* e) {
        onTouchsEnded(t, e);
    };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

void GameScene::add_key_event() {
    auto* listener = velk::EventListenerKeyboard::create();
    listener->onKeyPressed = [this](velk::KeyCode k, velk::Event* e) { onKeyPressed(k, e); };
    listener->onKeyReleased = [this](velk::KeyCode k, velk::Event* e) { onKeyReleased(k, e); };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

// With two emitters the screen is split down the middle: at a width of 960, x = 480 still gives 0
// and 481 gives 1. The result is not checked against the number of emitters, which is left to the
// caller.
int GameScene::getEmitterIndex(const velk::Vec2& p) const {
    if (emitters.size() == 1) return 0;
    return p.x > velk::Director::getInstance()->getVisibleSize().width / 2 ? 1 : 0;
}

// An emitter's tag holds the id of the touch that aims it, from onTouchsBegan until the shot sets
// it to -1. A finger that took no emitter gets null here.
Emitter* GameScene::getEmitterById(int touchId) const {
    for (const velk::RefPtr<Emitter>& e : emitters) {
        if (e->getTag() == touchId) return e.get();
    }
    return nullptr;
}

// One line that refuses blocks the shot for all of them; with no lines the answer is true.
bool GameScene::canShoot() const {
    for (const velk::RefPtr<GameLine>& line : lines) {
        if (!line->canShoot()) return false;
    }
    return true;
}

velk::Vec2 GameScene::aimDirection(Emitter* emitter, const velk::Vec2& point) const {
    velk::Vec2 d = point - emitter->getEmitterWorldPos();
    float length = d.length();
    // A touch on the emitter itself has no direction: the current one stays.
    if (!(length > FLT_EPSILON)) return emitter->getEmitterDirection();
    return d * (1.0f / length);
}

// Used for the whole gesture: first is true at touch-down, when the subline is added, and false
// for moves and the release, which just update it.
void GameScene::aimEmitter(Emitter* emitter, const velk::Vec2& point, bool first) {
    velk::Vec2 d = aimDirection(emitter, point);
    emitter->rotationEmitter(aimAngle(d));
    emitter->setEmitterDirection(d);
    if (first) emitter->addSubline();
    emitter->updataSubLine();
}

void GameScene::onTouchsBegan(const std::vector<velk::Touch*>& touches, velk::Event*) {
    // While paused the panel has the screen; no shooter is aimed under it.
    if (emitters.empty() || state != STATE_PLAYING || paused) return;
    for (velk::Touch* touch : touches) {
        int index = getEmitterIndex(touch->getLocation());
        // getEmitterIndex can answer 1 whatever the list holds, so the index is checked before
        // use.
        if (index < 0 || index >= static_cast<int>(emitters.size())) continue;
        Emitter* emitter = emitters[static_cast<size_t>(index)].get();
        // Ties this finger to the emitter. A second finger landing on the same emitter takes it
        // over, and the first one's moves then find nothing.
        emitter->setTag(touch->getId());
        aimEmitter(emitter, touch->getLocation(), true);
        emitter->prepareShoot();
    }
}

void GameScene::onTouchsMoved(const std::vector<velk::Touch*>& touches, velk::Event*) {
    if (state != STATE_PLAYING || paused) return;
    for (velk::Touch* touch : touches) {
        if (Emitter* emitter = getEmitterById(touch->getId()))
            aimEmitter(emitter, touch->getLocation(), false);
    }
}

void GameScene::onTouchsEnded(const std::vector<velk::Touch*>& touches, velk::Event*) {
    if (state != STATE_PLAYING || paused) return;
    for (velk::Touch* touch : touches) {
        Emitter* emitter = getEmitterById(touch->getId());
        if (emitter == nullptr || !canShoot()) continue;
        // Aims once more at the point of release, which may differ from the last move reported.
        aimEmitter(emitter, touch->getLocation(), false);
        emitter->removeSubline();
        emitter->endShoot();
        // A touch on the emitter itself shoots along the kept direction.
        velk::Vec2 start = emitter->getEmitterWorldPos();
        velk::Vec2 target = touch->getLocation();
        if (!((target - start).length() > FLT_EPSILON)) target = start + emitter->getEmitterDirection();
        shootBall(target, emitter);
        emitter->setTag(-1);
        // The shot may have ended the level and stopped everything; the rest waits.
        if (state != STATE_PLAYING) return;
    }
}

Ball* GameScene::getEmitterBall(Emitter* emitter) {
    return emitter != nullptr ? emitter->getBall(false) : nullptr;
}

// A laser ball is settled at once against the lines, while an ordinary ball joins flyingBalls and
// is moved by updataShootBall. Both count as a shot. Without a ball in the emitter nothing happens
// and no shot is counted.
void GameScene::shootBall(const velk::Vec2& target, Emitter* emitter) {
    velk::RefPtr<Ball> ball(getEmitterBall(emitter));
    if (!ball) return;
    velk::Vec2 start = ball->getWorldPosition();
    velk::Vec2 dir = target - start;
    // The ball's own position can differ from the emitter's, so the zero-length case is tested
    // again from here.
    if (!(dir.length() > FLT_EPSILON)) dir = emitter->getEmitterDirection();
    // Zero is to the right here and the sign is flipped, unlike aimAngle: a shot straight up gives
    // -90.
    float rotation = -std::atan2(dir.y, dir.x) * kDegrees;

    if (ball->getSkill() == SKILL_LASER) {
        if (velk::Node* laser = velk::LayoutReader::load("UI/Laser.csb")) {
            int level = SkillData::CreateInstance()->getSkillLevel(SKILL_LASER);
            // The beam widens with the skill level: level 1 keeps the layout's scale, level 2
            // gives 1.3 times and level 3 gives 1.6 times.
            laser->setScaleY(laser->getScaleY() * (0.7f + 0.3f * static_cast<float>(level)));
            laser->setPosition(convertToNodeSpace(start));
            laser->setRotation(rotation);
            removeChildByName("laser");
            addChild(laser, 100, "laser");
            runAction(velk::Sequence::create(velk::DelayTime::create(0.5f),
                                             velk::CallFunc::create([this] { removeChildByName("laser"); })));
        }
        playSound("sound/laser.mp3");
        velk::Vec2 unit = dir * (1.0f / dir.length());
        velk::Vec2 end = start + unit * kLaserReach;
        // The lines are held: a win inside the walk must not free one under it.
        std::vector<velk::RefPtr<GameLine>> held = lines;
        for (const velk::RefPtr<GameLine>& line : held) line->skillLaster(start, end);
        ball->crush(false, false);
        ++shotCount;
        return;
    }

    playSound("sound/shoot.mp3");
    // The direction is stored at its full length; updataShootBall brings it to unit length on each
    // frame.
    flyingBalls.push_back(Shoot_ball{ball, dir});
    ++shotCount;
    // Between the two parents the ball is kept alive by the local reference and the flying record.
    // The world position was taken before this step, so the ball can be put back on the same spot
    // under bg.
    ball->removeFromParentAndCleanup(false);
    bg->addChild(ball.get());
    ball->setPosition(bg->convertToNodeSpace(start));
    ball->setRotation(rotation);
    // One scheduled update moves all the flying balls, so a second shot in the air must not
    // schedule it again.
    if (!isScheduled(&GameScene::updataShootBall)) schedule(&GameScene::updataShootBall);
}

// Each ball is tested for leaving the screen, then offered to the lines, and moved if none took
// it. The index grows after a move; after an erase the next ball already sits at i.
void GameScene::updataShootBall(float dt) {
    if (flyingBalls.empty()) {
        unschedule(&GameScene::updataShootBall);
        return;
    }
    velk::Size window = velk::Director::getInstance()->getVisibleSize();
    velk::Vec2 origin = velk::Director::getInstance()->getVisibleOrigin();
    size_t i = 0;
    while (i < flyingBalls.size()) {
        Shoot_ball record = flyingBalls[i];  // a copy: call-outs may change the list
        velk::Vec2 d = record.direction;
        float length = d.length();
        d = length > FLT_EPSILON ? d * (1.0f / length) : velk::Vec2(0.0f, 1.0f);
        velk::Vec2 w = record.ball->getWorldPosition();
        // Written as "not inside", so a position that is not a number counts as outside and the
        // ball is removed.
        bool outside =
            !(w.x >= origin.x - kOffscreenMargin && w.x <= origin.x + window.width + kOffscreenMargin &&
              w.y >= origin.y - kOffscreenMargin && w.y <= origin.y + window.height + kOffscreenMargin);
        if (outside) {
            for (const velk::RefPtr<GameLine>& line : lines) line->resetComboTimes();
            record.ball->crush(false, true);
            flyingBalls.erase(flyingBalls.begin() + static_cast<long>(i));
            // The ball is erased before the check, so whatever the check sets off sees a list
            // without it. An answer of 0 means the level was just lost, and the walk stops.
            if (checkPass() == 0) return;
            continue;
        }
        bool taken = false;
        velk::ScratchVector<velk::RefPtr<GameLine>> held(lineBuffer);
        held->assign(lines.begin(), lines.end());
        for (const velk::RefPtr<GameLine>& line : *held) {
            if (line->updataShootBall(record)) {
                taken = true;
                break;
            }
        }
        if (taken) {
            // The call into the line may have shifted the list, so the ball is looked up again. If
            // it was at 2 and entry 0 has gone, it is found at 1, and i drops to 1, where the next
            // ball now is.
            if (i < flyingBalls.size() && flyingBalls[i].ball == record.ball) {
                flyingBalls.erase(flyingBalls.begin() + static_cast<long>(i));
            } else {
                auto it = std::find_if(flyingBalls.begin(), flyingBalls.end(),
                                       [&record](const Shoot_ball& s) { return s.ball == record.ball; });
                if (it != flyingBalls.end()) {
                    size_t at = static_cast<size_t>(it - flyingBalls.begin());
                    flyingBalls.erase(it);
                    if (at < i) --i;
                }
            }
            continue;
        }
        // The step is scaled by dt, so the speed does not depend on the frame rate. It is worked
        // out in world space and converted for the parent.
        velk::Vec2 next = w + d * (dt * kShotSpeed);
        if (velk::Node* parent = record.ball->getParent())
            record.ball->setPosition(parent->convertToNodeSpace(next));
        ++i;
    }
}

void GameScene::clearShootBall() {
    unschedule(&GameScene::updataShootBall);
    std::vector<Shoot_ball> gone;
    // The list is emptied before the first crush, so nothing called from there can find or change
    // a half-cleared list.
    gone.swap(flyingBalls);
    for (const Shoot_ball& s : gone) {
        if (s.ball) s.ball->crush(false, false);
    }
}

void GameScene::onKeyPressed(velk::KeyCode, velk::Event*) {}

// The order of the checks decides who gets the key: an open dialog comes first, then the intro
// card, and pausing is what remains.
void GameScene::onKeyReleased(velk::KeyCode key, velk::Event*) {
    if (key != velk::KeyCode::KEY_BACK) return;
    velk::Scene* running = velk::Director::getInstance()->getRunningScene();
    if (running == nullptr) return;
    if (running->getChildByName("GashaponDialog") != nullptr) return;
    for (const char* name : {"UnlockDialog", "PropDialog"}) {
        if (velk::Node* node = running->getChildByName(name)) {
            // The key is used up even if the node is no BaseDialog, so it never goes on to pause
            // the game.
            if (auto* dialog = dynamic_cast<BaseDialog*>(node)) dialog->closeDialog();
            return;
        }
    }
    for (const char* name : {"WinDialog", "FailDialog", "LevelUpDialog", "StartDialog"}) {
        if (running->getChildByName(name) != nullptr) {
            velk::Director::getInstance()->popToRootScene();
            return;
        }
    }
    // The intro card flies as "aimImg" until aimLanded renames it, so the game cannot be paused
    // before the lines have started.
    if (getChildByName("AimDialog") != nullptr || getChildByName("aimImg") != nullptr) return;
    if (state == STATE_OVER) return;
    if (AudioUtil* audio = AudioUtil::getInstance()) {
        audio->pauseAllSoundEffect();
        audio->pauseBackgroundMusic();
    }
    _pause();
}
