/*
 * Offers gold for watching a rewarded video. Opening the dialog starts loading an ad, and the
 * video button is usable only while one is loaded. A finished video pays the gold first and then
 * plays an animation, so the payment does not depend on the coins arriving.
 */
#include "dialog/AddGoldDialog.h"

#include "dialog/CoinFlight.h"
#include "dialog/DialogLayout.h"
#include "dialog/GoldRain.h"
#include "dialog/LayoutLookup.h"
#include "dialog/SectionRefresh.h"
#include "platform/AdvUtil.h"
#include "progress/UserData.h"

#include "engine/services/Analytics.h"
#include "engine/ui/Text.h"

#include <new>

namespace {

const char* const kLayout = "UI/AddGoldDialog.csb";

}  // namespace

AddGoldDialog* AddGoldDialog::create(float delay) { return createDialog<AddGoldDialog>(delay); }

bool AddGoldDialog::init(float delay_) {
    if (!BaseDialog::init(delay_)) return false;
    setName("AddGoldDialog");
    AdvUtil::loadRewardedVideoAd();
    // Without the layout, init still succeeds but sets no fonts or listeners.
    if (!loadRoot(kLayout) || panel == nullptr) return true;

    for (const char* path : {"title", "label", "gold/num", "btn_video/label"}) {
        if (auto* text = LayoutLookup::get<velk::Text>(panel, path, kLayout))
            text->setFontName("ARLRDBD_0.TTF");
    }
    if (auto* close = LayoutLookup::get<velk::Widget>(panel, "btn_close", kLayout))
        close->addTouchEventListener(
            [this](velk::Ref* s, velk::Widget::TouchEventType t) { closeTouchDown(s, t); });
    btnVideo = LayoutLookup::get<velk::Widget>(panel, "btn_video", kLayout);
    if (btnVideo != nullptr) {
        btnVideo->addTouchEventListener(
            [this](velk::Ref* s, velk::Widget::TouchEventType t) { videoTouchDown(s, t); });
        // The load requested above may still be running; videoRewardLoaded enables the button
        // later.
        if (!AdvUtil::isRewardVideoLoad()) setVideoButton(false);
    }
    return true;
}

void AddGoldDialog::setVideoButton(bool usable) {
    if (btnVideo == nullptr) return;
    btnVideo->setEnabled(usable);
    btnVideo->setBright(usable);
}

void AddGoldDialog::videoTouchDown(velk::Ref*, velk::Widget::TouchEventType type) {
    // Acts on release only, so one tap makes one request.
    if (type != velk::Widget::TouchEventType::ENDED) return;
    playClickSound();
    requestRewardVideo();
}

void AddGoldDialog::videoRewardComplete() {
    velk::Analytics::getInstance().event("videofinish", "AddGoldDialog");
    UserData::CreateInstance()->addGold(kVideoGold);
    // With a section refresh present the coins fly from this dialog; otherwise the gold rain
    // plays.
    if (SectionRefresh::find() != nullptr) flyCoins();
    else GoldRain::start();
    // The finished video may have used up the loaded ad, so availability is asked again.
    setVideoButton(AdvUtil::isRewardVideoLoad());
}

void AddGoldDialog::flyCoins() {
    auto* gold = panel != nullptr ? LayoutLookup::get<velk::Node>(panel, "gold", kLayout) : nullptr;
    coins.start(this, gold, velk::Vec2(26, 27), 0.5f);
}

// The flight is ended before the base class handles the exit.
void AddGoldDialog::onExit() {
    // The coins leave with the dialog; the gold they carried is already paid.
    coins.finish();
    BaseDialog::onExit();
}

void AddGoldDialog::videoRewardLoaded() {
    // Only ever enables the button; a negative answer leaves it as it was.
    if (AdvUtil::isRewardVideoLoad()) setVideoButton(true);
}

void AddGoldDialog::closeTouchDown(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    playClickSound();
    closeDialog();
}
