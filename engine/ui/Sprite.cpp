/*
 * Builds sprites and draws their current frame as one textured quad. The factories that take a
 * picture start from the plain create() and then run an initWith method, and both those and the
 * setters end in setSpriteFrame(SpriteFrame*), which stores the frame and resizes the node
 * together. draw() reads only that state, so a sprite without a frame is valid and draws nothing.
 */
#include "engine/ui/Sprite.h"

#include "engine/core/Renderer.h"
#include "engine/ui/SpriteFrameCache.h"

#include <new>

namespace velk {

namespace {

template <class Init>
Sprite* makeSprite(Init&& init) {
    Sprite* sprite = Sprite::create();
    if (sprite == nullptr || !init(sprite)) return nullptr;  // the pool drops the failed sprite
    return sprite;
}

}  // namespace

Sprite* Sprite::create() {
    auto* sprite = new (std::nothrow) Sprite();
    if (sprite == nullptr) return nullptr;
    if (!sprite->init()) {
        // The sprite is not in the autorelease pool yet, so its reference has to be given up here.
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::create(const std::string& file) {
    return makeSprite([&](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    // A null texture gives a null frame, which initWithSpriteFrame refuses, so the factory answers
    // null.
    return makeSprite(
        [&](Sprite* s) { return s->initWithSpriteFrame(SpriteFrame::createWithTexture(texture)); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return makeSprite([&](Sprite* s) { return s->initWithSpriteFrame(SpriteFrame::create(texture, rect)); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeSprite([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return makeSprite([&](Sprite* s) {
        return s->initWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameOrPlaceholder(name));
    });
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    return initWithSpriteFrame(SpriteFrameCache::getInstance().getFrameForFile(file));
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    // Null is a failure here, whereas setSpriteFrame accepts it as a way to clear the picture.
    if (frame == nullptr) return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    _frame = frame;
    setContentSize(frame != nullptr ? frame->getOriginalSize() : Size::ZERO);
}

void Sprite::setSpriteFrame(const std::string& name) {
    setSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameOrPlaceholder(name));
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == nullptr) {
        setSpriteFrame(static_cast<SpriteFrame*>(nullptr));
        return;
    }
    setSpriteFrame(SpriteFrame::createWithTexture(texture));
}

bool Sprite::setTexture(const std::string& file) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getFrameForFile(file);
    // A failed load leaves the present picture and size untouched.
    if (frame == nullptr) return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTextureRect(const Rect& rect) {
    Texture2D* texture = getTexture();
    if (texture == nullptr) return;
    // Makes a new frame instead of editing the present one, which the cache or other sprites may
    // share. The rectangle counts from the corner of the whole texture, even if the sprite was
    // showing an atlas cell.
    setSpriteFrame(SpriteFrame::create(texture, rect));
}

void Sprite::draw(Renderer& renderer, const DrawState& state) const {
    if (!_frame || state.opacity == 0) return;
    const Size& size = getContentSize();
    // The quad fills the content size, not the frame's own, so resizing the node stretches the
    // picture until the next frame is set.
    renderer.drawTexturedQuad(*_frame->getTexture(), _frame->getRect(), Rect(Vec2::ZERO, size),
                              state.transform, Color4B(state.color, state.opacity), _flippedX, _flippedY,
                              _blend);
}

}  // namespace velk
