#pragma once

// The coin rain shown when gold is paid: "sound/dropcoin.mp3" and two "jinbidiaoluo" armatures
// playing "Animation1" once on the running scene at z-order 102, one from the top of the
// window and one from its middle. Each armature leaves the scene when its movement ends.

#include <functional>

class GoldRain {
public:
    // [firstEnded] runs when the first armature's movement ends; false when no armature could
    // be made (the animation is not registered), and then [firstEnded] is never called.
    static bool start(const std::function<void()>& firstEnded = nullptr);
};
