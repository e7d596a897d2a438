/*
 * Reads particle descriptions from property lists, keeps them by file name, and runs emitters
 * built from them. Each emitter copies its description, takes a seed from a shared chain and picks
 * its frame at init. From then on update() ages and moves the particles, drops the dead, emits new
 * ones and finally may detach the node; draw() only reads that state and turns each visible
 * particle into two triangles. The description cache and the seed chain are shared by the whole
 * process, with no locking here.
 */
#include "engine/assets/ParticleSystem.h"

#include "engine/assets/DocumentNumber.h"
#include "engine/assets/PropertyList.h"
#include "engine/core/Renderer.h"
#include "engine/services/Log.h"
#include "engine/ui/ShapeTexture.h"
#include "engine/ui/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <new>
#include <optional>

namespace velk {

namespace {

constexpr uint32_t kFirstSeed = 12345;

uint32_t& seedChain() {
    static uint32_t seed = kFirstSeed;
    return seed;
}

// Advances the chain by one step, with unsigned wrap-around, and hands out the value with its
// lowest bit set; the chain itself keeps the unaltered value. From 12345 the first seed is
// 3554416255. Seeds depend on the order in which systems are initialised.
uint32_t nextSeed() {
    // Each system its own sequence, the same in every run; the game's generators stay untouched.
    uint32_t& seed = seedChain();
    seed = seed * 1103515245u + 12345u;
    return seed | 1u;
}

// Read documents by name; an empty optional for one that could not be read.
std::map<std::string, std::optional<ParticleDescription>>& descriptions() {
    static std::map<std::string, std::optional<ParticleDescription>> cache;
    return cache;
}

bool readColor(const ValueMap& doc, const char* key, Color4F& out, const std::string& file) {
    auto found = doc.find(key);
    if (found == doc.end()) return false;
    // Alpha starts at 255 so that a colour of three parts is opaque: "255,0,0" gives (1, 0, 0, 1).
    // On failure the output colour is left as it was.
    int r = 0, g = 0, b = 0, a = 255;
    std::string text = found->second.asString();
    int parts = std::sscanf(text.c_str(), "%d,%d,%d,%d", &r, &g, &b, &a);
    if (parts < 3) {
        logError("%s: %s \"%s\" is not \"r,g,b,a\"", file.c_str(), key, text.c_str());
        return false;
    }
    auto unit = [](int v) { return std::clamp(v, 0, 255) / 255.0f; };
    out = Color4F(unit(r), unit(g), unit(b), unit(a));
    return true;
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

uint8_t toByte(float unit) {
    return static_cast<uint8_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

void ParticleSystem::resetSeeds() { seedChain() = kFirstSeed; }

bool ParticleSystem::readDescription(const std::string& file, ParticleDescription& d) {
    ValueMap doc = PropertyList::readFile(file);
    // An empty map is how PropertyList reports a failure, so a sound document with an empty dict
    // is refused here too.
    if (doc.empty()) {
        logError("%s: particle document missing, damaged or empty", file.c_str());
        return false;
    }
    return readDescription(doc, file, d);
}

bool ParticleSystem::readDescription(const ValueMap& doc, const std::string& file, ParticleDescription& d) {
    // Every number is held to what it measures (DocumentNumber); -1 keeps its special meaning
    // for the duration (forever) and the end size (the start size).
    using Range = DocumentNumber::Range;
    constexpr Range kDuration{-1.0, DocumentNumber::kSeconds.highest};
    constexpr Range kEndSize{-1.0, DocumentNumber::kSize.highest};
    constexpr Range kRate{0.0, DocumentNumber::kCount.highest};
    // A missing key returns before anything is written, so the field keeps the value the caller's
    // description came in with. That is how the struct's defaults take effect.
    auto number = [&](const char* key, float& out, Range range) {
        auto found = doc.find(key);
        if (found == doc.end()) return;
        out = DocumentNumber::heldFloat(found->second.asDouble(), range, out, file, key);
    };
    auto found = doc.find("texture");
    if (found != doc.end()) d.texture = found->second.asString();
    number("duration", d.duration, kDuration);
    number("emitRate", d.emitRate, kRate);
    // The count passes through a float because the helper writes floats; the cast back drops any
    // fraction.
    float maxCount = static_cast<float>(d.maxCount);
    number("maxCount", maxCount, DocumentNumber::kCount);
    d.maxCount = static_cast<int>(maxCount);
    number("life", d.life, DocumentNumber::kSeconds);
    number("lifeVariance", d.lifeVariance, DocumentNumber::kSeconds);
    number("speed", d.speed, DocumentNumber::kCoordinate);
    number("speedVariance", d.speedVariance, DocumentNumber::kCoordinate);
    number("angle", d.angle, DocumentNumber::kAngle);
    number("angleVariance", d.angleVariance, DocumentNumber::kAngle);
    number("gravityX", d.gravity.x, DocumentNumber::kCoordinate);
    number("gravityY", d.gravity.y, DocumentNumber::kCoordinate);
    number("spreadX", d.spread.x, DocumentNumber::kCoordinate);
    number("spreadY", d.spread.y, DocumentNumber::kCoordinate);
    number("startSize", d.startSize, DocumentNumber::kSize);
    number("startSizeVariance", d.startSizeVariance, DocumentNumber::kSize);
    number("endSize", d.endSize, kEndSize);
    number("endSizeVariance", d.endSizeVariance, DocumentNumber::kSize);
    number("spinStart", d.spinStart, DocumentNumber::kAngle);
    number("spinEnd", d.spinEnd, DocumentNumber::kAngle);
    readColor(doc, "startColor", d.startColor, file);
    readColor(doc, "startColorVariance", d.startColorVariance, file);
    // Set from the result in both directions: a missing or malformed end colour clears the flag,
    // and emit() then ends each particle in its own start colour.
    d.hasEndColor = readColor(doc, "endColor", d.endColor, file);
    found = doc.find("additive");
    if (found != doc.end()) d.additive = found->second.asBool();
    if (d.life <= 0) {
        logError("%s: life %g is not positive; using 1", file.c_str(), static_cast<double>(d.life));
        d.life = 1.0f;
    }
    return true;
}

ParticleSystem* ParticleSystem::create(const std::string& file) {
    auto found = descriptions().find(file);
    if (found == descriptions().end()) {
        ParticleDescription description;
        std::optional<ParticleDescription> read;
        // A failed read is stored as an empty optional, so later calls for the same name answer
        // null without reading or logging again until clearCache().
        if (readDescription(file, description)) read = description;
        found = descriptions().emplace(file, std::move(read)).first;
    }
    if (!found->second) return nullptr;
    return createWithDescription(*found->second);
}

void ParticleSystem::clearCache() { descriptions().clear(); }

ParticleSystem* ParticleSystem::createWithDescription(const ParticleDescription& description) {
    auto* system = new (std::nothrow) ParticleSystem();
    if (system == nullptr) return nullptr;
    if (!system->initWithDescription(description)) {
        system->release();
        return nullptr;
    }
    system->autorelease();
    return system;
}

bool ParticleSystem::initWithDescription(const ParticleDescription& description) {
    if (!Node::init()) return false;
    // A copy, so clearing the cache does not disturb systems that are already running.
    _description = description;
    _random.seed(nextSeed());
    const std::string& texture = description.texture;
    if (texture.empty() || texture.rfind("shape:", 0) == 0) {
        // The prefix "shape:" has 6 characters, so "shape:ring" asks for "ring". When that kind
        // yields no texture, the glow is used instead.
        std::string kind = texture.empty() ? "glow" : texture.substr(6);
        Texture2D* shape = ShapeTexture::get(kind, 64, 64);
        if (shape == nullptr) shape = ShapeTexture::get("glow", 64, 64);
        _frame = SpriteFrame::createWithTexture(shape);
    } else {
        _frame = SpriteFrameCache::getInstance().getSpriteFrameOrPlaceholder(texture);
    }
    // Only the space set aside up front is capped at 1000; with a larger maxCount the vector grows
    // as particles arrive.
    _particles.reserve(static_cast<size_t>(std::min(description.maxCount, 1000)));
    scheduleUpdate();
    return true;
}

void ParticleSystem::stopSystem() { _emitting = false; }

// Drops the living particles at once and restarts the duration. The random generator is not
// reseeded, so the new run continues the sequence instead of repeating the first.
void ParticleSystem::resetSystem() {
    _emitting = true;
    _elapsed = 0.0f;
    _emitCarry = 0.0f;
    _particles.clear();
}

float ParticleSystem::vary(float base, float variance) {
    // No number is drawn when there is no variance, so turning a variance on or off in a document
    // shifts the later values of the sequence.
    if (variance == 0.0f) return base;
    // 24 bits of the draw as a value in [-1, 1].
    const uint32_t bits = static_cast<uint32_t>(_random() - std::minstd_rand::min()) & 0xFFFFFFu;
    return base + variance * (static_cast<float>(bits) * (2.0f / 16777215.0f) - 1.0f);
}

void ParticleSystem::emit() {
    const ParticleDescription& d = _description;
    Particle p;
    p.position = Vec2(vary(0.0f, d.spread.x), vary(0.0f, d.spread.y));
    float angle = degreesToRadians(vary(d.angle, d.angleVariance));
    p.velocity = Vec2::forAngle(angle) * vary(d.speed, d.speedVariance);
    // The floor keeps a large variance from producing a zero or negative life, by which draw()
    // would divide.
    p.life = std::max(0.01f, vary(d.life, d.lifeVariance));
    p.startSize = std::max(0.0f, vary(d.startSize, d.startSizeVariance));
    // A negative end size stands for this particle's own start size, after variance, so the
    // particle does not change size.
    p.endSize = d.endSize < 0 ? p.startSize : std::max(0.0f, vary(d.endSize, d.endSizeVariance));
    const Color4F& v = d.startColorVariance;
    // Parts may leave 0..1 here; toByte() clamps them after the blend in draw().
    p.startColor = Color4F(vary(d.startColor.r, v.r), vary(d.startColor.g, v.g), vary(d.startColor.b, v.b),
                           vary(d.startColor.a, v.a));
    p.endColor = d.hasEndColor ? d.endColor : p.startColor;
    p.spinStart = d.spinStart;
    p.spinEnd = d.spinEnd;
    _particles.push_back(p);
}

void ParticleSystem::update(float dt) {
    // Written as a negation so that a NaN step is turned away as well as zero and negative ones.
    if (!(dt > 0)) return;
    // Age and move the living ones, dropping the dead (a separate pass; nothing else walks them).
    for (Particle& p : _particles) {
        p.age += dt;
        // Velocity changes before position, so the new speed already counts in this step.
        // Particles emitted below are not moved until the next update.
        p.velocity += _description.gravity * dt;
        p.position += p.velocity * dt;
    }
    _particles.erase(std::remove_if(_particles.begin(), _particles.end(),
                                    [](const Particle& p) { return p.age >= p.life; }),
                     _particles.end());

    if (_emitting) {
        float window = dt;
        // Emission counts only the part of the frame inside the duration: with duration 1, elapsed
        // 0.75 and dt 0.5 the window is 0.25, so a rate of 40 yields 10 particles, not 20.
        if (_description.duration >= 0 && _elapsed + dt > _description.duration) {
            window = std::max(0.0f, _description.duration - _elapsed);
        }
        _elapsed += dt;
        // Whole particles due this frame, at most as many as there is room for: a document's huge
        // rate must not turn into a huge loop.
        _emitCarry += window * _description.emitRate;
        // The fraction carries over: rate 10 at dt 0.0625 adds 0.625, giving no particle in the
        // first frame and one in the second, with 0.25 left. An infinite or NaN carry is reset to
        // 0.
        float due = std::isfinite(_emitCarry) ? std::floor(_emitCarry) : 0.0f;
        _emitCarry = std::isfinite(_emitCarry) ? _emitCarry - due : 0.0f;
        float room =
            static_cast<float>(std::max(0, _description.maxCount - static_cast<int>(_particles.size())));
        // Taking the minimum as floats comes before the cast, since a huge due count would not fit
        // an int. Particles without room are lost, not postponed.
        for (int n = static_cast<int>(std::min(due, room)); n > 0; --n) emit();
        if (_description.duration >= 0 && _elapsed >= _description.duration) _emitting = false;
    }

    // Reached after the dead are dropped, so the node leaves in the same update in which its last
    // particle dies. Without a parent nothing happens, and the check is repeated next time.
    if (!_emitting && _particles.empty() && _autoRemove && getParent() != nullptr) {
        // Kept alive until the end of the frame: this call is still running on the node.
        retain();
        autorelease();
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw(Renderer& renderer, const DrawState& state) const {
    if (_particles.empty() || !_frame || state.opacity == 0) return;
    const Texture2D& texture = *_frame->getTexture();
    const Rect& rect = _frame->getRect();
    float tw = static_cast<float>(texture.getPixelsWide()), th = static_cast<float>(texture.getPixelsHigh());
    // The frame's rectangle is in texture pixels; dividing by the texture size gives 0..1
    // coordinates. v0 is the top edge, which is why the bottom corners below use v1.
    float u0 = rect.getMinX() / tw, u1 = rect.getMaxX() / tw, v0 = rect.getMinY() / th,
          v1 = rect.getMaxY() / th;
    float nodeAlpha = state.opacity / 255.0f;

    std::vector<RenderVertex> vertices;
    vertices.reserve(_particles.size() * 6);
    for (const Particle& p : _particles) {
        float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
        float half = lerp(p.startSize, p.endSize, t) * 0.5f;
        if (half <= 0) continue;
        // The node's colour scales red, green and blue, its opacity only the alpha: halfway from
        // alpha 1 to 0 under opacity 128, the result is 64.
        Color4B color(toByte(lerp(p.startColor.r, p.endColor.r, t) * state.color.r / 255.0f),
                      toByte(lerp(p.startColor.g, p.endColor.g, t) * state.color.g / 255.0f),
                      toByte(lerp(p.startColor.b, p.endColor.b, t) * state.color.b / 255.0f),
                      toByte(lerp(p.startColor.a, p.endColor.a, t) * nodeAlpha));
        if (color.a == 0) continue;
        // Spin is given clockwise while the cosine and sine turn counter-clockwise, hence the
        // minus sign.
        float spin = -degreesToRadians(lerp(p.spinStart, p.spinEnd, t));
        Vec2 ax = Vec2(std::cos(spin), std::sin(spin)) * half;
        // A quarter turn of ax, so the two half-axes span a square. At spin 0 and size 16 they are
        // (8, 0) and (0, 8), and the bottom left corner lies 8 left of and 8 below the particle's
        // position.
        Vec2 ay = Vec2(-ax.y, ax.x);
        RenderVertex bl{p.position - ax - ay, Vec2(u0, v1), color};
        RenderVertex br{p.position + ax - ay, Vec2(u1, v1), color};
        RenderVertex tr{p.position + ax + ay, Vec2(u1, v0), color};
        RenderVertex tl{p.position - ax + ay, Vec2(u0, v0), color};
        vertices.insert(vertices.end(), {bl, br, tr, tr, tl, bl});
    }
    if (vertices.empty()) return;
    renderer.drawTriangles(&texture, vertices.data(), static_cast<int>(vertices.size()), state.transform,
                           _description.additive ? BlendMode::Additive : BlendMode::Alpha);
}

}  // namespace velk
