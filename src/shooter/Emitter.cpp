/*
 * Draws the shooter and keeps its balls: b1 is the one to shoot, b2 and, with three balls, b3 wait
 * behind it. getBall hands out b1, moves the others up and asks the running EmitterFeed for a new
 * last ball, while swapBall only passes the types round. Each of the two starts a short lock that
 * makes swapBall refuse. The aim line and its reticle hang on the root, so they turn with it, and
 * updataSubLine shortens them to the target the feed reports.
 */
#include "shooter/Emitter.h"

#include "platform/AudioUtil.h"
#include "shooter/EmitterFeed.h"

#include "engine/assets/LayoutReader.h"
#include "engine/core/CallFunc.h"
#include "engine/core/DelayTime.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"
#include "engine/services/Log.h"
#include "engine/ui/Sprite.h"

#include <cmath>

namespace {

constexpr float kNextBallScale = 0.45f;
constexpr float kLockSeconds = 0.2f;
constexpr float kAimRadius = 30.0f;
// 720 samples at half a degree each go once round the full circle of 360 degrees.
constexpr int kAimSamples = 720;
constexpr double kHalfDegree = 0.008726646259971648;
// Below this horizontal extent (over the whole 1280-pixel reach) the aim counts as vertical:
// y = m·x + c then has no usable m, and the samples are tested on x instead.
constexpr float kVerticalAimDx = 1.0f;

}  // namespace

Emitter* Emitter::create(bool threeBalls) { return velk::createWithInit<Emitter>(threeBalls); }

Emitter::~Emitter() = default;

bool Emitter::init(bool threeBallsValue) {
    if (!Layer::init()) return false;
    threeBalls = threeBallsValue;
    shotLock = false;
    swapLock = false;

    root = velk::LayoutReader::load("UI/Emitter.csb");
    if (root) {
        back = root->getChildByName<velk::Widget>("back");
        if (back) {
            back->setTouchEnabled(true);
            back->addTouchEventListener([this](velk::Ref* sender, velk::Widget::TouchEventType type) {
                clickLayerTouch(sender, type);
            });
        } else {
            velk::logError("UI/Emitter.csb: no widget \"back\"; the shooter cannot swap");
        }
    } else {
        velk::logError("UI/Emitter.csb: layout not loaded; the shooter has no picture");
    }

    // These cyan balls only fill the slots at first; resetEmitter replaces them with balls from
    // the feed.
    b1 = Ball::create(BALL_CYAN);
    placeInSlot(b1, "b1", 1.0f);
    b2 = Ball::create(BALL_CYAN);
    placeInSlot(b2, "b2", kNextBallScale);
    if (threeBalls) {
        b3 = Ball::create(BALL_CYAN);
        placeInSlot(b3, "b3", kNextBallScale);
    }

    if (root) addChild(root);
    return true;
}

// Never returns null: without the layout or the named slot, the balls hang on the emitter itself
// and the shooter still works.
velk::Node* Emitter::getSlot(const char* name) const {
    velk::Node* slot = back ? back->getChildByName(name) : nullptr;
    return slot ? slot : const_cast<Emitter*>(this);
}

void Emitter::placeInSlot(Ball* ball, const char* slotName, float scale) {
    if (!ball) return;
    getSlot(slotName)->addChild(ball);
    ball->setPosition(velk::Vec2::ZERO);
    ball->setScale(scale);
}

// The scale is left as it is. In getBall, b2 is enlarged to 1.0 after its move, while b3 keeps
// 0.45 because it only moves to another waiting slot.
void Emitter::moveToSlot(Ball* ball, const char* slotName) {
    velk::RefPtr<Ball> keep(ball);  // detaching may drop the last reference
    ball->removeFromParentAndCleanup(false);
    getSlot(slotName)->addChild(ball);
    ball->setPosition(velk::Vec2::ZERO);
}

// Takes a pointer to the flag so that shot and swap share one timer routine. Each call runs its
// own sequence, so both locks can be on at the same time.
void Emitter::lockFor(bool Emitter::*flag) {
    this->*flag = true;
    runAction(velk::Sequence::create(velk::DelayTime::create(kLockSeconds),
                                     velk::CallFunc::create([this, flag] { this->*flag = false; }), nullptr));
}

EmitterFeed* Emitter::findFeed() { return EmitterFeed::running(); }

Ball* Emitter::getBall(bool) {
    // Both locks only refuse before the level has started; afterwards a shot right after a
    // swap still gets its ball.
    if (swapLock && shotLock && !ready) return nullptr;

    // The handle is taken before b1 is cleared, which frees the place for b2. With three balls A,
    // B and C, A is returned, B becomes b1, C becomes b2 and a new ball fills b3.
    velk::RefPtr<Ball> ball = b1;
    b1 = nullptr;
    if (b2) {
        moveToSlot(b2, "b1");
        b2->setScale(1.0f);
        b1 = b2;
        b2 = nullptr;
    }
    EmitterFeed* scene = findFeed();
    if (threeBalls) {
        if (b3) {
            moveToSlot(b3, "b2");
            b2 = b3;
            b3 = nullptr;
        }
        // When the feed is missing or gives no more balls, the last place stays empty and the row
        // runs out; the result is null once b1 is empty too.
        if (scene && scene->canEmitterCreateBall()) {
            b3 = scene->getRandomEmitterBall();
            placeInSlot(b3, "b3", kNextBallScale);
        }
    } else if (scene && scene->canEmitterCreateBall()) {
        b2 = scene->getRandomEmitterBall();
        placeInSlot(b2, "b2", kNextBallScale);
    }

    lockFor(&Emitter::shotLock);
    // The ball is still a child of its slot (the scene re-parents it), so it outlives the handle.
    return ball.get();
}

// Types move, not nodes, so parents, positions and scales stay as they are. Types A, B, C become
// B, C, A, and three swaps restore the order; with two balls, or while b3 is empty, b1 and b2
// trade types. The lock starts even if there was nothing to swap.
void Emitter::swapBall() {
    if (swapLock || shotLock) return;
    if (b1 && b2) {
        Ball_Type t1 = b1->getType();
        if (threeBalls && b3) {
            b1->changeType(b2->getType());
            b2->changeType(b3->getType());
            b3->changeType(t1);
        } else {
            b1->changeType(b2->getType());
            b2->changeType(t1);
        }
    }
    lockFor(&Emitter::swapLock);
}

void Emitter::changeB1(Ball_Type type) {
    if (b1) b1->changeType(type);
}

void Emitter::changeB2(Ball_Type type) {
    if (b2) b2->changeType(type);
}

void Emitter::changeB3(Ball_Type type) {
    if (b3) b3->changeType(type);
}

void Emitter::setShootBallEff(GameSkill skill) {
    if (b1) b1->setSkill(skill);
}

void Emitter::rotationEmitter(float degrees) {
    if (root) root->setRotation(degrees);
}

float Emitter::getEmitterRotation() const { return root ? root->getRotation() : 0.0f; }

velk::Vec2 Emitter::getEmitterWorldPos() const {
    return root ? root->convertToWorldSpace(velk::Vec2::ZERO) : velk::Vec2::ZERO;
}

// Gives the middle of the line's far end in root coordinates. The sprite's current scale counts,
// and callers must have both aimLine and root.
velk::Vec2 Emitter::lineEndInRoot() const {
    const velk::Size& size = aimLine->getContentSize();
    velk::Vec2 world = aimLine->convertToWorldSpace(velk::Vec2(size.width, size.height / 2.0f));
    return root->convertToNodeSpace(world);
}

void Emitter::addSubline() {
    if (aimLine || !root) return;
    aimLine = velk::Sprite::createWithSpriteFrameName("crosshair.png");
    if (!aimLine) {
        velk::logError("Emitter: sprite frame \"crosshair.png\" missing; no aim line");
        return;
    }
    // Anchored at its left end, the line starts at the root's origin and any stretching moves only
    // the far end.
    aimLine->setAnchorPoint(velk::Vec2(0.0f, 0.5f));
    aimLine->setRotation(-90.0f);  // along the root's upward axis
    root->addChild(aimLine);
    if (!reticle) {
        reticle = velk::Sprite::createWithSpriteFrameName("shizixing.png");
        if (!reticle) {
            velk::logError("Emitter: sprite frame \"shizixing.png\" missing; no reticle");
            return;
        }
        root->addChild(reticle);
        // Needs the line to be a child of the root already, otherwise the way through world space
        // would miss the root's transform.
        reticle->setPosition(lineEndInRoot());
    }
}

void Emitter::setSublineLenght(float length, const velk::Vec2& end) {
    if (!aimLine) return;
    float width = aimLine->getContentSize().width;
    // The scale is relative to the picture's own width: a length of 300 for a picture 200 wide
    // gives 1.5. A width of zero would divide by zero.
    if (width > 0.0f) aimLine->setScaleX(length / width);
    if (reticle && root) reticle->setPosition(root->convertToNodeSpace(end));
}

void Emitter::resetSubLineLenght() {
    if (!aimLine) return;
    // The scale goes back first, because lineEndInRoot reads the end from the scaled sprite.
    aimLine->setScaleX(1.0f);
    if (reticle && root) reticle->setPosition(lineEndInRoot());
}

void Emitter::removeSubline() {
    if (!aimLine) return;
    aimLine->removeFromParent();
    aimLine = nullptr;
    if (reticle) {
        reticle->removeFromParent();
        reticle = nullptr;
    }
}

// Finds where the aim line enters a circle of radius 30 around the point the feed reports, and
// ends the line there. A zero point stands for no target, and then the line gets its full length.
void Emitter::updataSubLine() {
    if (!aimLine) return;
    velk::Vec2 p = getEmitterWorldPos();
    velk::Vec2 q = p + direction * kAimReach;
    EmitterFeed* scene = findFeed();
    velk::Vec2 h = scene ? scene->getNearPos(p, q) : velk::Vec2::ZERO;
    if (h == velk::Vec2::ZERO) {
        resetSubLineLenght();
        return;
    }

    // The aim line as y = m·x + c; a vertical aim has no such form and is tested on x instead.
    bool vertical = std::fabs(q.x - p.x) < kVerticalAimDx;
    // For p = (100, 50) and direction (0.6, 0.8), q is (868, 1074), so m is 1024 / 768, about
    // 1.33, and c is about -83.3.
    float m = vertical ? 0.0f : (q.y - p.y) / (q.x - p.x);
    float c = vertical ? 0.0f : (q.y * p.x - q.x * p.y) / (p.x - q.x);
    // A vertical aim's box has no width; it gets the band's.
    float slack = vertical ? kAimTolerance : 0.0f;
    float minX = std::fmin(p.x, q.x) - slack;
    float maxX = std::fmax(p.x, q.x) + slack;
    float minY = std::fmin(p.y, q.y);
    float maxY = std::fmax(p.y, q.y);

    bool found = false;
    velk::Vec2 best;
    float bestDistance = 1000000.0f;
    for (int k = 0; k < kAimSamples; ++k) {
        double a = k * kHalfDegree;
        velk::Vec2 s(h.x + kAimRadius * static_cast<float>(std::cos(a)),
                     h.y + kAimRadius * static_cast<float>(std::sin(a)));
        float off = vertical ? std::fabs(s.x - p.x) : std::fabs(s.y - (m * s.x + c));
        if (off > kAimTolerance) continue;
        // The box from p to q drops samples that lie on the line's extension behind the shooter or
        // past its reach.
        if (s.x < minX || s.x > maxX || s.y < minY || s.y > maxY) continue;
        float d = s.distance(p);
        // The line usually crosses the circle twice; the sample nearest to the shooter marks the
        // near side, where the line should stop.
        if (d < bestDistance) {
            bestDistance = d;
            best = s;
            found = true;
        }
    }
    if (!found) {
        resetSubLineLenght();
        return;
    }
    setSublineLenght(bestDistance, best);
}

// Enlarges ball and base while aiming; endShoot puts both back to 1.0 and acts on whichever ball
// is b1 by then.
void Emitter::prepareShoot() {
    if (b1) b1->setScale(1.2f);
    if (back) back->setScale(1.1f);
}

void Emitter::endShoot() {
    if (b1) b1->setScale(1.0f);
    if (back) back->setScale(1.0f);
}

void Emitter::resetEmitter() {
    if (root) root->setRotation(0.0f);
    if (aimLine) {
        aimLine->removeFromParent();
        aimLine = nullptr;  // the reticle stays until the next removeSubline
    }
    for (velk::RefPtr<Ball>* slot : {&b1, &b2, &b3}) {
        if (*slot) (*slot)->removeFromParent();
        *slot = nullptr;
    }
    EmitterFeed* scene = findFeed();
    if (!scene) return;
    // The feed is asked before each ball, as drawing one may change the answer for the next. A
    // refused slot stays null, which the other methods allow for.
    if (scene->canEmitterCreateBall()) {
        b1 = scene->getRandomEmitterBall();
        placeInSlot(b1, "b1", 1.0f);
    }
    if (scene->canEmitterCreateBall()) {
        b2 = scene->getRandomEmitterBall();
        placeInSlot(b2, "b2", kNextBallScale);
    }
    if (threeBalls && scene->canEmitterCreateBall()) {
        b3 = scene->getRandomEmitterBall();
        placeInSlot(b3, "b3", kNextBallScale);
    }
}

// The sound plays on each finished tap, even when a lock makes swapBall refuse.
void Emitter::clickLayerTouch(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    if (AudioUtil* audio = AudioUtil::getInstance())
        audio->playSoundEffect("sound/switchball.mp3", false, 1.0f, 0.0f, 1.0f);
    swapBall();
}
