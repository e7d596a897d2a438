/*
 * Builds a tree of sprites from a list of bones and moves it to poses sampled from key frames. A
 * shared, constant description is looked up by name, one sprite is made per bone and hung under
 * its parent bone's sprite, and the rest pose is applied. After that each update goes to the
 * animation member, which calls back into applyPose with a movement and a time. Sprites are found
 * by bone name, so names must be unique and parents must come before their children.
 */
#include "engine/assets/Armature.h"

#include "engine/assets/ArmatureDataManager.h"
#include "engine/services/Log.h"
#include "engine/ui/ShapeTexture.h"
#include "engine/ui/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace velk {

namespace {

float eased(const std::string& ease, float t) {
    if (ease == "in") return t * t;
    if (ease == "out") return 1.0f - (1.0f - t) * (1.0f - t);
    if (ease == "inout") return t * t * (3.0f - 2.0f * t);
    return t;
}

// Samples a track, which must hold at least one key; times outside it give the first or last pose.
// With rotation 0 at time 0 and 90 at time 2, time 0.5 and ease "in" give t = 0.25, eased to
// 0.0625, so a rotation of 5.625.
BonePose poseAt(const std::vector<KeyFrame>& keys, float time) {
    if (time <= keys.front().time) return keys.front().pose;
    if (time >= keys.back().time) return keys.back().pose;
    // After the two returns above, the loop ends on the first key not before the time, so the time
    // lies after key a and no later than key b.
    size_t next = 1;
    while (next < keys.size() && keys[next].time < time) ++next;
    const KeyFrame& a = keys[next - 1];
    const KeyFrame& b = keys[next];
    float span = b.time - a.time;
    float t = span > 0 ? eased(a.ease, (time - a.time) / span) : 1.0f;
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    BonePose pose;
    pose.position =
        Vec2(mix(a.pose.position.x, b.pose.position.x), mix(a.pose.position.y, b.pose.position.y));
    pose.rotation = mix(a.pose.rotation, b.pose.rotation);
    pose.scaleX = mix(a.pose.scaleX, b.pose.scaleX);
    pose.scaleY = mix(a.pose.scaleY, b.pose.scaleY);
    pose.opacity = mix(a.pose.opacity, b.pose.opacity);
    // A flag cannot be blended, so the earlier key's value holds for the whole stretch.
    pose.visible = a.pose.visible;
    return pose;
}

SpriteFrame* frameForBone(const BoneData& bone) {
    if (bone.image.rfind("shape:", 0) == 0) {
        // Width and height fall back to 64 separately: a shape of size 100 by 0 is made 100 by 64.
        int w = bone.size.width > 0 ? static_cast<int>(bone.size.width) : 64;
        int h = bone.size.height > 0 ? static_cast<int>(bone.size.height) : 64;
        Texture2D* texture = ShapeTexture::get(bone.image.substr(6), w, h);
        if (texture != nullptr) return SpriteFrame::createWithTexture(texture);
        return SpriteFrameCache::getInstance().getPlaceholderFrame();
    }
    if (bone.image.empty()) return nullptr;
    return SpriteFrameCache::getInstance().getSpriteFrameOrPlaceholder(bone.image);
}

}  // namespace

Armature* Armature::create(const std::string& name) {
    std::shared_ptr<const ArmatureData> data = ArmatureDataManager::getInstance().getArmatureData(name);
    if (!data) {
        logError("armature \"%s\" is not registered", name.c_str());
        return nullptr;
    }
    auto* armature = new (std::nothrow) Armature();
    if (armature == nullptr) return nullptr;
    // On failure the new object has not been autoreleased yet, so it is released by hand.
    if (!armature->initWithData(std::move(data))) {
        armature->release();
        return nullptr;
    }
    armature->autorelease();
    return armature;
}

bool Armature::initWithData(std::shared_ptr<const ArmatureData> data) {
    if (!Node::init()) return false;
    _data = std::move(data);
    setName(_data->name);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    for (const BoneData& bone : _data->bones) {
        Sprite* sprite = Sprite::create();
        if (sprite == nullptr) return false;
        if (SpriteFrame* frame = frameForBone(bone)) sprite->setSpriteFrame(frame);
        // Set after the frame so that the bone's own size has the last word; it needs both sides
        // above zero.
        if (bone.size.width > 0 && bone.size.height > 0) sprite->setContentSize(bone.size);
        sprite->setName(bone.name);
        sprite->setAnchorPoint(bone.anchor);
        sprite->setColor(bone.color);
        // Opacity reaches child bones; colours stay each bone's own.
        sprite->setCascadeOpacityEnabled(true);
        Node* parent = this;
        // The lookup yields null for a parent not built yet, which is why the bone order matters
        // here.
        if (!bone.parent.empty()) parent = _bones[bone.parent].get();
        parent->addChild(sprite, bone.z);
        _bones[bone.name] = sprite;
    }
    applyPose(nullptr, 0.0f);
    scheduleUpdate();
    return true;
}

Sprite* Armature::getBone(const std::string& name) const {
    auto found = _bones.find(name);
    return found == _bones.end() ? nullptr : found->second.get();
}

void Armature::applyPose(const MovementData* movement, float time) {
    for (const BoneData& bone : _data->bones) {
        Sprite* sprite = getBone(bone.name);
        if (sprite == nullptr) continue;
        BonePose pose = bone.rest;
        if (movement != nullptr) {
            auto track = movement->tracks.find(bone.name);
            if (track != movement->tracks.end()) pose = poseAt(track->second, time);
        }
        // A child bone's position counts from its parent's anchor point: with that anchor at (20,
        // 10), a pose at (5, 0) is placed at (25, 10).
        Vec2 origin = bone.parent.empty() ? Vec2::ZERO : sprite->getParent()->getAnchorPointInPoints();
        sprite->setPosition(origin + pose.position);
        sprite->setRotation(pose.rotation);
        sprite->setScaleX(pose.scaleX);
        sprite->setScaleY(pose.scaleY);
        // Clamped before the narrowing cast, which would otherwise wrap a value such as 256 to 0.
        sprite->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(pose.opacity, 0.0f, 255.0f))));
        sprite->setVisible(pose.visible);
    }
}

void Armature::update(float dt) { _animation.update(dt); }

}  // namespace velk
