#pragma once

// Animation documents registered by file name, looked up by armature name (the file's base name:
// "animation/baozha.csb" registers "baozha"). A registered name that has no file of its own is
// read from the ".json" file of the same base name, so "animation/baozha.csb" reads
// "animation/baozha.json" in this project's content pack.
//
// Document format (JSON):
// {
//   "name": "baozha",                             must equal the file's base name
//   "bones": [                                    parents listed before their children
//     { "name": "flash", "parent": "",            "" = the armature itself
//       "image": "shape:glow" | "coinicon.png",   built-in shape or frame name
//       "size": [w, h],                           optional; default the picture's size
//       "color": [r, g, b], "anchor": [ax, ay], "z": 0,
//       "x": 0, "y": 0, "rotation": 0, "scaleX": 1, "scaleY": 1, "scale": 1,
//       "opacity": 255, "visible": true }         the rest pose
//   ],
//   "movements": [
//     { "name": "Animation1", "duration": 0.8, "loop": false,
//       "tracks": { "flash": [ { "t": 0, "scale": 0.2, "opacity": 255, "ease": "out" },
//                              { "t": 0.8, "scale": 2.0, "opacity": 0 } ] } }
//   ]
// }
// A key repeats only what changes: a missing field keeps the value of the key before it (the rest
// pose before the first key). Between keys values are interpolated; bones without a track keep
// their rest pose.

#include "engine/assets/ArmatureData.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace velk {

class ArmatureDataManager {
public:
    static ArmatureDataManager& getInstance();

    // Registering is synchronous; a missing or damaged file is logged and skipped (false).
    bool addArmatureFileInfo(const std::string& file);
    // Parses a document; false and a log line naming [nameForErrors] on a fault.
    static bool parse(const std::string& text, const std::string& nameForErrors, ArmatureData& out);

    // Shared so that armatures already made keep their data when a file is registered again.
    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;
    // Registers parsed data under a name, replacing what the name had (armatures already made
    // keep theirs).
    void addArmatureData(const std::string& name, ArmatureData data);
    void removeArmatureData(const std::string& name);
    void clear();

private:
    std::map<std::string, std::shared_ptr<const ArmatureData>> _armatures;
    std::set<std::string> _files;  // registered file names
};

}  // namespace velk
