#pragma once

// A skeletal animation node built from registered animation data (ArmatureDataManager): one
// picture node per bone, posed by the playing movement. Until something is played it shows the
// rest pose. Opacity cascades from the armature through its bones, so a fading parent with
// cascading on fades the whole armature.

#include "engine/assets/ArmatureAnimation.h"
#include "engine/assets/ArmatureData.h"
#include "engine/core/Node.h"
#include "engine/ui/Sprite.h"

#include <map>
#include <memory>
#include <string>

namespace velk {

class Armature : public Node {
public:
    // Null (logged) when no data of that name is registered.
    static Armature* create(const std::string& name);

    ArmatureAnimation* getAnimation() { return &_animation; }
    const ArmatureData& getArmatureData() const { return *_data; }
    // The picture node of a bone, or null.
    Sprite* getBone(const std::string& name) const;

    // Poses every bone for [movement] at [time] (the rest pose for a null movement).
    void applyPose(const MovementData* movement, float time);

    void update(float dt) override;

protected:
    Armature() : _animation(*this) {}

private:
    bool initWithData(std::shared_ptr<const ArmatureData> data);

    std::shared_ptr<const ArmatureData> _data;
    std::map<std::string, RefPtr<Sprite>> _bones;
    ArmatureAnimation _animation;
};

}  // namespace velk
