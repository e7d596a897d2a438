// Particle documents: the document reader, the description and a system run for a while.

#include "FuzzSupport.h"

#include "engine/assets/ParticleSystem.h"
#include "engine/assets/PropertyList.h"
#include "engine/core/Ref.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const velk::ValueMap doc = velk::PropertyList::parse(fuzz::text(data, size), "particles/fuzz.plist");
    velk::ParticleDescription description;
    // A document that gives no description ends the run here, before any system is built.
    if (!velk::ParticleSystem::readDescription(doc, "particles/fuzz.plist", description)) return 0;
    velk::RefPtr<velk::ParticleSystem> system(velk::ParticleSystem::createWithDescription(description));
    if (system) {
        // Thirty steps of 1/30 s add up to one second of simulated time.
        for (int frame = 0; frame < 30; ++frame) system->update(1.0f / 30.0f);
    }
    // The reference goes first and the pool after it, so objects of this input do not last into
    // the next one.
    system = nullptr;
    velk::AutoreleasePool::getInstance().clear();
    return 0;
}
