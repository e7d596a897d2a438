/*
 * Drives the gift overlay as a one-way sequence kept in giftStep. The frame update opens it, a tap
 * and the end of the "open" movement carry it forward, and either the collect button or a finished
 * video pays the gold and removes it. The handlers check the step before they act, so late or
 * repeated events fall through without paying again. Steps find each other's pictures by child
 * name, so a renamed child must be changed in both places.
 */
#include "game/GiftPackageDialog.h"

#include "config/getFixedText.h"
#include "dialog/GoldRain.h"
#include "platform/AdvUtil.h"
#include "progress/UserData.h"

#include "engine/assets/Armature.h"
#include "engine/core/Director.h"
#include "engine/core/EaseBackOut.h"
#include "engine/core/FadeTo.h"
#include "engine/core/MoveBy.h"
#include "engine/core/ScaleTo.h"
#include "engine/services/Analytics.h"
#include "engine/services/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <string>

namespace {

constexpr int kOverlayZ = 100;
// The layer's background is fully opaque black, so this value alone sets the darkness: 180 of 255
// is about 71 percent.
constexpr uint8_t kOverlayOpacity = 180;
constexpr const char* kFont = "ARLRDBD_0.TTF";

// A sprite of a frame name, or an empty sprite (logged) so that the layout still holds.
velk::Sprite* frameSprite(const char* frame) {
    velk::Sprite* sprite = velk::Sprite::createWithSpriteFrameName(frame);
    if (sprite == nullptr) {
        velk::logError("gift package: picture \"%s\" is missing", frame);
        // Callers use the sprite without a null check, so a missing picture must still yield an
        // object; its children are then laid out against the empty sprite's size.
        sprite = velk::Sprite::create();
    }
    return sprite;
}

}  // namespace

GiftPackageDialog::~GiftPackageDialog() = default;

// With no gifts the buttons are free at once and update never opens the overlay. Otherwise they
// stay blocked until receiveTouch or videoRewardComplete frees them.
void GiftPackageDialog::initGifts(int giftCount, float openingDelay) {
    gifts = giftCount;
    openAfter = openingDelay;
    buttonsEnabled = gifts <= 0;
    scheduleUpdate();
}

// The timer keeps running after the overlay has opened; it is the step check that stops a second
// opening.
void GiftPackageDialog::update(float dt) {
    timer += dt;
    if (timer >= openAfter && gifts > 0 && giftStep == GIFT_NOT_OPENED) openOverlay();
}

void GiftPackageDialog::openOverlay() {
    // Set before anything is built, so that the next update no longer sees GIFT_NOT_OPENED.
    giftStep = GIFT_SHOWN;
    const velk::Size window = velk::Director::getInstance()->getVisibleSize();
    overlay = velk::Layout::create();
    overlay->setContentSize(window);
    overlay->setBackGroundColorType(velk::Layout::BackGroundColorType::SOLID);
    overlay->setBackGroundColor(velk::Color3B(0, 0, 0));
    overlay->setBackGroundColorOpacity(255);
    overlay->setOpacity(0);
    overlay->runAction(velk::FadeTo::create(0.2f, kOverlayOpacity));
    overlay->setTouchEnabled(true);
    // One listener serves the overlay for its whole life and the step picks the action. A tap
    // during GIFT_OPENING matches neither branch.
    overlay->addTouchEventListener([this](velk::Ref*, velk::Widget::TouchEventType type) {
        if (type != velk::Widget::TouchEventType::ENDED) return;
        if (giftStep == GIFT_SHOWN) giftTouch();
        else if (giftStep == GIFT_REWARD) closeTouch();
    });
    addChild(overlay, kOverlayZ);

    velk::ImageView* bonus = velk::ImageView::create("specialbonus.png", velk::TextureResType::PLIST);
    bonus->setName("specialbonus");
    bonus->setPosition(velk::Vec2(window.width / 2, window.height * 4 / 5));
    bonus->setScale(0.6f);
    bonus->runAction(velk::ScaleTo::create(0.2f, 1.2f));
    overlay->addChild(bonus, 1);

    // The overlay opens even without this animation; giftTouch looks it up by name and deals with
    // its absence.
    if (velk::Armature* gift = velk::Armature::create("gift")) {
        gift->setName("giftAnime");
        gift->setPosition(velk::Vec2(window.width / 2, window.height / 3));
        // Set once for both movements: events of "stand" arrive in animationEnd as well and are
        // dropped there by their name.
        gift->getAnimation()->setMovementEventCallFunc(
            [this](velk::Armature* armature, velk::MovementEventType type, const std::string& movement) {
                animationEnd(armature, type, movement);
            });
        overlay->addChild(gift, 1);
        gift->getAnimation()->play("stand", -1, 1);
    }

    velk::Sprite* red = frameSprite("promotiontips.png");
    red->setName("red");
    red->setPosition(velk::Vec2(window.width / 2 + 100, window.height / 3 + 100));
    velk::Text* count = velk::Text::create(std::to_string(gifts), "", 24);
    const velk::Size redSize = red->getContentSize();
    count->setPosition(velk::Vec2(redSize.width / 2, redSize.height / 2));
    // The number is a child of the badge, so removing "red" in giftTouch takes both away.
    red->addChild(count);
    overlay->addChild(red, 1);
}

void GiftPackageDialog::giftTouch() {
    if (giftStep != GIFT_SHOWN || !overlay) return;
    // Later taps on the overlay do nothing until the reward shows; it still covers the dialog.
    giftStep = GIFT_OPENING;
    playClickSound();
    auto* gift = overlay->getChildByName<velk::Armature>("giftAnime");
    if (gift == nullptr) {
        // Without the package animation there is nothing to wait for: the reward shows at once,
        // so the dialog's buttons do not stay blocked for good.
        velk::logError("%s: animation \"gift\" is missing; the gift reward shows at once", getName().c_str());
        // These arguments imitate the end of the "open" movement. They get through animationEnd's
        // checks only because giftStep is already GIFT_OPENING.
        animationEnd(nullptr, velk::MovementEventType::COMPLETE, "open");
        return;
    }
    if (velk::Node* red = overlay->getChildByName("red")) red->removeFromParent();
    if (velk::Node* bonus = overlay->getChildByName("specialbonus")) bonus->removeFromParent();
    // Played without a loop, unlike "stand", so that the movement completes and animationEnd can
    // show the reward.
    gift->getAnimation()->play("open", -1, 0);
}

// The armature is not used, which lets giftTouch pass null. Moving the step to GIFT_REWARD makes a
// second completion event harmless, so the reward is built once.
void GiftPackageDialog::animationEnd(velk::Armature*, velk::MovementEventType type,
                                     const std::string& movement) {
    if (type != velk::MovementEventType::COMPLETE || movement != "open") return;
    if (giftStep != GIFT_OPENING || !overlay) return;
    giftStep = GIFT_REWARD;
    const velk::Size window = velk::Director::getInstance()->getVisibleSize();

    velk::Sprite* coin = frameSprite("coinicon.png");
    coin->setName("coin");
    const velk::Size icon = coin->getContentSize();
    float labelWidth = 0.0f;
    // The character map starts at '/', which comes just before '0', so the slash draws the first
    // cell and the digits use the next ones. Three gifts give "/60".
    if (velk::LabelAtlas* amount =
            velk::LabelAtlas::create("/" + std::to_string(gifts * kGoldPerGift), "tfont1.png", 32, 44, '/')) {
        amount->setAnchorPoint(velk::Vec2(0.5f, 0.5f));
        labelWidth = amount->getContentSize().width;
        amount->setName("num");
        amount->setPosition(velk::Vec2(labelWidth / 2 + 80, icon.height / 2));
        coin->addChild(amount);
    }
    // The coin moves left by half the label's width to balance the number beside it: "/60" is 3 x
    // 32 = 96 wide, so the shift is 48. Without a label the shift is 0.
    coin->setPosition(velk::Vec2(window.width / 2 - labelWidth / 2, window.height / 3 + 200));
    overlay->addChild(coin, 1);
    coin->runAction(velk::EaseBackOut::create(velk::MoveBy::create(0.5f, velk::Vec2(0, 200))));

    velk::Button* collect = velk::Button::create("normalbuttonl.png", "", "", velk::TextureResType::PLIST);
    collect->setName("btn_collect");
    collect->setTitleText(getFixedText(940, "Collect"));
    collect->setTitleFontSize(40);
    collect->setPosition(velk::Vec2(window.width / 2, window.height / 2 - 80));
    onButtonEnded(
        collect, [this] { receiveTouch(); }, false);
    overlay->addChild(collect, 1);

    velk::Button* video = velk::Button::create("normalbuttonl.png", "", "", velk::TextureResType::PLIST);
    video->setName("btn_video");
    video->setPosition(velk::Vec2(window.width / 2, window.height / 3));
    const velk::Size button = video->getContentSize();
    velk::ImageView* watch = velk::ImageView::create("watchvideols.png", velk::TextureResType::PLIST);
    watch->setPosition(velk::Vec2(watch->getContentSize().width / 2 + 16, button.height / 2));
    video->addChild(watch);
    velk::Text* label = velk::Text::create(getFixedText(959, "Collect X3"), kFont, 40);
    label->setPosition(velk::Vec2(button.width / 2 + watch->getContentSize().width / 2, button.height / 2));
    video->addChild(label);
    onButtonEnded(
        video, [this] { videoTouch(); }, false);
    overlay->addChild(video, 1);
    btnVideo = video;
    // The button starts out disabled if no video is loaded yet; videoRewardLoaded enables it later
    // through btnVideo.
    setVideoButton(AdvUtil::isRewardVideoLoad());
}

void GiftPackageDialog::receiveTouch() {
    if (giftStep != GIFT_REWARD) return;
    playClickSound();
    // Closing the step before the gold is added means a second tap, or a video report that still
    // arrives, fails its own step check.
    giftStep = GIFT_COLLECTED;
    // A video asked for earlier must not pay on top of this.
    cancelRewardVideo();
    removeOverlay();
    UserData::CreateInstance()->addGold(static_cast<unsigned>(gifts * kGoldPerGift));
    addColletEffect();
    buttonsEnabled = true;
}

// The step stays at GIFT_REWARD and nothing is paid yet, so the player can still collect the plain
// reward while the video is pending.
void GiftPackageDialog::videoTouch() {
    if (giftStep != GIFT_REWARD) return;
    playClickSound();
    requestRewardVideo();
}

// A tap on the dark area during the reward does nothing; the overlay leaves only through
// collecting or a completed video.
void GiftPackageDialog::closeTouch() {}

void GiftPackageDialog::videoRewardComplete() {
    // Paid only while the reward is on show: never after "Collect", never twice.
    if (giftStep != GIFT_REWARD || !overlay) return;
    giftStep = GIFT_COLLECTED;
    addColletEffect();
    removeOverlay();
    // Three gifts pay 180 here against 60 in receiveTouch.
    UserData::CreateInstance()->addGold(static_cast<unsigned>(gifts * kVideoGoldPerGift));
    buttonsEnabled = true;
    velk::Analytics::getInstance().event("videofinish", getName());
}

// The report can come before the button exists or after it has gone, hence the null check.
void GiftPackageDialog::videoRewardLoaded() {
    if (btnVideo != nullptr && AdvUtil::isRewardVideoLoad()) setVideoButton(true);
}

void GiftPackageDialog::addColletEffect() { GoldRain::start(); }

void GiftPackageDialog::removeOverlay() {
    // The button is a child of the overlay, so the plain pointer is cleared before the overlay
    // goes, or a later videoRewardLoaded would use a dead button.
    btnVideo = nullptr;
    if (!overlay) return;
    if (velk::Node* coin = overlay->getChildByName("coin")) coin->removeFromParent();
    overlay->removeFromParent();
    overlay = nullptr;
}

void GiftPackageDialog::setVideoButton(bool usable) {
    if (btnVideo == nullptr) return;
    btnVideo->setEnabled(usable);
    btnVideo->setBright(usable);
}
