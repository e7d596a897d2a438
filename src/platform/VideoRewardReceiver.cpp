#include "platform/VideoRewardReceiver.h"

#include "context/GameContext.h"
#include "platform/AdvUtil.h"

namespace {

// Number of the latest request; only the receiver holding it is waiting.
uint64_t& latestRequest() { return GameContext::current().latestVideoRequest; }

}  // namespace

void VideoRewardReceiver::requestRewardVideo() {
    _request = ++latestRequest();
    AdvUtil::showRewardVideo();
}

bool VideoRewardReceiver::isRewardVideoPending() const {
    return _request != 0 && _request == latestRequest();
}

bool VideoRewardReceiver::deliverVideoReward() {
    if (!isRewardVideoPending()) return false;
    _request = 0;
    videoRewardComplete();
    return true;
}
