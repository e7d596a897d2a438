/*
 * Draws part of a sprite's picture, chosen by percentage, midpoint and change rate.
 * getShownFraction turns these into a rectangle in picture space, and draw maps it onto the
 * frame's pixels as the source and, flipped vertically, onto the node's box as the target. The
 * sprite serves as the supplier of frame, colour and opacity. The setters clamp their input, which
 * keeps the rectangle within 0..1.
 */
#include "engine/ui/ProgressTimer.h"

#include "engine/core/Renderer.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace velk {

namespace {

// Infinities give 0 as well, even the positive one.
float clamp01(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    if (sprite == nullptr) return nullptr;
    auto* timer = new (std::nothrow) ProgressTimer();
    if (timer == nullptr) return nullptr;
    if (!timer->init()) {
        // Until autorelease is called at the end, a failed init has to give up the new object by
        // hand.
        timer->release();
        return nullptr;
    }
    timer->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    timer->setSprite(sprite);
    timer->autorelease();
    return timer;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    _sprite = sprite;
    // The size is taken once, here; a later change of the sprite's size does not reach the timer.
    // A null sprite leaves an empty box.
    setContentSize(sprite != nullptr ? sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    _midpoint = Vec2(clamp01(midpoint.x), clamp01(midpoint.y));
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    _changeRate = Vec2(clamp01(rate.x), clamp01(rate.y));
}

void ProgressTimer::setPercentage(float percentage) {
    _percentage = std::isfinite(percentage) ? std::clamp(percentage, 0.0f, 100.0f) : 0.0f;
}

// At 25 percent with rate (1, 0), the width is 0.25 and the height 1; x is 0 for midpoint x 0,
// 0.375 for 0.5 and 0.75 for 1. A rate of 0.5 would show a width of 0.625, since half the axis
// stays visible.
Rect ProgressTimer::getShownFraction() const {
    float p = _percentage / 100.0f;
    float width = 1.0f - _changeRate.x + _changeRate.x * p;
    float height = 1.0f - _changeRate.y + _changeRate.y * p;
    return Rect(_midpoint.x * (1.0f - width), _midpoint.y * (1.0f - height), width, height);
}

void ProgressTimer::draw(Renderer& renderer, const DrawState& state) const {
    if (!_sprite || state.opacity == 0) return;
    SpriteFrame* frame = _sprite->getSpriteFrame();
    if (frame == nullptr) return;
    Rect shown = getShownFraction();
    // Zero percent hides the bar only when an axis has change rate 1; with smaller rates some of
    // the picture remains.
    if (shown.size.width <= 0 || shown.size.height <= 0) return;
    const Rect& pixels = frame->getRect();
    const Size& box = getContentSize();
    // With midpoint (0, 1) and rate (0, 1) at 25 percent, the shown y runs from 0.75 to 1: the
    // source is the last quarter of the rows, and the target starts at local y 0.
    Rect source(pixels.getMinX() + shown.getMinX() * pixels.size.width,
                pixels.getMinY() + shown.getMinY() * pixels.size.height, shown.size.width * pixels.size.width,
                shown.size.height * pixels.size.height);
    // Picture rows run downward, local y upward.
    Rect dest(shown.getMinX() * box.width, (1.0f - shown.getMaxY()) * box.height,
              shown.size.width * box.width, shown.size.height * box.height);
    const Color3B& own = _sprite->getColor();
    // The sprite's own colour and opacity are multiplied into the state passed in, rounding down:
    // 200 with 128 gives 100.
    Color4B tint(static_cast<uint8_t>(state.color.r * own.r / 255),
                 static_cast<uint8_t>(state.color.g * own.g / 255),
                 static_cast<uint8_t>(state.color.b * own.b / 255),
                 static_cast<uint8_t>(state.opacity * _sprite->getOpacity() / 255));
    renderer.drawTexturedQuad(*frame->getTexture(), source, dest, state.transform, tint);
}

}  // namespace velk
