/*
 * Puts a timed panel over the running scene and reports at most once how it ended. The timer, a
 * tap and skip() go through end(), while a scene leaving the stage comes in through onExit().
 * Whichever is first sets _done and takes the finish function, and later ones do nothing.
 */
#include "platform/HostOverlay.h"

#include "engine/core/CallFunc.h"
#include "engine/core/DelayTime.h"
#include "engine/core/Director.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Text.h"

#include <utility>

namespace {

void finishLater(HostOverlay::Finish finish, bool toTheEnd) {
    // An empty finish is dropped here, because calling an empty std::function throws.
    if (!finish) return;
    velk::Director::getInstance()->getScheduler().performInEngineThread(
        [finish = std::move(finish), toTheEnd] { finish(toTheEnd); });
}

}  // namespace

HostOverlay* HostOverlay::show(const std::string& caption, float seconds, bool skippable, Finish finish) {
    velk::Scene* scene = velk::Director::getInstance()->getRunningScene();
    if (scene == nullptr) {
        // With no scene to cover, the wait counts as completed: the caller gets true, so whatever
        // waits for the overlay goes on.
        finishLater(std::move(finish), true);
        return nullptr;
    }
    HostOverlay* overlay = create(caption, seconds, skippable, std::move(finish));
    if (overlay != nullptr) scene->addChild(overlay, kZOrder, kName);
    return overlay;
}

HostOverlay* HostOverlay::create(const std::string& caption, float seconds, bool skippable, Finish finish) {
    return velk::createWithInit<HostOverlay>(caption, seconds, skippable, std::move(finish));
}

bool HostOverlay::init(const std::string& caption, float seconds, bool skippable, Finish finish) {
    if (!velk::Layout::init()) return false;
    _finish = std::move(finish);
    const velk::Size size = velk::Director::getInstance()->getVisibleSize();
    setContentSize(size);
    setBackGroundColorType(BackGroundColorType::SOLID);
    setBackGroundColor(velk::Color3B(20, 20, 28));
    setBackGroundColorOpacity(235);
    setTouchEnabled(true);

    velk::Text* text = velk::Text::create(caption, "", 36.0f);
    if (text != nullptr) {
        text->setPosition(size.width / 2, size.height / 2);
        addChild(text);
    }
    if (skippable) {
        addTouchEventListener([this](velk::Ref*, TouchEventType type) {
            if (type == TouchEventType::ENDED) end(false);
        });
    }
    runAction(velk::Sequence::create(velk::DelayTime::create(seconds),
                                     velk::CallFunc::create([this] { end(true); })));
    return true;
}

void HostOverlay::onExit() {
    velk::Layout::onExit();
    // The removal in end() can lead here; _done is already set by then, so no second report with
    // false is queued.
    if (_done) return;
    // The scene went away under the overlay: it is over, but the news must not arrive while the
    // scene graph is being taken apart.
    _done = true;
    finishLater(std::move(_finish), false);
}

void HostOverlay::end(bool toTheEnd) {
    if (_done) return;
    // Must be set before removeFromParent(), for the sake of the test in onExit().
    _done = true;
    Finish finish = std::move(_finish);
    // Alive until the frame ends: this may run inside the overlay's own action or touch handler.
    retain();
    autorelease();
    removeFromParent();
    // Called last, when the panel has left the scene, so the finish function may show another
    // overlay or change scenes.
    if (finish) finish(toTheEnd);
}
