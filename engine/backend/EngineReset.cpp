/*
 * Puts the engine's process-wide singletons back to their start-up state, in an order that
 * matters. The full reset ends the scenes and the sound, then runs the services reset, then
 * empties the autorelease pool. The services reset can also run alone under a live director.
 */
#include "engine/backend/EngineReset.h"

#include "engine/assets/ArmatureDataManager.h"
#include "engine/assets/LayoutReader.h"
#include "engine/assets/ParticleSystem.h"
#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/services/Analytics.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/Clock.h"
#include "engine/services/Device.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HostBridge.h"
#include "engine/services/Random.h"
#include "engine/services/UserDefault.h"
#include "engine/ui/FontMap.h"
#include "engine/ui/SpriteFrameCache.h"
#include "engine/ui/TextureCache.h"

namespace velk {

void resetEngine() {
    // Scenes first: nodes leaving the stage may still call on services and caches.
    Director::getInstance()->reset();
    AudioEngine::getInstance().reset();
    resetEngineServices();
    // Last, so objects that the steps above left in the pool go too.
    AutoreleasePool::getInstance().clear();
}

void resetEngineServices() {
    UserDefault::getInstance().openInMemory();
    Random::reset();
    ParticleSystem::resetSeeds();
    Clock::getInstance().useSystemClock();
    Analytics::setInstance(nullptr);
    Device::reset();
    HostBridge::getInstance().reset();
    FileUtils::getInstance().setSearchPaths({});
    FileUtils::getInstance().setWritablePath("");

    // Parsed documents and pictures belong to the search paths they were found through.
    LayoutReader::clearCache();
    // A separate step from clearing the cache, because the lookup is installed by a caller and not
    // read from a document.
    LayoutReader::setTextLookup(nullptr);
    ParticleSystem::clearCache();
    ArmatureDataManager::getInstance().clear();
    SpriteFrameCache::getInstance().removeAllSpriteFrames();
    TextureCache::getInstance().removeAllTextures();
    FontMap::getInstance().reset();
}

}  // namespace velk
