/*
 * Takes its size once, in init, so the director's visible size must be set before create().
 */
#include "engine/core/Layer.h"

#include "engine/core/Director.h"

namespace velk {

Layer* Layer::create() { return createWithInit<Layer>(); }

bool Layer::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

}  // namespace velk
