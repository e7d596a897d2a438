#include "engine/ui/ShapeTexture.h"

#include "engine/services/Log.h"
#include "engine/ui/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace velk {

namespace {

constexpr int kSamples = 4;

// Coverage of one sample point in shape space: x and y in -1..1, y up.
float coverage(const std::string& kind, float x, float y, float aspect) {
    float r = std::sqrt(x * x + y * y);
    if (kind == "circle") return r <= 1.0f ? 1.0f : 0.0f;
    if (kind == "glow") return r >= 1.0f ? 0.0f : (1.0f - r) * (1.0f - r);
    if (kind == "ring") return r <= 1.0f && r >= 0.72f ? 1.0f : 0.0f;
    if (kind == "rect") return 1.0f;
    if (kind == "roundrect") {
        float radius = 0.35f;
        float ax = std::fabs(x) * aspect, ay = std::fabs(y);
        float cx = std::max(ax - (aspect - radius), 0.0f), cy = std::max(ay - (1.0f - radius), 0.0f);
        return cx * cx + cy * cy <= radius * radius ? 1.0f : 0.0f;
    }
    if (kind == "diamond") return std::fabs(x) + std::fabs(y) <= 1.0f ? 1.0f : 0.0f;
    if (kind == "triangle") return y >= -1.0f && std::fabs(x) <= (1.0f - y) * 0.5f ? 1.0f : 0.0f;
    if (kind == "star") {
        // Five points, one straight up: inside when the radius is under the star's outline there.
        float angle = std::atan2(x, y);
        float sector = 2.0f * kPi / 5.0f;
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
        float t = (px * (-dy) - py * (-dx)) / det;
        return r <= t ? 1.0f : 0.0f;
    }
    return 0.0f;
}

}  // namespace

bool ShapeTexture::isKnownKind(const std::string& kind) {
    static const char* kinds[] = {"circle",    "glow", "ring",     "rect",
                                  "roundrect", "star", "triangle", "diamond"};
    for (const char* k : kinds) {
        if (kind == k) return true;
    }
    return false;
}

Texture2D* ShapeTexture::get(const std::string& kind, int width, int height) {
    if (!isKnownKind(kind)) {
        logError("shape: unknown kind \"%s\"", kind.c_str());
        return nullptr;
    }
    width = std::clamp(width, 1, 1024);
    height = std::clamp(height, 1, 1024);
    char key[96];
    std::snprintf(key, sizeof key, "shape:%s:%dx%d", kind.c_str(), width, height);
    TextureCache& cache = TextureCache::getInstance();
    if (Texture2D* cached = cache.getTextureForKey(key)) return cached;

    Bitmap bitmap(width, height);
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    for (int py = 0; py < height; ++py) {
        uint8_t* row = bitmap.row(py);
        for (int px = 0; px < width; ++px) {
            float sum = 0.0f;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    float x = ((px + (sx + 0.5f) / kSamples) / width) * 2.0f - 1.0f;
                    float y = 1.0f - ((py + (sy + 0.5f) / kSamples) / height) * 2.0f;
                    sum += coverage(kind, x, y, aspect);
                }
            }
            float alpha = sum / (kSamples * kSamples);
            row[px * 4 + 0] = 255;
            row[px * 4 + 1] = 255;
            row[px * 4 + 2] = 255;
            row[px * 4 + 3] = static_cast<uint8_t>(std::lround(alpha * 255.0f));
        }
    }
    Texture2D* texture = Texture2D::createWithBitmap(std::move(bitmap), key);
    cache.addTexture(key, texture);
    return texture;
}

}  // namespace velk
