/*
 * Builds score popups and hands them out again once they are at rest. make creates the two nodes
 * with an action for each, and take searches the kept popups before it adds a new one. The
 * RemoveSelf that ends each action is what lets a popup count as resting, and so be reused.
 */
#include "chain/ScorePopups.h"

#include "engine/core/DelayTime.h"
#include "engine/core/FadeIn.h"
#include "engine/core/FadeOut.h"
#include "engine/core/MoveBy.h"
#include "engine/core/RemoveSelf.h"
#include "engine/core/Sequence.h"
#include "engine/core/Spawn.h"

namespace {

// Fades in over 0.2 s, then rises while fading out, and leaves its parent.
velk::Action* rise(float riseTime, float fadeTime) {
    return velk::Sequence::create(
        velk::FadeIn::create(0.2f),
        velk::Spawn::create(velk::MoveBy::create(riseTime, velk::Vec2(0.0f, ScorePopups::kRise)),
                            velk::FadeOut::create(fadeTime)),
        velk::DelayTime::create(0.0f), velk::RemoveSelf::create());
}

// Off stage, its rise stopped.
bool resting(const velk::Node* node) {
    return node == nullptr || (node->getParent() == nullptr && node->getNumberOfRunningActions() == 0);
}

}  // namespace

ScorePopups::Popup ScorePopups::make(float riseTime, float fadeTime) {
    Popup popup;
    popup.riseTime = riseTime;
    popup.fadeTime = fadeTime;
    popup.label = velk::LabelAtlas::create("", "scorenum.png", 22, 32, '0');
    // Without the number there is nothing to show, so the plus and both actions stay null.
    if (!popup.label) return popup;
    popup.labelRise = rise(riseTime, fadeTime);
    popup.plus = velk::Sprite::createWithSpriteFrameName("add.png");
    if (popup.plus) popup.plusRise = rise(riseTime, fadeTime);
    return popup;
}

// The reference points into the vector, so it holds only until a later take adds a popup. Times
// are compared exactly, because they are built into the actions: any other pair of times needs its
// own popup.
ScorePopups::Popup& ScorePopups::take(float riseTime, float fadeTime) {
    for (Popup& popup : _popups) {
        if (popup.label && popup.riseTime == riseTime && popup.fadeTime == fadeTime &&
            resting(popup.label.get()) && resting(popup.plus.get()))
            return popup;
    }
    _popups.push_back(make(riseTime, fadeTime));
    return _popups.back();
}
