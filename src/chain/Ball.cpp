/*
 * Builds a ball as a node with up to three child sprites, for colour, skill and effect. Each
 * setter stores the plain value first and updates the sprite afterwards, so the value holds even
 * when its picture cannot be made. A ball starts in create(), which runs init() and hands out an
 * autoreleased node, and it ends in crush(), after which it detaches itself from its parent.
 */
#include "chain/Ball.h"

#include "chain/ChainReports.h"
#include "chain/GameLine.h"
#include "chain/ScorePopup.h"
#include "config/swCsvMgr.h"
#include "level/CurveInfo.h"

#include "engine/assets/ParticleSystem.h"
#include "engine/core/FadeOut.h"
#include "engine/core/RemoveSelf.h"
#include "engine/core/ScaleTo.h"
#include "engine/core/Sequence.h"
#include "engine/core/Spawn.h"
#include "engine/services/Log.h"

#include <new>

namespace {

// FadeOut changes the opacity of the ball's own node; the sprites below follow only when cascading
// is enabled at each level.
void cascadeOpacity(velk::Node* node) {
    node->setCascadeOpacityEnabled(true);
    for (velk::Node* child : node->getChildren()) cascadeOpacity(child);
}

}  // namespace

Ball* Ball::create(Ball_Type t) {
    Ball* ball = new (std::nothrow) Ball();
    if (ball == nullptr) return nullptr;
    if (!ball->init(t)) {
        ball->release();
        return nullptr;
    }
    ball->autorelease();
    return ball;
}

// Ties the enum values to the frame names: BALL_RED (4) gives ball4.png, so renumbering Ball_Type
// would show wrong colours.
std::string Ball::frameName(int t) { return "ball" + std::to_string(t) + ".png"; }

bool Ball::init(Ball_Type t) {
    if (!velk::Node::init()) return false;
    type = t;
    picture = velk::Sprite::createWithSpriteFrameName(frameName(t));
    if (picture != nullptr) {
        addChild(picture);
        picture->setScale(0.8f);
    }
    return true;
}

void Ball::changeType(Ball_Type t) {
    if (t == type) return;
    type = t;
    if (picture != nullptr) picture->setSpriteFrame(frameName(t));
}

void Ball::setStep(int s, bool move) {
    step = s;
    if (!move) return;
    // With no parent, or one that is not a GameLine, the cast gives null and only the stored step
    // changes.
    GameLine* line = dynamic_cast<GameLine*>(getParent());
    if (line != nullptr && line->getCurve() != nullptr) setPosition(line->getCurve()->getPos(s));
}

void Ball::setSkill(GameSkill k) {
    GameSkill previous = skill;
    skill = k;
    if (k != SKILL_NONE) {
        if (skillPicture != nullptr) skillPicture->removeFromParent();
        skillPicture = nullptr;
        std::string frame = swCsvMgr::CreateInstance()->GetCsvskill()->Getball_img(k);
        if (frame.empty()) {
            velk::logError("csv/skill.csv: skill %d has no ball_img; the ball shows no skill picture", k);
            return;
        }
        skillPicture = velk::Sprite::createWithSpriteFrameName(frame);
        if (skillPicture == nullptr) return;
        if (k == SKILL_BURST) skillPicture->setPositionY(10.0f);
        if (k == SKILL_CONVERT) skillPicture->setPositionY(8.0f);
        if (k == SKILL_LASER) skillPicture->setScale(0.85f);
        addChild(skillPicture);
        return;
    }
    // The picture grows to scale 5 in 0.1 s while it fades; the spawn lasts as long as its longer
    // action, 0.2 s.
    if (previous == SKILL_CONVERT && skillPicture != nullptr) {
        skillPicture->runAction(velk::Sequence::create(
            velk::Spawn::create(velk::ScaleTo::create(0.1f, 5.0f), velk::FadeOut::create(0.2f)),
            velk::RemoveSelf::create()));
        // Dropped at once because RemoveSelf detaches the sprite later; a setSkill() in between
        // must not remove it again.
        skillPicture = nullptr;
    }
}

void Ball::setEffectType(Ball_Effect e) {
    effect = e;
    // The wildcard shows through its colour frame, ball8.png, so it needs no effect sprite.
    if (e == EFFECT_WILD) {
        changeType(BALL_WILD);
        return;
    }
    addEffectSp();
}

void Ball::addEffectSp() {
    if (effectPicture != nullptr) effectPicture->removeFromParent();
    effectPicture = nullptr;
    if (effect == EFFECT_ICE) {
        effectPicture = velk::Sprite::create("special/repeat.png");
        if (effectPicture != nullptr) effectPicture->setPosition(1.7f, 2.0f);
    } else if (effect == EFFECT_GIFT) {
        effectPicture = velk::Sprite::create("special/bubblepackage.png");
        if (effectPicture != nullptr) effectPicture->setPosition(0.0f, 0.0f);
    }
    // EFFECT_NONE ends here with the old picture already removed.
    if (effectPicture == nullptr) return;
    addChild(effectPicture, 2);
    effectPicture->setScale(0.8f);
    effectPicture->setTag(2);
    // Lifts the whole ball among its siblings, so neighbours at a lower order do not cover the
    // picture.
    setLocalZOrder(999);
}

void Ball::crush(bool withScore, bool withFire) {
    velk::Node* parent = getParent();
    // The fire hangs on the parent, not on the ball, so it can burn on after the ball has gone.
    if (withFire && parent != nullptr) {
        if (velk::ParticleSystem* fire = velk::ParticleSystem::create("particles/fire.plist")) {
            fire->setAutoRemoveOnFinish(true);
            fire->setPosition(getPosition());
            parent->addChild(fire, 100);
        }
    }
    if (withScore) {
        ScorePopup::show(10, getPosition(), parent, 0.8f, 0.9f, 0.8f);
        if (ChainReports* scene = ChainReports::running()) scene->addScore(10);
    }
    cascadeOpacity(this);
    runAction(velk::Sequence::create(velk::FadeOut::create(0.2f), velk::RemoveSelf::create()));
}

velk::Color4F Ball::getColorByType(int t) {
    // Scales 0..255 channels to 0..1, for example 237 to about 0.93.
    auto rgb = [](int r, int g, int b) { return velk::Color4F(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); };
    switch (t) {
    case BALL_CYAN: return rgb(27, 235, 234);
    case BALL_BLUE: return rgb(57, 104, 231);
    case BALL_PURPLE: return rgb(192, 44, 252);
    case BALL_RED: return rgb(237, 55, 51);
    case BALL_GREEN: return rgb(62, 226, 65);
    case BALL_ORANGE: return rgb(245, 127, 30);
    case BALL_YELLOW: return rgb(234, 228, 21);
    default: return velk::Color4F(1.0f, 1.0f, 1.0f, 1.0f);
    }
}
