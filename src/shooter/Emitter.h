#pragma once

// The shooter the player aims: a rotating layout holding the current ball, the next ball and,
// in three-ball mode, a third one. Tapping it swaps the balls; while a touch aims, an aim line
// runs from it to the first chain ball the shot would meet. The game scene drives it (touches,
// shots, refills); the shooter only holds and shows balls.

#include "chain/Ball.h"

#include "engine/core/Layer.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/ui/Widget.h"

namespace velk {
class Sprite;
}

class EmitterFeed;

class Emitter : public velk::Layer {
public:
    static Emitter* create(bool threeBalls);
    bool init(bool threeBalls);
    ~Emitter() override;

    // Balls. getBall hands over the current ball and moves the queue up; its argument is not
    // used. The swap exchanges colours only, so a skill set on the current ball stays on it.
    Ball* getBall(bool ignored);
    void swapBall();
    void changeB1(Ball_Type type);
    void changeB2(Ball_Type type);
    void changeB3(Ball_Type type);
    void setShootBallEff(GameSkill skill);
    Ball* getB1() const { return b1.get(); }
    Ball* getB2() const { return b2.get(); }
    Ball* getB3() const { return b3.get(); }
    bool isThreeBalls() const { return threeBalls; }

    // Aim.
    void rotationEmitter(float degrees);
    float getEmitterRotation() const;
    velk::Vec2 getEmitterWorldPos() const;
    void setEmitterDirection(const velk::Vec2& d) { direction = d; }
    const velk::Vec2& getEmitterDirection() const { return direction; }

    // Aim line and reticle, children of the rotating root.
    void addSubline();
    void updataSubLine();
    void setSublineLenght(float length, const velk::Vec2& end);
    void resetSubLineLenght();
    void removeSubline();
    velk::Sprite* getAimLine() const { return aimLine.get(); }
    velk::Sprite* getReticle() const { return reticle.get(); }

    // Look while a touch aims.
    void prepareShoot();
    void endShoot();

    // Endless stage-up: empty the slots and refill them from the game scene.
    void resetEmitter();

    // Touch listener of "back": a tap that ends on it swaps the balls.
    void clickLayerTouch(velk::Ref* sender, velk::Widget::TouchEventType type);

    void setReady(bool value) { ready = value; }
    bool isReady() const { return ready; }
    bool isShotLocked() const { return shotLock; }
    bool isSwapLocked() const { return swapLock; }

    velk::Node* getRoot() const { return root.get(); }
    velk::Widget* getBack() const { return back.get(); }

    // Half-width of the band around the aim line in which circle samples count, in pixels.
    static constexpr float kAimTolerance = 5.0f;
    // Length of the aim segment in screen pixels.
    static constexpr float kAimReach = 1280.0f;

private:
    // The slot named "b1", "b2" or "b3" under "back"; the shooter itself when the layout lacks
    // it, so a ball always has an owner.
    velk::Node* getSlot(const char* name) const;
    void placeInSlot(Ball* ball, const char* slotName, float scale);
    void moveToSlot(Ball* ball, const char* slotName);
    void lockFor(bool Emitter::*flag);
    velk::Vec2 lineEndInRoot() const;
    static EmitterFeed* findFeed();

    // The balls are children of their slots; the counted handles only keep a ball that was
    // taken out of its slot by someone else from dangling here.
    velk::RefPtr<Ball> b1;
    velk::RefPtr<Ball> b2;
    velk::RefPtr<Ball> b3;
    bool threeBalls = false;
    velk::RefPtr<velk::Node> root;
    velk::RefPtr<velk::Widget> back;
    velk::RefPtr<velk::Sprite> aimLine;
    velk::RefPtr<velk::Sprite> reticle;
    bool ready = false;
    bool shotLock = false;
    bool swapLock = false;
    velk::Vec2 direction{0.0f, 1.0f};
};
