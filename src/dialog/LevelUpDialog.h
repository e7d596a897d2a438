#pragma once

// Announces a new player level and pays its rewards: once with "Receive", or twice after a
// rewarded video. The coin rain follows, and when its first armature ends the dialog fades out
// and leaves, opening the notice of the feature this level unlocks, if any. It is a plain widget
// (not a BaseDialog: no pop animation), named "LevelUpDialog", that covers and dims the window so
// nothing below can be tapped while it waits for a choice.
//
// The rewards are paid once at most: a video that completes after "Receive", or a second
// completion, pays nothing. A missing layout makes create() answer null, so a caller waiting
// for the dialog to end never waits forever.

#include "platform/VideoRewardReceiver.h"

#include "engine/core/Ref.h"
#include "engine/ui/Widget.h"

#include <vector>

class LevelUpDialog : public velk::Widget, public VideoRewardReceiver {
public:
    // [opener] is accepted for the callers' shape and not used.
    static LevelUpDialog* create(int level, velk::Node* opener);
    using velk::Widget::init;
    virtual bool init(int level, velk::Node* opener);

    // Rewarded-video reports (through VideoRewardReceiver::deliverVideoReward).
    void videoRewardLoaded() override;
    void videoRewardComplete() override;

    // Button handlers
    void reciveTouch(velk::Ref* sender, velk::Widget::TouchEventType type);
    void videoTouch(velk::Ref* sender, velk::Widget::TouchEventType type);

    int getLevel() const { return level; }
    velk::Widget* getRoot() const { return root; }
    bool isRewarded() const { return rewarded; }

protected:
    LevelUpDialog() = default;
    // Its factory constructs.
    template <class T, class... Args>
    friend T* velk::createWithInit(Args&&... args);

    // Pays every reward entry times [multiplier], then refreshes the map and the gashapon.
    void getReward(int multiplier);
    // The coin rain; its end (or its absence) ends the dialog.
    void showGoldRain();
    void finish();

private:
    void placeRewards();
    void unlockSkills();

    velk::Widget* root = nullptr;       // child of the dialog
    velk::Widget* btnRecive = nullptr;  // below root
    velk::Widget* btnVideo = nullptr;   // below root
    int level = 0;
    std::vector<int> rewardTypes;
    std::vector<int> rewardNums;
    bool rewarded = false;
    bool finishing = false;
};
