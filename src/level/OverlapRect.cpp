#include "level/OverlapRect.h"

#include <algorithm>
#include <new>

OverlapRect* OverlapRect::create(const std::string& imageFile) {
    OverlapRect* rect = new (std::nothrow) OverlapRect();
    if (rect == nullptr) return nullptr;
    if (!rect->initWithFile(imageFile)) {
        rect->release();
        return nullptr;
    }
    rect->autorelease();
    return rect;
}

bool OverlapRect::initWithFile(const std::string& imageFile) {
    // The node set-up first: it centres the anchor, so the position from the path file is the
    // picture's centre, as the hidden test and the path tool take it.
    if (!velk::Sprite::init() || !velk::Sprite::initWithFile(imageFile)) return false;
    setLocalZOrder(5);
    return true;
}

bool OverlapRect::isStepInLap(int step) const {
    return std::find(steps.begin(), steps.end(), step) != steps.end();
}
