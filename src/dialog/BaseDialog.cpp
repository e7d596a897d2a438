/*
 * Runs the life of a modal dialog as two parallel animations, one on the dialog's own opacity and
 * one on the panel's scale. The factory calls init, which sets up the backdrop and its delayed
 * fade, and then showDialog, which gives the panel a pop with the same delay. Both opening actions
 * carry one tag, so closeDialog can stop them before it runs the reverse pair and removes the
 * dialog. Layout loading belongs in a subclass's init, because showDialog needs the panel to be
 * set by then.
 */
#include "dialog/BaseDialog.h"

#include "platform/AudioUtil.h"

#include "engine/assets/LayoutReader.h"
#include "engine/core/DelayTime.h"
#include "engine/core/Director.h"
#include "engine/core/EaseBackIn.h"
#include "engine/core/EaseBackOut.h"
#include "engine/core/FadeTo.h"
#include "engine/core/RemoveSelf.h"
#include "engine/core/ScaleTo.h"
#include "engine/core/Sequence.h"
#include "engine/services/Log.h"

BaseDialog* BaseDialog::create(float delay) { return createDialog<BaseDialog>(delay); }

bool BaseDialog::init(float delay) {
    if (!velk::Layout::init()) return false;
    this->delay = delay;
    setContentSize(velk::Director::getInstance()->getVisibleSize());
    setBackGroundColorType(BackGroundColorType::SOLID);
    setBackGroundColor(velk::Color3B(0, 0, 0));
    // The colour itself is opaque; the visible dimming comes from the dialog's own opacity, which
    // starts at 0 and is what the fade changes.
    setBackGroundColorOpacity(255);
    setOpacity(0);
    // A touch-enabled widget swallows: nothing below the dialog reacts, even before it shows.
    setTouchEnabled(true);
    velk::Action* fadeIn = velk::Sequence::create(velk::DelayTime::create(delay),
                                                  velk::FadeTo::create(kFadeInSeconds, kBackdropOpacity));
    fadeIn->setTag(kOpenActionTag);
    runAction(fadeIn);
    return true;
}

// The scale is set to 0 at once, not after the delay, or the panel would stand at full size while
// waiting to pop in.
void BaseDialog::showDialog() {
    if (panel == nullptr) return;
    panel->setScale(0.0f);
    velk::Action* popIn = velk::Sequence::create(
        velk::DelayTime::create(delay), velk::EaseBackOut::create(velk::ScaleTo::create(kPopSeconds, 1.0f)));
    popIn->setTag(kOpenActionTag);
    panel->runAction(popIn);
}

void BaseDialog::closeDialog() {
    // A second close would only push the removal back.
    if (_closing) return;
    _closing = true;
    // An opening still under way would fight the close over the same opacity and scale.
    stopAllActionsByTag(kOpenActionTag);
    if (panel != nullptr) {
        panel->stopAllActionsByTag(kOpenActionTag);
        panel->runAction(velk::EaseBackIn::create(velk::ScaleTo::create(kPopSeconds, 0.0f)));
    }
    // The fade lasts as long as the panel's shrink, so the removal does not cut the shrink short.
    runAction(velk::Sequence::create(velk::FadeTo::create(kPopSeconds, 0), velk::RemoveSelf::create()));
}

void BaseDialog::keyBackTouch() { closeDialog(); }

// The handler keeps its own copy of the action and does not hold the dialog. The sound comes
// before the action, which may remove the dialog.
void BaseDialog::onButtonEnded(velk::Widget* button, const std::function<void()>& action, bool clickSound) {
    if (button == nullptr) {
        velk::logError("%s: a button the layout lacks has no handler", getName().c_str());
        return;
    }
    button->addTouchEventListener([action, clickSound](velk::Ref*, velk::Widget::TouchEventType type) {
        if (type != velk::Widget::TouchEventType::ENDED) return;
        if (clickSound) playClickSound();
        if (action) action();
    });
}

void BaseDialog::playClickSound() {
    if (AudioUtil* audio = AudioUtil::getInstance())
        audio->playSoundEffect(kClickSound, false, 1.0f, 0.0f, 1.0f);
}

velk::Node* BaseDialog::findInRunningScene(const std::string& name) {
    velk::Scene* scene = velk::Director::getInstance()->getRunningScene();
    return scene == nullptr ? nullptr : scene->getChildByName(name);
}

bool BaseDialog::loadRoot(const std::string& layoutFile) {
    velk::Node* loaded = velk::LayoutReader::load(layoutFile);
    if (loaded == nullptr) {
        velk::logError("%s: layout %s could not be loaded; the dialog shows only its backdrop",
                       getName().c_str(), layoutFile.c_str());
        return false;
    }
    setRoot(loaded);
    return true;
}

// A second call replaces the earlier root and reads the panel anew, since the old panel went with
// the old tree. A layout without "bg" leaves the panel null, and opening and closing then animate
// only the backdrop.
void BaseDialog::setRoot(velk::Node* layoutRoot) {
    if (layoutRoot == nullptr) return;
    if (root != nullptr) root->removeFromParent();
    root = layoutRoot;
    addChild(root);
    const velk::Size size = velk::Director::getInstance()->getVisibleSize();
    root->setPosition(size.width / 2, size.height / 2);
    panel = root->getChildByName("bg");
}
