/*
 * Manages one teaching layer at a time through `_layer`, which open sets and both closing methods
 * clear. A caller opens the layer, asks placeOf where the control sits, makes the hand there and
 * passes it with the copy to show.
 */
#include "dialog/TeachOverlay.h"

#include "engine/assets/Armature.h"
#include "engine/assets/ArmatureAnimation.h"
#include "engine/core/CallFunc.h"
#include "engine/core/DelayTime.h"
#include "engine/core/RemoveSelf.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"

bool TeachOverlay::open(velk::Node* parent, const velk::Size& size, uint8_t dim, int tag) {
    // A second open is refused; replacing `_layer` would leave the first layer on its parent,
    // still taking touches, with nothing to close it.
    if (isOpen() || parent == nullptr) return false;
    velk::Layout* layer = velk::Layout::create();
    if (layer == nullptr) return false;
    layer->setContentSize(size);
    layer->setBackGroundColorType(velk::Layout::BackGroundColorType::SOLID);
    layer->setBackGroundColor(velk::Color3B(0, 0, 0));
    layer->setBackGroundColorOpacity(dim);
    layer->setTouchEnabled(true);
    layer->setTag(tag);
    layer->setName("teach");
    parent->addChild(layer, kZOrder);
    _layer = layer;
    return true;
}

// A position is given in the parent's space, so the parent converts it; the control must therefore
// have one. With no layer open the world position is returned.
velk::Vec2 TeachOverlay::placeOf(const velk::Widget* control) const {
    const velk::Vec2 world = control->getParent()->convertToWorldSpace(control->getPosition());
    return _layer ? _layer->convertToNodeSpace(world) : world;
}

velk::Armature* TeachOverlay::makeHand(const velk::Vec2& place, int loop) {
    velk::Armature* hand = velk::Armature::create("teach_animation");
    if (hand == nullptr) return nullptr;
    hand->setName("teach_animation");
    hand->setPosition(place);
    hand->getAnimation()->play("Animation1", -1, loop);
    return hand;
}

void TeachOverlay::show(velk::Widget* copy, velk::Armature* hand, float delay,
                        const std::function<void()>& then) {
    if (!isOpen()) return;
    // Until the delay ends neither node has a parent to own it, so the references captured below
    // keep both alive.
    velk::RefPtr<velk::Widget> heldCopy(copy);
    velk::RefPtr<velk::Armature> heldHand(hand);
    // A bare pointer is enough: the delayed action runs on this very layer.
    velk::Layout* layer = _layer.get();
    auto add = [layer, heldCopy, heldHand, then] {
        if (heldCopy) layer->addChild(heldCopy.get(), 1);
        if (heldHand) layer->addChild(heldHand.get(), 2);
        if (then) then();
    };
    if (delay <= 0.0f) add();
    else
        layer->runAction(velk::Sequence::create(velk::DelayTime::create(delay), velk::CallFunc::create(add)));
}

void TeachOverlay::close() {
    // Taken out of the member first, so isOpen is already false during the removal, while the
    // local reference keeps the layer valid.
    velk::RefPtr<velk::Layout> layer = std::move(_layer);
    _layer = nullptr;
    if (layer) layer->removeFromParent();
}

void TeachOverlay::closeLater() {
    velk::RefPtr<velk::Layout> layer = std::move(_layer);
    _layer = nullptr;
    if (!layer) return;
    // Isolated at once but removed through an action, so a handler running inside the layer can
    // return first. Since `_layer` is already empty, a new overlay may open in the same frame.
    layer->setVisible(false);
    layer->setTouchEnabled(false);
    layer->runAction(velk::RemoveSelf::create());
}
