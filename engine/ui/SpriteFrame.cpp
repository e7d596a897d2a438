/*
 * Makes autoreleased frames that hold a reference to their texture, so a caller must retain a
 * frame to keep it; a null texture yields a null frame.
 */
#include "engine/ui/SpriteFrame.h"

#include <new>

namespace velk {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
    if (texture == nullptr) return nullptr;
    auto* frame = new (std::nothrow) SpriteFrame();
    if (frame == nullptr) return nullptr;
    frame->_texture = texture;
    frame->_rect = rect;
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture) {
    if (texture == nullptr) return nullptr;
    return create(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

}  // namespace velk
