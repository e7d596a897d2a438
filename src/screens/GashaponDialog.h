#pragma once

// The three-reel slot machine. A spin costs one gashapon token; without tokens a watched
// rewarded video buys one free spin, at most once every 300 s (counted from the stored time of
// the last video request, so it runs on across openings). The outcome is drawn before the reels
// move; they spin for at least 3 s and stop on it, and only then is the reward paid. While the
// reels spin nothing closes the dialog: the token is already spent and the reward not yet paid.

#include "dialog/BackKeyGuard.h"
#include "dialog/BaseDialog.h"
#include "dialog/GashaponRefresh.h"
#include "dialog/TeachOverlay.h"
#include "platform/VideoRewardReceiver.h"

#include "engine/core/Ref.h"

#include <vector>

namespace velk {
class ImageView;
}  // namespace velk

class GashaponDialog : public BaseDialog,
                       public GashaponRefresh,
                       public VideoRewardReceiver,
                       public BackKeyGuard {
public:
    static constexpr const char* kLayout = "UI/SlotDialog.csb";
    static constexpr const char* kSpinSound = "sound/slot.mp3";
    static constexpr const char* kStopSound = "sound/slotend.mp3";
    static constexpr float kSpinPitch = 2.0f;
    static constexpr float kVideoWait = 300.0f;
    static constexpr int kRows = 7;
    static constexpr int kReels = 3;
    static constexpr int kLights = 5;
    static constexpr float kMinSpin = 3.0f;      // never stops earlier
    static constexpr float kPreciseSpin = 5.0f;  // until then it waits for a near stop
    static constexpr float kNearStop = 50.0f;
    static constexpr float kLightInterval = 0.12f;

    // The reward of each outcome, in outcome order.
    enum RewardKind { REWARD_GOLD, REWARD_CARD, REWARD_TOKENS, REWARD_EXP };
    struct Outcome {
        int drawFrom;  // rand() % 100 range
        int drawTo;
        RewardKind kind;
        int amount;
        int row;  // slot table row shown in the middle window
    };
    static const Outcome kOutcomes[7];
    // The outcome of a draw 0..99 (other values are taken modulo 100).
    static int outcomeForDraw(int draw);

    static GashaponDialog* create(float delay);

    ~GashaponDialog() override;
    bool init(float delay) override;
    void onExit() override;

    void start();
    void updateBtnStart() override;
    void updataVideoTime(float t);
    void videoRewardLoaded() override;
    void videoRewardComplete() override;
    bool refusesBackKey() const override { return spinning; }
    // The back key closes the dialog only while the reels stand still.
    void keyBackTouch() override;
    bool isSpinning() const { return spinning; }
    int getOutcome() const { return outcome; }
    float getVideoTimer() const { return videoTimer; }
    velk::Node* getReel(int tag) const;

    // Handlers
    void okTouchDown(velk::Ref* sender, velk::Widget::TouchEventType type);
    void startTouch(velk::Ref* sender, velk::Widget::TouchEventType type);
    void slotStopCallFun(velk::Node* reel);
    void colorAnimation(float dt);
    void update(float dt) override;

protected:
    friend class BaseDialog;
    GashaponDialog() = default;

private:
    void buildLights();
    void buildReels();
    void initVideoTime();
    void wrapReels();
    void checkStop();
    void payOutcome();
    void addColletEffect();
    void startTeach();
    void removeTeach();
    void setStartUsable(bool usable);
    void setLightTextures(int step);
    velk::Node* window(int r) const;
    // Whether a tap on the start button may act now (the rule the button itself follows).
    bool startAllowed() const;

    std::vector<velk::RefPtr<velk::Node>> reels;
    std::vector<velk::RefPtr<velk::ImageView>> lights;  // the layout's, then their mirrored clones
    std::vector<int> lightNumbers;                      // each light's number 1..5
    bool spinning = false;
    bool stopping = false;
    float spinTime = 0.0f;
    int outcome = 0;
    unsigned slotSoundId = 0;
    int lightStep = 0;
    float videoTimer = kVideoWait;
    velk::Widget* btnStart = nullptr;  // "back"/"top"/"start"
    velk::Node* timeLabel = nullptr;   // its "time"
    velk::Node* middleWindow = nullptr;
    TeachOverlay teach;  // on the running scene while shown
};
