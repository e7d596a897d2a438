#pragma once

// The part the win and endless-over dialogs share: the gift package overlay. Some time after
// the dialog opens, when gift balls were collected, a dark overlay shows the package; a tap
// opens it, and the gold it holds (20 a gift) is taken with "Collect", or tripled (60 a gift)
// after a rewarded video. The dialog's own buttons stay blocked until one of them is used.
//
// Overlay steps: not opened -> shown (tap) -> opening -> reward shown -> collected (removed).
// A video pays only while the reward is shown and only when this dialog asked for it, once.

#include "dialog/BaseDialog.h"
#include "platform/VideoRewardReceiver.h"

#include "engine/assets/ArmatureAnimation.h"
#include "engine/core/Ref.h"
#include "engine/ui/Layout.h"

#include <string>

class GiftPackageDialog : public BaseDialog, public VideoRewardReceiver {
public:
    static constexpr int kGoldPerGift = 20;
    static constexpr int kVideoGoldPerGift = 60;

    enum GiftStep { GIFT_NOT_OPENED, GIFT_SHOWN, GIFT_OPENING, GIFT_REWARD, GIFT_COLLECTED };

    // Per frame: opens the overlay once, when the opening delay has passed.
    void update(float dt) override;

    // Overlay steps
    void giftTouch();
    void animationEnd(velk::Armature* armature, velk::MovementEventType type, const std::string& movement);
    void receiveTouch();
    void videoTouch();
    void closeTouch();
    // The falling coins.
    void addColletEffect();

    // Rewarded-video reports (through VideoRewardReceiver::deliverVideoReward).
    void videoRewardComplete() override;
    void videoRewardLoaded() override;

    int getGifts() const { return gifts; }
    bool areButtonsEnabled() const { return buttonsEnabled; }
    GiftStep getGiftStep() const { return giftStep; }
    velk::Layout* getOverlay() const { return overlay.get(); }

protected:
    GiftPackageDialog() = default;
    ~GiftPackageDialog() override;

    // Called by the dialog's init once its layout is set: the gift count and the seconds after
    // which the overlay opens. Buttons are blocked while gifts are pending.
    void initGifts(int giftCount, float openingDelay);

private:
    void openOverlay();
    void removeOverlay();
    void setVideoButton(bool usable);

    int gifts = 0;
    float openAfter = 0.0f;
    float timer = 0.0f;
    bool buttonsEnabled = true;
    GiftStep giftStep = GIFT_NOT_OPENED;
    velk::RefPtr<velk::Layout> overlay;  // a child of the dialog while shown
    velk::Widget* btnVideo = nullptr;    // a child of the overlay
};
