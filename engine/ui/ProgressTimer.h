#pragma once

// A bar that shows part of a sprite's picture by percentage (0..100, clamped; not-a-number is 0).
//
// Midpoint convention: the midpoint is given in picture space, x from the left edge and y from the
// TOP edge (as picture rows are counted), each 0..1. Along an axis whose change rate is 1 the shown
// part grows from the midpoint's side: midpoint 0 grows from the left / top, 1 from the right /
// bottom, 0.5 from the middle outward. An axis with change rate 0 is always shown whole. So
// midpoint (0, 0) with rate (1, 0) fills from the left, and midpoint (0, 1) with rate (0, 1) fills
// upward from the bottom.
//
// Only the bar type is drawn; a radial timer draws as a bar.

#include "engine/core/Node.h"
#include "engine/ui/Sprite.h"

namespace velk {

class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    // Null when [sprite] is null.
    static ProgressTimer* create(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return _sprite.get(); }
    void setType(Type type) { _type = type; }
    Type getType() const { return _type; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return _midpoint; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return _changeRate; }
    void setPercentage(float percentage);
    float getPercentage() const { return _percentage; }

    // The shown part of the picture as fractions of its width and height, picture space (y down).
    Rect getShownFraction() const;

    void draw(Renderer& renderer, const DrawState& state) const override;

protected:
    ProgressTimer() = default;

private:
    RefPtr<Sprite> _sprite;
    Type _type = Type::RADIAL;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _changeRate{1.0f, 1.0f};
    float _percentage = 0.0f;
};

}  // namespace velk
