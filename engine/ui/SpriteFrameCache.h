#pragma once

// Frames by name. Frames come from frame lists (JSON documents naming an atlas picture and the
// rectangle of every frame in it), or, for a name no list registered, from the image file of the
// same name: a content pack may ship loose pictures. A name found nowhere is logged once.
// A pack's atlases are registered by themselves before the first lookup: the frame lists named
// in its atlas index (kAtlasIndex: { "lists": ["atlas/balls.json", ...] }), so every frame
// drawn from one atlas shares one texture and a renderer can batch them.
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

    static constexpr const char* kAtlasIndex = "atlas/atlases.json";

    // Registering
    bool addSpriteFramesWithFile(const std::string& listName);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    bool isSpriteFrameRegistered(const std::string& name) const;

    // Lookups. getSpriteFrameByName answers null for a name found nowhere;
    // getSpriteFrameOrPlaceholder answers the visible placeholder instead.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    SpriteFrame* getSpriteFrameOrPlaceholder(const std::string& name);
    SpriteFrame* getPlaceholderFrame();
    // The frame of that name in a registered frame list (an atlas), or null: for pictures asked
    // for by file name, which an atlas may hold too.
    SpriteFrame* getListedFrame(const std::string& name);
    // A picture asked for by file name: its atlas frame when a list holds it, else the whole
    // loose picture (null when it cannot be loaded).
    SpriteFrame* getFrameForFile(const std::string& name);

    // Clearing
    void removeSpriteFrameByName(const std::string& name);
    void removeAllSpriteFrames();

private:
    // Registers the lists the atlas index names, once it is found.
    void addAtlases();

    std::unordered_map<std::string, RefPtr<SpriteFrame>> _frames;
    std::set<std::string> _listed;  // names registered from frame lists
    bool _atlasesAdded = false;
    std::set<std::string> _reportedMissing;
    RefPtr<SpriteFrame> _placeholder;
};

}  // namespace velk
