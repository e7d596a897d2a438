#pragma once

// What a dialog with a video button offers the host's video callbacks. The dialog asks for a
// video with requestRewardVideo(); the reward reaches it once, and only if it made the latest
// request: a later request by another dialog, or a payment already made, leaves it unpaid.
// The bridge finds receivers by node name among the running scene's children and casts.

#include <cstdint>

class VideoRewardReceiver {
public:
    virtual ~VideoRewardReceiver() = default;

    // The host reports a video watched to the end (paid through deliverVideoReward only).
    virtual void videoRewardComplete() = 0;
    // The host reports a video ready; the dialog re-checks its video button.
    virtual void videoRewardLoaded() = 0;

    // Marks this dialog as the one waiting for a reward and asks the host to show a video.
    void requestRewardVideo();
    bool isRewardVideoPending() const;
    void cancelRewardVideo() { _request = 0; }
    // Spends the request and calls videoRewardComplete(); false (and nothing) when none waits.
    bool deliverVideoReward();

private:
    uint64_t _request = 0;
};
