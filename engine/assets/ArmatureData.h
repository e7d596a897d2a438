#pragma once

// The parsed form of an animation document (see ArmatureDataManager for the file format).

#include "engine/core/Types.h"

#include <map>
#include <string>
#include <vector>

namespace velk {

// One pose of a bone: where it sits in its parent bone (or the armature), how it is turned,
// scaled and faded, and whether it shows.
struct BonePose {
    Vec2 position;
    float rotation = 0.0f;  // clockwise degrees
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float opacity = 255.0f;
    bool visible = true;
};

struct BoneData {
    std::string name;
    std::string parent;  // empty: the armature itself
    std::string image;   // a frame name, or "shape:<kind>" for a built-in shape
    Size size;           // drawn size; zero = the picture's own size
    Color3B color = Color3B::WHITE;
    Vec2 anchor{0.5f, 0.5f};
    int z = 0;
    BonePose rest;
};

struct KeyFrame {
    float time = 0.0f;
    BonePose pose;
    // Easing into the next key: "linear", "in", "out", "inout".
    std::string ease = "linear";
};

struct MovementData {
    std::string name;
    float duration = 1.0f;
    bool loop = false;
    std::map<std::string, std::vector<KeyFrame>> tracks;  // by bone name, keys in time order
};

struct ArmatureData {
    std::string name;
    std::vector<BoneData> bones;  // parents before children
    std::vector<MovementData> movements;

    const MovementData* findMovement(const std::string& movement) const {
        for (const MovementData& m : movements) {
            if (m.name == movement) return &m;
        }
        return nullptr;
    }
};

}  // namespace velk
