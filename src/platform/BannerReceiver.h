#pragma once

// What the level map offers the host's banner callbacks; the bridge finds it as the running
// scene's child named "SectionScene" and casts.

class BannerReceiver {
public:
    virtual ~BannerReceiver() = default;

    virtual void bannerLoad() = 0;
    virtual void updataBanner(float height) = 0;
};
