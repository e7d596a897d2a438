/*
 * Fills the picture caches by creating each kind of object once and dropping it again. preload
 * runs through the ball types with their skills and effects, then through the name tables for
 * frames, textures, particles, armatures and layouts. A new picture used in play needs its name in
 * the matching table, or its first showing has to load it.
 */
#include "game/LevelPictures.h"

#include "chain/Ball.h"

#include "engine/assets/Armature.h"
#include "engine/assets/ArmatureDataManager.h"
#include "engine/assets/LayoutReader.h"
#include "engine/assets/ParticleSystem.h"
#include "engine/core/Ref.h"
#include "engine/ui/SpriteFrameCache.h"
#include "engine/ui/TextureCache.h"

namespace {

// Drawn by the chains, the pop-ups, the star bar and the shooters' aim (chain/GameLine*.cpp,
// chain/ScorePopup.cpp, game/GameSceneScore.cpp, shooter/Emitter.cpp).
const char* const kFrames[] = {"star.png",      "failureprotection.png", "good.png", "great.png",
                               "perfect.png",   "wonderful.png",         "add.png",  "middlebstars.png",
                               "crosshair.png", "shizixing.png"};
const char* const kTextures[] = {"scorenum.png"};
const char* const kParticles[] = {"particles/fire.plist"};
// Ice (chain/GameLineCrush.cpp), burst and slow-down (game/GameSceneSkill.cpp).
const char* const kArmatures[] = {"Icecubes", "baozha", "NewAnimation"};
const char* const kLayouts[] = {"UI/Laser.csb"};

}  // namespace

void LevelPictures::preload() {
    // Counting from BALL_CYAN to BALL_WILD relies on the enum values having no gaps that matter; a
    // type that yields no ball is skipped.
    for (int type = BALL_CYAN; type <= BALL_WILD; ++type) {
        velk::RefPtr<Ball> ball(Ball::create(static_cast<Ball_Type>(type)));
        if (!ball) continue;
        // One ball takes on each skill in turn, since setting the skill is enough and no separate
        // ball is needed.
        for (int skill = SKILL_BURST; skill <= SKILL_LASER; ++skill)
            ball->setSkill(static_cast<GameSkill>(skill));
        for (Ball_Effect effect : {EFFECT_ICE, EFFECT_GIFT}) ball->setEffectType(effect);
    }
    velk::SpriteFrameCache& frames = velk::SpriteFrameCache::getInstance();
    for (const char* name : kFrames) frames.getSpriteFrameByName(name);
    for (const char* name : kTextures) velk::TextureCache::getInstance().addImage(name);
    // Made and dropped at once: what stays is the read document and its picture.
    for (const char* name : kParticles)
        velk::RefPtr<velk::ParticleSystem> fire(velk::ParticleSystem::create(name));
    velk::ArmatureDataManager& armatures = velk::ArmatureDataManager::getInstance();
    for (const char* name : kArmatures) {
        // Registering comes first because the armature is created from its bare name.
        armatures.addArmatureFileInfo(std::string("animation/") + name + ".csb");
        velk::RefPtr<velk::Armature> armature(velk::Armature::create(name));
    }
    for (const char* name : kLayouts) velk::RefPtr<velk::Node> layout(velk::LayoutReader::load(name));
}
