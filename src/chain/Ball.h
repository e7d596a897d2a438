#pragma once

// One coloured ball: a member of a chain, a ball waiting in a shooter or a ball in flight. It
// carries its colour, its step on the path of the line holding it, an optional effect given by
// the chain and an optional skill given by a shooter, shows them as pictures, and knows how to
// disappear (fade, fire, score popup).

#include "chain/BallTypes.h"

#include "engine/core/Node.h"
#include "engine/ui/Sprite.h"

class OverlapRect;

class Ball : public velk::Node {
public:
    static Ball* create(Ball_Type t);
    virtual bool init(Ball_Type t);

    // Colour. Changing to the current type changes nothing, not even the picture.
    void changeType(Ball_Type t);
    Ball_Type getType() const { return type; }

    // Place on the path; with move the position becomes the curve point of the parent line.
    void setStep(int s, bool move);
    int getStep() const { return step; }

    void setSkill(GameSkill k);
    GameSkill getSkill() const { return skill; }
    void setEffectType(Ball_Effect e);
    Ball_Effect getEffectType() const { return effect; }
    void addEffectSp();
    void setOverLay(OverlapRect* o) { overlay = o; }
    OverlapRect* getOverLay() const { return overlay; }

    // Fades out over 0.2 s and leaves its parent; with withFire a fire burst on the parent,
    // with withScore a "+10" popup and 10 points for the game scene.
    void crush(bool withScore, bool withFire);

    static velk::Color4F getColorByType(int t);

    // Pictures (null when absent).
    velk::Sprite* getPicture() const { return picture; }
    velk::Sprite* getSkillPicture() const { return skillPicture; }
    velk::Sprite* getEffectPicture() const { return effectPicture; }

protected:
    Ball() = default;

private:
    static std::string frameName(int t);

    // Children of the ball; the scene graph owns them.
    velk::Sprite* picture = nullptr;
    velk::Sprite* skillPicture = nullptr;
    velk::Sprite* effectPicture = nullptr;
    // The overlap covering the ball; a child of the same line, which outlives the ball there.
    OverlapRect* overlay = nullptr;

    Ball_Type type = BALL_NONE;
    int step = 0;
    GameSkill skill = SKILL_NONE;
    Ball_Effect effect = EFFECT_NONE;
};
