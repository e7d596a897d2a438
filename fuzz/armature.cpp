// Animation documents: the reader, an armature built from what it read, and every movement
// played through.

#include "engine/assets/Armature.h"

#include "FuzzSupport.h"

#include "engine/assets/ArmatureAnimation.h"
#include "engine/assets/ArmatureDataManager.h"
#include "engine/core/Ref.h"
#include "engine/ui/TextureCache.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velk::ArmatureData parsed;
    if (!velk::ArmatureDataManager::parse(fuzz::text(data, size), "animation/fuzz.json", parsed)) return 0;
    std::vector<std::string> movements;
    for (const velk::MovementData& movement : parsed.movements) movements.push_back(movement.name);
    velk::ArmatureDataManager& manager = velk::ArmatureDataManager::getInstance();
    manager.addArmatureData("fuzz", std::move(parsed));
    velk::RefPtr<velk::Armature> armature(velk::Armature::create("fuzz"));
    if (armature) {
        for (const std::string& movement : movements) {
            armature->getAnimation()->play(movement, -1, 0);
            for (int frame = 0; frame < 8; ++frame) armature->update(0.25f);
        }
    }
    armature = nullptr;
    manager.removeArmatureData("fuzz");
    velk::AutoreleasePool::getInstance().clear();
    // Shapes are cached per size; a game draws a handful, the fuzzer thousands.
    velk::TextureCache::getInstance().removeAllTextures();
    return 0;
}
