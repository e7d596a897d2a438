#pragma once

// Frames by name. Frames come from frame lists (JSON documents naming an atlas picture and the
// rectangle of every frame in it), or, for a name no list registered, from the image file of the
// same name: a content pack may ship loose pictures. A name found nowhere is logged once.
//
// Frame list format:
//   { "texture": "ui/atlas.png",
//     "frames": { "ball1.png": [x, y, width, height], ... } }   (pixels, origin top-left)

#include "engine/core/Ref.h"
#include "engine/ui/SpriteFrame.h"

#include <set>
#include <string>
#include <unordered_map>

namespace velk {

class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // Registering
    bool addSpriteFramesWithFile(const std::string& listName);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    bool isSpriteFrameRegistered(const std::string& name) const;

    // Lookups. getSpriteFrameByName answers null for a name found nowhere;
    // getSpriteFrameOrPlaceholder answers the visible placeholder instead.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    SpriteFrame* getSpriteFrameOrPlaceholder(const std::string& name);
    SpriteFrame* getPlaceholderFrame();

    // Clearing
    void removeSpriteFrameByName(const std::string& name);
    void removeAllSpriteFrames();

private:
    std::unordered_map<std::string, RefPtr<SpriteFrame>> _frames;
    std::set<std::string> _reportedMissing;
    RefPtr<SpriteFrame> _placeholder;
};

}  // namespace velk
