#pragma once

// A particle emitter described by a key-value document of the content pack. Particles live in the
// emitter's own space (they move and turn with the node). With auto-remove on, the system removes
// itself from its parent once its emission time is over and its last particle has died.
//
// Document keys (all optional; angles in degrees, 0 = +x, counter-clockwise; sizes in pixels;
// colours "r,g,b,a" with 0..255 parts):
//   texture            frame or image name; empty or "shape:<kind>" draws a built-in shape (glow)
//   duration           seconds of emission, -1 = forever                      (default -1)
//   emitRate           particles per second                                   (default 10)
//   maxCount           particles alive at once                                (default 100)
//   life, lifeVariance                                                      (1, 0)
//   speed, speedVariance                                                     (100, 0)
//   angle, angleVariance                                                     (90, 0)
//   gravityX, gravityY   acceleration in pixels per second squared            (0, 0)
//   spreadX, spreadY     half-size of the area particles start in             (0, 0)
//   startSize, startSizeVariance, endSize, endSizeVariance  (endSize -1 = start size) (16, 0, -1, 0)
//   startColor, startColorVariance, endColor                                 (white, 0, start)
//   spinStart, spinEnd   clockwise degrees over the particle's life           (0, 0)
//   additive             true for light-like blending                          (false)

#include "engine/assets/Value.h"
#include "engine/core/Node.h"
#include "engine/ui/SpriteFrame.h"

#include <random>
#include <string>
#include <vector>

namespace velk {

struct ParticleDescription {
    std::string texture;
    float duration = -1.0f;
    float emitRate = 10.0f;
    int maxCount = 100;
    float life = 1.0f, lifeVariance = 0.0f;
    float speed = 100.0f, speedVariance = 0.0f;
    float angle = 90.0f, angleVariance = 0.0f;
    Vec2 gravity;
    Vec2 spread;
    float startSize = 16.0f, startSizeVariance = 0.0f;
    float endSize = -1.0f, endSizeVariance = 0.0f;
    Color4F startColor, startColorVariance{0, 0, 0, 0}, endColor;
    bool hasEndColor = false;
    float spinStart = 0.0f, spinEnd = 0.0f;
    bool additive = false;
};

class ParticleSystem : public Node {
public:
    // Null (logged) when the document is missing or damaged. Each document is read once and
    // its description kept (a damaged one is not read again) until clearCache().
    static ParticleSystem* create(const std::string& file);
    static ParticleSystem* createWithDescription(const ParticleDescription& description);
    // Reads a document into a description; false (logged) when it is missing or damaged.
    static bool readDescription(const std::string& file, ParticleDescription& out);
    // The same from a document already read; `file` names it in log lines.
    static bool readDescription(const ValueMap& document, const std::string& file, ParticleDescription& out);
    // Forgets the kept descriptions (they belong to the search paths they were read through).
    static void clearCache();
    // Each system draws from a sequence of its own, seeded from a process-wide chain of seeds;
    // this puts the chain back to its start, as in a fresh process (engine resets).
    static void resetSeeds();

    bool initWithDescription(const ParticleDescription& description);

    void setAutoRemoveOnFinish(bool autoRemove) { _autoRemove = autoRemove; }
    bool isAutoRemoveOnFinish() const { return _autoRemove; }
    // Emitting: stop lets the living particles fade out; reset starts emission again.
    void stopSystem();
    void resetSystem();
    bool isActive() const { return _emitting; }
    size_t getParticleCount() const { return _particles.size(); }
    const ParticleDescription& getDescription() const { return _description; }

    void update(float dt) override;
    void draw(Renderer& renderer, const DrawState& state) const override;

protected:
    ParticleSystem() = default;

private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0.0f;
        float life = 1.0f;
        float startSize = 0.0f, endSize = 0.0f;
        Color4F startColor, endColor;
        float spinStart = 0.0f, spinEnd = 0.0f;
    };

    void emit();
    float vary(float base, float variance);

    ParticleDescription _description;
    RefPtr<SpriteFrame> _frame;
    std::vector<Particle> _particles;
    // Each system its own sequence, the game's generators untouched; drawn with our own range
    // reduction, since the standard distributions differ between libraries.
    std::minstd_rand _random;
    float _elapsed = 0.0f;
    float _emitCarry = 0.0f;
    bool _emitting = true;
    bool _autoRemove = false;
};

}  // namespace velk
