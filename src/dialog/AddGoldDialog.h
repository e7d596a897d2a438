#pragma once

// Gives 500 gold for each rewarded video watched to the end. Coins fly to the map's gold
// counter (or rain down over a level). Only a video this dialog asked for pays, and it pays
// once; the dialog stays open for the next video.

#include "dialog/BaseDialog.h"
#include "dialog/CoinFlight.h"
#include "platform/VideoRewardReceiver.h"

class AddGoldDialog : public BaseDialog, public VideoRewardReceiver {
public:
    static constexpr int kVideoGold = 500;

    static AddGoldDialog* create(float delay);
    bool init(float delay) override;

    // Rewarded-video reports (through VideoRewardReceiver::deliverVideoReward).
    void videoRewardComplete() override;
    void videoRewardLoaded() override;

    // Handlers
    void videoTouchDown(velk::Ref* sender, velk::Widget::TouchEventType type);
    void closeTouchDown(velk::Ref* sender, velk::Widget::TouchEventType type);

    // Closed while coins still fly: the map's gold counter is redrawn all the same.
    void onExit() override;

protected:
    AddGoldDialog() = default;
    friend class BaseDialog;  // its factory constructs

private:
    void flyCoins();
    void setVideoButton(bool usable);

    velk::Widget* btnVideo = nullptr;  // below root
    CoinFlight coins;
};
