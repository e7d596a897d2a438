#pragma once

// Builders shared by the widget tests: solid pictures registered as frames, and widgets of a
// given size placed in the running scene.

#include "engine/ui/SpriteFrameCache.h"
#include "engine/ui/Texture2D.h"
#include "engine/ui/TextureCache.h"
#include "engine/ui/Widget.h"

#include <string>

namespace velk::testing {

// A frame name (and image file name) that resolves to a plain picture of the given size.
inline std::string solidFrame(const std::string& name, int width, int height) {
    Texture2D* texture = Texture2D::createFilled(width, height, Color4B(200, 100, 50, 255));
    SpriteFrameCache::getInstance().addSpriteFrame(SpriteFrame::createWithTexture(texture), name);
    TextureCache::getInstance().addTexture(name, texture);
    return name;
}

// A touch-enabled plain widget of the given box, anchored at its lower-left corner.
inline Widget* touchBox(float x, float y, float w, float h, const std::string& name = "") {
    Widget* widget = Widget::create();
    widget->setName(name);
    widget->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    widget->setContentSize(Size(w, h));
    widget->setPosition(x, y);
    widget->setTouchEnabled(true);
    return widget;
}

}  // namespace velk::testing
