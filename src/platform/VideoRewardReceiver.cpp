#include "platform/VideoRewardReceiver.h"

#include "platform/AdvUtil.h"

namespace {

// Number of the latest request; only the receiver holding it is waiting.
uint64_t gLatestRequest = 0;

}  // namespace

void VideoRewardReceiver::requestRewardVideo() {
    _request = ++gLatestRequest;
    AdvUtil::showRewardVideo();
}

bool VideoRewardReceiver::isRewardVideoPending() const { return _request != 0 && _request == gLatestRequest; }

bool VideoRewardReceiver::deliverVideoReward() {
    if (!isRewardVideoPending()) return false;
    _request = 0;
    videoRewardComplete();
    return true;
}

void VideoRewardReceiver::resetRequests() { ++gLatestRequest; }
