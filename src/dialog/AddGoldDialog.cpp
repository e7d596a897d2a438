#include "dialog/AddGoldDialog.h"

#include "dialog/DialogLayout.h"
#include "dialog/GoldRain.h"
#include "dialog/LayoutLookup.h"
#include "dialog/SectionRefresh.h"
#include "platform/AdvUtil.h"
#include "progress/UserData.h"

#include "engine/core/CallFunc.h"
#include "engine/core/DelayTime.h"
#include "engine/core/EaseSineIn.h"
#include "engine/core/MoveTo.h"
#include "engine/core/RemoveSelf.h"
#include "engine/core/ScaleTo.h"
#include "engine/core/Sequence.h"
#include "engine/core/Spawn.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Sprite.h"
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
    if (type != velk::Widget::TouchEventType::ENDED) return;
    playClickSound();
    requestRewardVideo();
}

void AddGoldDialog::videoRewardComplete() {
    velk::Analytics::getInstance().event("videofinish", "AddGoldDialog");
    UserData::CreateInstance()->addGold(kVideoGold);
    if (SectionRefresh::find() != nullptr) flyCoins();
    else GoldRain::start();
    setVideoButton(AdvUtil::isRewardVideoLoad());
}

void AddGoldDialog::flyCoins() {
    auto* gold = panel != nullptr ? LayoutLookup::get<velk::Node>(panel, "gold", kLayout) : nullptr;
    SectionRefresh* map = SectionRefresh::find();
    if (map == nullptr) return;
    goldRedrawPending = true;
    if (gold == nullptr) {
        // No start point for the coins: the counter is still redrawn.
        redrawMapGold();
        return;
    }
    const velk::Vec2 start = convertToNodeSpace(gold->convertToWorldSpace(velk::Vec2(26, 27)));
    const velk::Vec2 end = convertToNodeSpace(map->getGoldPos());
    for (int i = 0; i < 5; ++i) {
        velk::Sprite* coin = velk::Sprite::createWithSpriteFrameName("coinicon.png");
        if (coin == nullptr) coin = velk::Sprite::create();
        coin->setScale(0.5f);
        coin->setPosition(start);
        addChild(coin, 10 - i);
        // The gold counter is redrawn before the last coin leaves, so the call is not lost with it.
        velk::FiniteTimeAction* arrive =
            i == 4 ? static_cast<velk::FiniteTimeAction*>(velk::CallFunc::create([this] { redrawMapGold(); }))
                   : static_cast<velk::FiniteTimeAction*>(velk::DelayTime::create(0));
        coin->runAction(velk::Sequence::create(
            velk::DelayTime::create(0.1f * static_cast<float>(i)),
            velk::Spawn::create(velk::ScaleTo::create(1.0f, 1.0f),
                                velk::EaseSineIn::create(velk::MoveTo::create(1.0f, end))),
            arrive, velk::RemoveSelf::create()));
    }
}

void AddGoldDialog::redrawMapGold() {
    if (!goldRedrawPending) return;
    goldRedrawPending = false;
    if (SectionRefresh* map = SectionRefresh::find()) map->updataGold();
}

void AddGoldDialog::onExit() {
    // The coins leave with the dialog; the gold they carried is already paid.
    redrawMapGold();
    BaseDialog::onExit();
}

void AddGoldDialog::videoRewardLoaded() {
    if (AdvUtil::isRewardVideoLoad()) setVideoButton(true);
}

void AddGoldDialog::closeTouchDown(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    playClickSound();
    closeDialog();
}
