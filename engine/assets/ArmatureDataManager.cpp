#include "engine/assets/ArmatureDataManager.h"

#include "engine/assets/FileUtils.h"
#include "engine/services/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>

namespace velk {

namespace {

using nlohmann::json;

std::string baseName(const std::string& file) {
    size_t slash = file.find_last_of('/');
    std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Reads the pose fields present in [node] over [pose]. False when one is of the wrong kind.
bool readPose(const json& node, BonePose& pose, std::string& fault) {
    auto number = [&](const char* key, float& out) {
        if (!node.contains(key)) return true;
        if (!node[key].is_number()) {
            fault = std::string("\"") + key + "\" is not a number";
            return false;
        }
        float value = node[key].get<float>();
        if (!std::isfinite(value)) {
            fault = std::string("\"") + key + "\" is not finite";
            return false;
        }
        out = value;
        return true;
    };
    float scale = 0.0f;
    bool hasScale = node.contains("scale");
    if (!number("x", pose.position.x) || !number("y", pose.position.y) ||
        !number("rotation", pose.rotation) || !number("scale", scale) || !number("opacity", pose.opacity)) {
        return false;
    }
    if (hasScale) pose.scaleX = pose.scaleY = scale;
    if (!number("scaleX", pose.scaleX) || !number("scaleY", pose.scaleY)) return false;
    pose.opacity = std::clamp(pose.opacity, 0.0f, 255.0f);
    if (node.contains("visible")) {
        if (!node["visible"].is_boolean()) {
            fault = "\"visible\" is not true or false";
            return false;
        }
        pose.visible = node["visible"].get<bool>();
    }
    return true;
}

bool readPair(const json& node, const char* key, float& a, float& b, std::string& fault) {
    if (!node.contains(key)) return true;
    const json& value = node[key];
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        fault = std::string("\"") + key + "\" is not [a, b]";
        return false;
    }
    a = value[0].get<float>();
    b = value[1].get<float>();
    return true;
}

bool readBone(const json& node, BoneData& bone, std::string& fault) {
    if (!node.is_object() || !node.contains("name") || !node["name"].is_string()) {
        fault = "a bone without a \"name\"";
        return false;
    }
    bone.name = node["name"].get<std::string>();
    if (node.contains("parent") && node["parent"].is_string())
        bone.parent = node["parent"].get<std::string>();
    if (node.contains("image") && node["image"].is_string()) bone.image = node["image"].get<std::string>();
    if (!readPair(node, "size", bone.size.width, bone.size.height, fault) ||
        !readPair(node, "anchor", bone.anchor.x, bone.anchor.y, fault)) {
        fault = "bone \"" + bone.name + "\": " + fault;
        return false;
    }
    if (node.contains("color")) {
        const json& c = node["color"];
        if (!c.is_array() || c.size() != 3 || !c[0].is_number_integer() || !c[1].is_number_integer() ||
            !c[2].is_number_integer()) {
            fault = "bone \"" + bone.name + "\": \"color\" is not [r, g, b]";
            return false;
        }
        bone.color = Color3B(static_cast<uint8_t>(std::clamp(c[0].get<int>(), 0, 255)),
                             static_cast<uint8_t>(std::clamp(c[1].get<int>(), 0, 255)),
                             static_cast<uint8_t>(std::clamp(c[2].get<int>(), 0, 255)));
    }
    if (node.contains("z") && node["z"].is_number_integer()) bone.z = node["z"].get<int>();
    if (!readPose(node, bone.rest, fault)) {
        fault = "bone \"" + bone.name + "\": " + fault;
        return false;
    }
    return true;
}

bool readMovement(const json& node, const ArmatureData& armature, MovementData& movement,
                  std::string& fault) {
    if (!node.is_object() || !node.contains("name") || !node["name"].is_string()) {
        fault = "a movement without a \"name\"";
        return false;
    }
    movement.name = node["name"].get<std::string>();
    std::string where = "movement \"" + movement.name + "\": ";
    if (node.contains("duration")) {
        if (!node["duration"].is_number() || !(node["duration"].get<float>() > 0)) {
            fault = where + "\"duration\" is not a positive number";
            return false;
        }
        movement.duration = node["duration"].get<float>();
    }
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
        if (!keys.is_array() || keys.empty()) {
            fault = where + "track \"" + boneName + "\" is not a list of keys";
            return false;
        }
        std::vector<KeyFrame> track;
        BonePose carried = bone->rest;
        for (const json& key : keys) {
            KeyFrame frame;
            frame.pose = carried;
            if (!key.is_object() || !key.contains("t") || !key["t"].is_number()) {
                fault = where + "a key of \"" + boneName + "\" has no time \"t\"";
                return false;
            }
            frame.time = std::clamp(key["t"].get<float>(), 0.0f, movement.duration);
            if (!track.empty() && frame.time < track.back().time) {
                fault = where + "keys of \"" + boneName + "\" are not in time order";
                return false;
            }
            if (!readPose(key, frame.pose, fault)) {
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
        if (!readBone(node, bone, fault)) {
            logError("%s: %s", nameForErrors.c_str(), fault.c_str());
            return false;
        }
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
        for (const json& node : doc["movements"]) {
            MovementData movement;
            if (!readMovement(node, data, movement, fault)) {
                logError("%s: %s", nameForErrors.c_str(), fault.c_str());
                return false;
            }
            data.movements.push_back(std::move(movement));
        }
    }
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
        std::string json = (dot == std::string::npos ? file : file.substr(0, dot)) + ".json";
        if (!files.isFileExist(json)) {
            logError("%s: animation file not found", file.c_str());
            return false;
        }
        source = json;
    }
    ArmatureData data;
    if (!parse(files.getStringFromFile(source), source, data)) return false;
    std::string name = baseName(file);
    if (!data.name.empty() && data.name != name) {
        logWarning("%s: armature is named \"%s\"; registered as \"%s\"", source.c_str(), data.name.c_str(),
                   name.c_str());
    }
    data.name = name;
    _armatures[name] = std::make_shared<const ArmatureData>(std::move(data));
    _files.insert(file);
    return true;
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto found = _armatures.find(name);
    return found == _armatures.end() ? nullptr : found->second;
}

void ArmatureDataManager::removeArmatureData(const std::string& name) {
    _armatures.erase(name);
    for (auto it = _files.begin(); it != _files.end();)
        it = baseName(*it) == name ? _files.erase(it) : std::next(it);
}

void ArmatureDataManager::clear() {
    _armatures.clear();
    _files.clear();
}

}  // namespace velk
