/*
 * Rasterises a named shape into a white bitmap whose alpha channel holds the shape's coverage.
 * ShapeTexture::get resolves the name, looks for a finished picture in TextureCache under a key
 * made of kind and size, and only on a miss averages coverage() over a grid of samples in each
 * pixel. The new texture is stored under the same key, so the next equal request skips the
 * sampling.
 */
#include "engine/ui/ShapeTexture.h"

#include "engine/services/Log.h"
#include "engine/ui/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace velk {

namespace {

// Samples along each side of a pixel: 16 in all, so a hard-edged shape gets alpha in steps of
// 1/16.
constexpr int kSamples = 4;

enum class Shape { Circle, Glow, Ring, Rect, RoundRect, Diamond, Triangle, Star, Unknown };

Shape shapeOf(const std::string& kind) {
    static const std::pair<const char*, Shape> kinds[] = {
        {"circle", Shape::Circle},       {"glow", Shape::Glow},
        {"ring", Shape::Ring},           {"rect", Shape::Rect},
        {"roundrect", Shape::RoundRect}, {"diamond", Shape::Diamond},
        {"triangle", Shape::Triangle},   {"star", Shape::Star}};
    for (const auto& [name, shape] : kinds) {
        if (kind == name) return shape;
    }
    return Shape::Unknown;
}

// Coverage of one sample point in shape space: x and y in -1..1, y up. The kind is resolved
// once per picture: a large one takes millions of samples.
float coverage(Shape kind, float x, float y, float aspect) {
    // The radius is taken in the stretched -1..1 space, so a circle, glow or ring becomes an
    // ellipse when the picture is not square.
    float r = std::sqrt(x * x + y * y);
    switch (kind) {
    case Shape::Circle: return r <= 1.0f ? 1.0f : 0.0f;
    case Shape::Glow: return r >= 1.0f ? 0.0f : (1.0f - r) * (1.0f - r);
    case Shape::Ring: return r <= 1.0f && r >= 0.72f ? 1.0f : 0.0f;
    case Shape::Rect: return 1.0f;
    case Shape::RoundRect: {
        float radius = 0.35f;
        // Scaling x by the aspect measures both axes in half-heights, which keeps the corners
        // round. At 200x100 the aspect is 2 and the corner centres lie at ax 1.65, ay 0.65.
        float ax = std::fabs(x) * aspect, ay = std::fabs(y);
        float cx = std::max(ax - (aspect - radius), 0.0f), cy = std::max(ay - (1.0f - radius), 0.0f);
        return cx * cx + cy * cy <= radius * radius ? 1.0f : 0.0f;
    }
    case Shape::Diamond: return std::fabs(x) + std::fabs(y) <= 1.0f ? 1.0f : 0.0f;
    case Shape::Triangle: return y >= -1.0f && std::fabs(x) <= (1.0f - y) * 0.5f ? 1.0f : 0.0f;
    case Shape::Star: {
        // Five points, one straight up: inside when the radius is under the star's outline there.
        float angle = std::atan2(x, y);
        float sector = 2.0f * kPi / 5.0f;
        // Folds the angle into the sector around the nearest point, -36 to 36 degrees: 80 becomes
        // (80 + 36) mod 72 - 36 = 8.
        float a = std::fmod(std::fabs(angle) + sector * 0.5f, sector) - sector * 0.5f;
        float inner = 0.45f;
        // Straight edge between the outer point (angle 0) and the inner corner (angle sector/2).
        float px = 0.0f, py = 1.0f;
        float qx = inner * std::sin(sector * 0.5f), qy = inner * std::cos(sector * 0.5f);
        float sx = std::sin(std::fabs(a)), sy = std::cos(std::fabs(a));
        // Ray (sx, sy) * t hits the edge P + (Q - P) s.
        float dx = qx - px, dy = qy - py;
        float det = sx * (-dy) - sy * (-dx);
        if (std::fabs(det) < 1e-6f) return 0.0f;
        // Cramer's rule gives the outline's distance along the ray: 1 at a point, 0.45 at an inner
        // corner.
        float t = (px * (-dy) - py * (-dx)) / det;
        return r <= t ? 1.0f : 0.0f;
    }
    case Shape::Unknown: break;
    }
    return 0.0f;
}

}  // namespace

bool ShapeTexture::isKnownKind(const std::string& kind) { return shapeOf(kind) != Shape::Unknown; }

Texture2D* ShapeTexture::get(const std::string& kind, int width, int height) {
    if (!isKnownKind(kind)) {
        logError("shape: unknown kind \"%s\"", kind.c_str());
        return nullptr;
    }
    // Clamped before the key is built, so 5000x10 and 1024x10 share one cached texture.
    width = std::clamp(width, 1, 1024);
    height = std::clamp(height, 1, 1024);
    char key[96];
    std::snprintf(key, sizeof key, "shape:%s:%dx%d", kind.c_str(), width, height);
    TextureCache& cache = TextureCache::getInstance();
    if (Texture2D* cached = cache.getTextureForKey(key)) return cached;

    const Shape shape = shapeOf(kind);
    Bitmap bitmap(width, height);
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    for (int py = 0; py < height; ++py) {
        uint8_t* row = bitmap.row(py);
        for (int px = 0; px < width; ++px) {
            float sum = 0.0f;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at sub-cell centres, and y is flipped so that row 0 is the top
                    // of the shape.
                    float x = ((px + (sx + 0.5f) / kSamples) / width) * 2.0f - 1.0f;
                    float y = 1.0f - ((py + (sy + 0.5f) / kSamples) / height) * 2.0f;
                    sum += coverage(shape, x, y, aspect);
                }
            }
            float alpha = sum / (kSamples * kSamples);
            row[px * 4 + 0] = 255;
            row[px * 4 + 1] = 255;
            row[px * 4 + 2] = 255;
            // With 8 of 16 samples inside, 127.5 rounds to 128.
            row[px * 4 + 3] = static_cast<uint8_t>(std::lround(alpha * 255.0f));
        }
    }
    Texture2D* texture = Texture2D::createWithBitmap(std::move(bitmap), key);
    cache.addTexture(key, texture);
    return texture;
}

}  // namespace velk
