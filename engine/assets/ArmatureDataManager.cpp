/*
 * Turns JSON animation documents into armature descriptions and keeps them by name for the
 * armatures that share them. Registering a file finds it, parses it and stores the result under
 * the file's base name; a second set remembers which file names were already read. Parsing goes
 * bones first, then movements, because tracks refer to bones and start from their rest poses. A
 * reader that meets a fault returns false with a message, parse logs it, and nothing of that
 * document is stored.
 */
#include "engine/assets/ArmatureDataManager.h"

#include "engine/assets/DocumentNumber.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>

namespace velk {

namespace {

using nlohmann::json;

// Strips the folders and the last extension: "anim/hero.v2.json" becomes "hero.v2". Files of the
// same base name in different folders therefore share one entry.
std::string baseName(const std::string& file) {
    size_t slash = file.find_last_of('/');
    std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// A whole number of a document, or false for one beyond 64 bits.
bool wholeNumber(const json& v, int64_t& out) {
    // Tested first because the library also counts unsigned numbers as integers, and reading one
    // above INT64_MAX as signed would change its value. A number written with a fraction, such as
    // 3.0, fails both tests.
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(INT64_MAX)) return false;
        out = static_cast<int64_t>(u);
        return true;
    }
    if (!v.is_number_integer()) return false;
    out = v.get<int64_t>();
    return true;
}

constexpr DocumentNumber::Range kOpacity{0.0, 255.0};

// Reads the pose fields present in [node] over [pose]. False when one is of the wrong kind;
// numbers out of their range are clamped and logged under [where].
bool readPose(const json& node, BonePose& pose, std::string& fault, const std::string& where) {
    // A missing key counts as success and leaves the field alone, which is what lets a key frame
    // inherit from the one before it.
    auto number = [&](const char* key, float& out, DocumentNumber::Range range) {
        if (!node.contains(key)) return true;
        if (!node[key].is_number()) {
            fault = std::string("\"") + key + "\" is not a number";
            return false;
        }
        out = DocumentNumber::heldFloat(node[key].get<double>(), range, out, where, key);
        return true;
    };
    float scale = 0.0f;
    bool hasScale = node.contains("scale");
    if (!number("x", pose.position.x, DocumentNumber::kCoordinate) ||
        !number("y", pose.position.y, DocumentNumber::kCoordinate) ||
        !number("rotation", pose.rotation, DocumentNumber::kAngle) ||
        !number("scale", scale, DocumentNumber::kScale) || !number("opacity", pose.opacity, kOpacity)) {
        return false;
    }
    // Applied before the single axes are read, so those win: "scale" 2 with "scaleX" 3 gives 3
    // across and 2 down. Without "scale" the inherited values must stay, hence the flag.
    if (hasScale) pose.scaleX = pose.scaleY = scale;
    if (!number("scaleX", pose.scaleX, DocumentNumber::kScale) ||
        !number("scaleY", pose.scaleY, DocumentNumber::kScale))
        return false;
    if (node.contains("visible")) {
        if (!node["visible"].is_boolean()) {
            fault = "\"visible\" is not true or false";
            return false;
        }
        pose.visible = node["visible"].get<bool>();
    }
    return true;
}

// Reads a two-number list into a pair of fields. A missing key leaves both as they were, and the
// shape is checked before either is written.
bool readPair(const json& node, const char* key, float& a, float& b, DocumentNumber::Range range,
              std::string& fault, const std::string& where) {
    if (!node.contains(key)) return true;
    const json& value = node[key];
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        fault = std::string("\"") + key + "\" is not [a, b]";
        return false;
    }
    a = DocumentNumber::heldFloat(value[0].get<double>(), range, a, where, key);
    b = DocumentNumber::heldFloat(value[1].get<double>(), range, b, where, key);
    return true;
}

bool readBone(const json& node, BoneData& bone, std::string& fault, const std::string& file) {
    if (!node.is_object() || !node.contains("name") || !node["name"].is_string()) {
        fault = "a bone without a \"name\"";
        return false;
    }
    bone.name = node["name"].get<std::string>();
    const std::string where = file + ": bone \"" + bone.name + "\"";
    // A parent or image of the wrong kind is passed over like a missing one, leaving the bone on
    // the armature itself or without a picture. A malformed size, anchor, color or pose number
    // instead refuses the document.
    if (node.contains("parent") && node["parent"].is_string())
        bone.parent = node["parent"].get<std::string>();
    if (node.contains("image") && node["image"].is_string()) bone.image = node["image"].get<std::string>();
    if (!readPair(node, "size", bone.size.width, bone.size.height, DocumentNumber::kSize, fault, where) ||
        !readPair(node, "anchor", bone.anchor.x, bone.anchor.y, DocumentNumber::kFraction, fault, where)) {
        fault = "bone \"" + bone.name + "\": " + fault;
        return false;
    }
    if (node.contains("color")) {
        const json& c = node["color"];
        int64_t rgb[3] = {0, 0, 0};
        if (!c.is_array() || c.size() != 3 || !wholeNumber(c[0], rgb[0]) || !wholeNumber(c[1], rgb[1]) ||
            !wholeNumber(c[2], rgb[2])) {
            fault = "bone \"" + bone.name + "\": \"color\" is not [r, g, b]";
            return false;
        }
        // Whole numbers out of range are pulled in rather than refused: [300, -5, 128] becomes
        // (255, 0, 128). A part such as 12.5 is not whole and has already failed above.
        auto part = [](int64_t v) { return static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 255)); };
        bone.color = Color3B(part(rgb[0]), part(rgb[1]), part(rgb[2]));
    }
    // Read in 64 bits and clamped, so a huge value keeps its sign when narrowed to int. Anything
    // but a whole number leaves the default order of 0.
    int64_t z = 0;
    if (node.contains("z") && wholeNumber(node["z"], z))
        bone.z = static_cast<int>(std::clamp<int64_t>(z, INT_MIN, INT_MAX));
    if (!readPose(node, bone.rest, fault, where)) {
        fault = "bone \"" + bone.name + "\": " + fault;
        return false;
    }
    return true;
}

// Needs the armature's bones to be filled in already: each track is matched to a bone by name and
// begins from that bone's rest pose.
bool readMovement(const json& node, const ArmatureData& armature, MovementData& movement, std::string& fault,
                  const std::string& file) {
    if (!node.is_object() || !node.contains("name") || !node["name"].is_string()) {
        fault = "a movement without a \"name\"";
        return false;
    }
    movement.name = node["name"].get<std::string>();
    std::string where = "movement \"" + movement.name + "\": ";
    if (node.contains("duration")) {
        if (!node["duration"].is_number() || !(node["duration"].get<double>() > 0)) {
            fault = where + "\"duration\" is not a positive number";
            return false;
        }
        // Must be settled before the tracks are read, since key times are clamped to it. Without
        // the key the default of 1 stays.
        movement.duration =
            DocumentNumber::heldFloat(node["duration"].get<double>(), DocumentNumber::kSeconds,
                                      movement.duration, file + ": " + where, "duration");
    }
    // Anything other than a boolean true means played once; a wrong kind is not a fault.
    if (node.contains("loop")) movement.loop = node["loop"].is_boolean() && node["loop"].get<bool>();
    if (!node.contains("tracks")) return true;
    if (!node["tracks"].is_object()) {
        fault = where + "\"tracks\" is not an object";
        return false;
    }
    for (auto& [boneName, keys] : node["tracks"].items()) {
        // A named copy: lambdas cannot capture structured bindings on every compiler we build with.
        const std::string& wanted = boneName;
        auto bone = std::find_if(armature.bones.begin(), armature.bones.end(),
                                 [&](const BoneData& b) { return b.name == wanted; });
        if (bone == armature.bones.end()) {
            fault = where + "track for unknown bone \"" + boneName + "\"";
            return false;
        }
        // An empty list is refused because sampling a track reads its first and last key without
        // checking.
        if (!keys.is_array() || keys.empty()) {
            fault = where + "track \"" + boneName + "\" is not a list of keys";
            return false;
        }
        std::vector<KeyFrame> track;
        // Each key starts as a copy of the one before, and the first as a copy of the rest pose,
        // so a key need only name what changes. With x 10 in the first key and only a rotation in
        // the second, the second still has x 10.
        BonePose carried = bone->rest;
        for (const json& key : keys) {
            KeyFrame frame;
            frame.pose = carried;
            if (!key.is_object() || !key.contains("t") || !key["t"].is_number()) {
                fault = where + "a key of \"" + boneName + "\" has no time \"t\"";
                return false;
            }
            // Times are held between 0 and the duration: with a duration of 2, a key at 5 lands on
            // 2.
            frame.time =
                static_cast<float>(std::clamp(key["t"].get<double>(), 0.0, double{movement.duration}));
            // Compares the clamped times and refuses only a step back. Equal times pass, so two
            // keys beyond the end may both sit on the duration. Sampling relies on this order.
            if (!track.empty() && frame.time < track.back().time) {
                fault = where + "keys of \"" + boneName + "\" are not in time order";
                return false;
            }
            if (!readPose(key, frame.pose, fault, file + ": " + where + "\"" + boneName + "\"")) {
                fault = where + "\"" + boneName + "\": " + fault;
                return false;
            }
            if (key.contains("ease") && key["ease"].is_string()) frame.ease = key["ease"].get<std::string>();
            carried = frame.pose;
            track.push_back(frame);
        }
        movement.tracks[boneName] = std::move(track);
    }
    return true;
}

}  // namespace

ArmatureDataManager& ArmatureDataManager::getInstance() {
    static ArmatureDataManager instance;
    return instance;
}

bool ArmatureDataManager::parse(const std::string& text, const std::string& nameForErrors,
                                ArmatureData& out) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // and is handled by the test below.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        logError("%s: not a JSON object", nameForErrors.c_str());
        return false;
    }
    ArmatureData data;
    if (doc.contains("name") && doc["name"].is_string()) data.name = doc["name"].get<std::string>();
    std::string fault;
    std::set<std::string> boneNames;
    if (!doc.contains("bones") || !doc["bones"].is_array()) {
        logError("%s: no \"bones\" list", nameForErrors.c_str());
        return false;
    }
    for (const json& node : doc["bones"]) {
        BoneData bone;
        if (!readBone(node, bone, fault, nameForErrors)) {
            logError("%s: %s", nameForErrors.c_str(), fault.c_str());
            return false;
        }
        // Checked before the bone's own name is added, so a bone naming itself as parent is
        // refused too. This keeps parents ahead of children and rules out cycles, which building
        // the sprites relies on.
        if (!bone.parent.empty() && boneNames.count(bone.parent) == 0) {
            logError("%s: bone \"%s\" names parent \"%s\" before it is defined", nameForErrors.c_str(),
                     bone.name.c_str(), bone.parent.c_str());
            return false;
        }
        if (!boneNames.insert(bone.name).second) {
            logError("%s: bone \"%s\" defined twice", nameForErrors.c_str(), bone.name.c_str());
            return false;
        }
        data.bones.push_back(bone);
    }
    if (doc.contains("movements")) {
        if (!doc["movements"].is_array()) {
            logError("%s: \"movements\" is not a list", nameForErrors.c_str());
            return false;
        }
        // The bones are complete by now, so a track may name any of them.
        for (const json& node : doc["movements"]) {
            MovementData movement;
            if (!readMovement(node, data, movement, fault, nameForErrors)) {
                logError("%s: %s", nameForErrors.c_str(), fault.c_str());
                return false;
            }
            data.movements.push_back(std::move(movement));
        }
    }
    // The result is handed over only here; after a failure the caller's object is unchanged.
    out = std::move(data);
    return true;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& file) {
    // Registering the same file again (callers may do it before each use) reads nothing.
    if (_armatures.count(baseName(file)) != 0 && _files.count(file) != 0) return true;
    FileUtils& files = FileUtils::getInstance();
    std::string source = file;
    if (!files.isFileExist(source)) {
        size_t dot = file.find_last_of('.');
        // Swaps the extension when the named file does not exist: "anim/hero.xml" is then looked
        // for as "anim/hero.json", and a name without a dot just gains ".json".
        std::string json = (dot == std::string::npos ? file : file.substr(0, dot)) + ".json";
        if (!files.isFileExist(json)) {
            logError("%s: animation file not found", file.c_str());
            return false;
        }
        source = json;
    }
    ArmatureData data;
    if (!parse(files.getStringFromFile(source), source, data)) return false;
    // Taken from the name asked for, and it wins over the name inside the document, because the
    // early return above checks for the entry under this same base name.
    std::string name = baseName(file);
    if (!data.name.empty() && data.name != name) {
        logWarning("%s: armature is named \"%s\"; registered as \"%s\"", source.c_str(), data.name.c_str(),
                   name.c_str());
    }
    addArmatureData(name, std::move(data));
    // Records the name as the caller gave it, not the file actually found, so the next call with
    // the same name matches. It happens only after success, so a failed file is tried again.
    _files.insert(file);
    return true;
}

// Replaces an entry of the same name. Armatures already built hold their own shared pointer, so
// they go on with the old data, and the movement pointers into it stay valid.
void ArmatureDataManager::addArmatureData(const std::string& name, ArmatureData data) {
    data.name = name;
    _armatures[name] = std::make_shared<const ArmatureData>(std::move(data));
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto found = _armatures.find(name);
    return found == _armatures.end() ? nullptr : found->second;
}

// Also forgets the files that share this base name, so registering one of them later reads it
// afresh. Armatures in use keep their data alive.
void ArmatureDataManager::removeArmatureData(const std::string& name) {
    _armatures.erase(name);
    // Steps on with the iterator erase returns, since the erased one is no longer valid.
    for (auto it = _files.begin(); it != _files.end();)
        it = baseName(*it) == name ? _files.erase(it) : std::next(it);
}

void ArmatureDataManager::clear() {
    _armatures.clear();
    _files.clear();
}

}  // namespace velk
