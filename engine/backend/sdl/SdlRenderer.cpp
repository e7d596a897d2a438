#include "engine/backend/sdl/SdlRenderer.h"

#include "engine/services/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace velk {

namespace {

SDL_Color toSdl(const Color4B& c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

SDL_BlendMode toSdl(BlendMode blend) {
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

const int kQuadIndices[6] = {0, 1, 2, 2, 3, 0};

// Pixel area times texture side the software rasteriser handles safely per quad piece.
constexpr float kSoftwareAreaBudget = 6.0e7f;

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, int pixelWidth, int pixelHeight)
    : _renderer(renderer) {
    setPixelSize(pixelWidth, pixelHeight);
    SDL_RendererInfo info{};
    _software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    _view = Rect(0, 0, static_cast<float>(_pixelWidth), static_cast<float>(_pixelHeight));
    Texture2D::addObserver(this);
}

SdlRenderer::~SdlRenderer() {
    Texture2D::removeObserver(this);
    forgetTextures();
}

void SdlRenderer::forgetTextures() {
    for (auto& [serial, texture] : _textures) SDL_DestroyTexture(texture);
    _textures.clear();
}

void SdlRenderer::setView(const Rect& worldRect) {
    if (worldRect.size.width > 0 && worldRect.size.height > 0) _view = worldRect;
}

void SdlRenderer::setPixelSize(int width, int height) {
    _pixelWidth = std::max(width, 1);
    _pixelHeight = std::max(height, 1);
}

void SdlRenderer::clear(const Color4B& color) {
    _clips.clear();
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
    SDL_RenderClear(_renderer);
}

Vec2 SdlRenderer::toPixels(const Vec2& world) const {
    float sx = _pixelWidth / _view.size.width;
    float sy = _pixelHeight / _view.size.height;
    return {(world.x - _view.origin.x) * sx, _pixelHeight - (world.y - _view.origin.y) * sy};
}

void SdlRenderer::textureDestroyed(uint64_t serial) {
    auto found = _textures.find(serial);
    if (found == _textures.end()) return;
    SDL_DestroyTexture(found->second);
    _textures.erase(found);
}

SDL_Texture* SdlRenderer::upload(const Texture2D& texture) {
    auto found = _textures.find(texture.getSerial());
    if (found != _textures.end()) return found->second;
    SDL_Texture* gpu = SDL_CreateTextureFromSurface(_renderer, texture.getSurface());
    if (gpu == nullptr) {
        logError("%s: cannot upload texture: %s", texture.getPath().c_str(), SDL_GetError());
        return nullptr;
    }
    _textures[texture.getSerial()] = gpu;
    return gpu;
}

void SdlRenderer::drawTexturedQuad(const Texture2D& texture, const Rect& source, const Rect& dest,
                                   const AffineTransform& transform, const Color4B& tint, bool flipX,
                                   bool flipY, BlendMode blend) {
    if (tint.a == 0 || dest.size.width == 0 || dest.size.height == 0) return;
    float tw = static_cast<float>(texture.getPixelsWide());
    float th = static_cast<float>(texture.getPixelsHigh());
    if (tw <= 0 || th <= 0) return;
    float u0 = source.getMinX() / tw, u1 = source.getMaxX() / tw;
    float v0 = source.getMinY() / th, v1 = source.getMaxY() / th;
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    // Local y grows upward while picture rows grow downward: the top edge takes v0.
    RenderVertex quad[4] = {
        {Vec2(dest.getMinX(), dest.getMinY()), Vec2(u0, v1), tint},
        {Vec2(dest.getMaxX(), dest.getMinY()), Vec2(u1, v1), tint},
        {Vec2(dest.getMaxX(), dest.getMaxY()), Vec2(u1, v0), tint},
        {Vec2(dest.getMinX(), dest.getMaxY()), Vec2(u0, v0), tint},
    };
    SDL_Texture* gpu = upload(texture);
    if (gpu == nullptr) return;
    SDL_Vertex corners[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = toPixels(transform.apply(quad[i].position));
        corners[i] = SDL_Vertex{SDL_FPoint{p.x, p.y}, toSdl(tint), SDL_FPoint{quad[i].texCoord.x, quad[i].texCoord.y}};
    }
    SDL_SetTextureBlendMode(gpu, toSdl(blend));

    // Unturned pictures take the blitter: much faster than triangles in software, and exact.
    if (transform.b == 0.0f && transform.c == 0.0f && transform.a != 0.0f && transform.d != 0.0f) {
        float left = std::min(corners[0].position.x, corners[2].position.x);
        float top = std::min(corners[0].position.y, corners[2].position.y);
        SDL_FRect to{left, top, std::fabs(corners[2].position.x - corners[0].position.x),
                     std::fabs(corners[2].position.y - corners[0].position.y)};
        SDL_Rect from{static_cast<int>(std::lround(source.getMinX())), static_cast<int>(std::lround(source.getMinY())),
                      static_cast<int>(std::lround(source.size.width)), static_cast<int>(std::lround(source.size.height))};
        // Mirroring by a negative scale counts as a flip.
        bool mirrorX = flipX != (transform.a < 0.0f);
        bool mirrorY = flipY != (transform.d < 0.0f);
        int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
        SDL_SetTextureColorMod(gpu, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(gpu, tint.a);
        SDL_RenderCopyExF(_renderer, gpu, &from, &to, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        SDL_SetTextureColorMod(gpu, 255, 255, 255);
        SDL_SetTextureAlphaMod(gpu, 255);
        ++_drawCalls;
        return;
    }

    // SDL's software rasteriser overflows on textured triangles whose pixel area times the
    // texture size is large (a full-screen background): split such quads into a grid of smaller
    // ones. The mapping is affine, so the pieces meet exactly.
    int cells = 1;
    if (_software) {
        float area = std::fabs((corners[1].position.x - corners[0].position.x) * (corners[3].position.y - corners[0].position.y) -
                               (corners[1].position.y - corners[0].position.y) * (corners[3].position.x - corners[0].position.x));
        float limit = kSoftwareAreaBudget / static_cast<float>(std::max(texture.getPixelsWide(), texture.getPixelsHigh()));
        while (cells < 64 && area / static_cast<float>(cells * cells) > limit) cells *= 2;
    }
    if (cells == 1) {
        SDL_RenderGeometry(_renderer, gpu, corners, 4, kQuadIndices, 6);
        ++_drawCalls;
        return;
    }
    auto at = [&](float s, float t) {
        // Bilinear over the corners (exact for a parallelogram).
        auto mix = [&](float a0, float a1, float a3) { return a0 + (a1 - a0) * s + (a3 - a0) * t; };
        return SDL_Vertex{SDL_FPoint{mix(corners[0].position.x, corners[1].position.x, corners[3].position.x),
                                     mix(corners[0].position.y, corners[1].position.y, corners[3].position.y)},
                          corners[0].color,
                          SDL_FPoint{mix(corners[0].tex_coord.x, corners[1].tex_coord.x, corners[3].tex_coord.x),
                                     mix(corners[0].tex_coord.y, corners[1].tex_coord.y, corners[3].tex_coord.y)}};
    };
    _scratch.clear();
    _scratchIndices.clear();
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) _scratch.push_back(at(static_cast<float>(i) / cells, static_cast<float>(j) / cells));
    }
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            int a = j * (cells + 1) + i, b = a + 1, c = a + cells + 2, d = a + cells + 1;
            _scratchIndices.insert(_scratchIndices.end(), {a, b, c, c, d, a});
        }
    }
    SDL_RenderGeometry(_renderer, gpu, _scratch.data(), static_cast<int>(_scratch.size()), _scratchIndices.data(),
                       static_cast<int>(_scratchIndices.size()));
    ++_drawCalls;
}

void SdlRenderer::drawTriangles(const Texture2D* texture, const RenderVertex* vertices, int vertexCount,
                                const AffineTransform& transform, BlendMode blend) {
    if (vertices == nullptr || vertexCount < 3) return;
    vertexCount -= vertexCount % 3;
    SDL_Texture* gpu = texture != nullptr ? upload(*texture) : nullptr;
    if (texture != nullptr && gpu == nullptr) return;
    std::vector<SDL_Vertex> converted;
    converted.reserve(static_cast<size_t>(vertexCount));
    float limit = texture != nullptr && _software
                      ? kSoftwareAreaBudget / static_cast<float>(std::max(texture->getPixelsWide(), texture->getPixelsHigh()))
                      : 0.0f;
    for (int i = 0; i < vertexCount; i += 3) {
        SDL_Vertex corner[3];
        for (int k = 0; k < 3; ++k) {
            Vec2 p = toPixels(transform.apply(vertices[i + k].position));
            corner[k] = SDL_Vertex{SDL_FPoint{p.x, p.y}, toSdl(vertices[i + k].color),
                                   SDL_FPoint{vertices[i + k].texCoord.x, vertices[i + k].texCoord.y}};
        }
        if (limit > 0.0f) {
            splitTriangle(corner[0], corner[1], corner[2], limit, 0, converted);
        } else {
            converted.insert(converted.end(), corner, corner + 3);
        }
    }
    if (gpu != nullptr) {
        SDL_SetTextureBlendMode(gpu, toSdl(blend));
    } else {
        SDL_SetRenderDrawBlendMode(_renderer, toSdl(blend));
    }
    SDL_RenderGeometry(_renderer, gpu, converted.data(), static_cast<int>(converted.size()), nullptr, 0);
    ++_drawCalls;
}

// The software rasteriser's limit again (see drawTexturedQuad): a textured triangle too large
// for it is cut into four at its edge midpoints until the pieces fit.
void SdlRenderer::splitTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float limit, int depth,
                                std::vector<SDL_Vertex>& out) {
    float area = std::fabs((b.position.x - a.position.x) * (c.position.y - a.position.y) -
                           (b.position.y - a.position.y) * (c.position.x - a.position.x));
    if (area <= limit || depth >= 6) {
        out.insert(out.end(), {a, b, c});
        return;
    }
    auto mid = [](const SDL_Vertex& p, const SDL_Vertex& q) {
        auto half = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x + y) / 2); };
        return SDL_Vertex{SDL_FPoint{(p.position.x + q.position.x) * 0.5f, (p.position.y + q.position.y) * 0.5f},
                          SDL_Color{half(p.color.r, q.color.r), half(p.color.g, q.color.g), half(p.color.b, q.color.b),
                                    half(p.color.a, q.color.a)},
                          SDL_FPoint{(p.tex_coord.x + q.tex_coord.x) * 0.5f, (p.tex_coord.y + q.tex_coord.y) * 0.5f}};
    };
    SDL_Vertex ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
    splitTriangle(a, ab, ca, limit, depth + 1, out);
    splitTriangle(ab, b, bc, limit, depth + 1, out);
    splitTriangle(ca, bc, c, limit, depth + 1, out);
    splitTriangle(ab, bc, ca, limit, depth + 1, out);
}

void SdlRenderer::drawSolidQuad(const Rect& dest, const AffineTransform& transform, const Color4B& color) {
    if (color.a == 0 || dest.size.width == 0 || dest.size.height == 0) return;
    SDL_Vertex vertices[4];
    Vec2 corners[4] = {Vec2(dest.getMinX(), dest.getMinY()), Vec2(dest.getMaxX(), dest.getMinY()),
                       Vec2(dest.getMaxX(), dest.getMaxY()), Vec2(dest.getMinX(), dest.getMaxY())};
    for (int i = 0; i < 4; ++i) {
        Vec2 p = toPixels(transform.apply(corners[i]));
        vertices[i] = SDL_Vertex{SDL_FPoint{p.x, p.y}, toSdl(color), SDL_FPoint{0, 0}};
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(_renderer, nullptr, vertices, 4, kQuadIndices, 6);
    ++_drawCalls;
}

void SdlRenderer::pushClip(const Rect& worldRect) {
    Vec2 a = toPixels(Vec2(worldRect.getMinX(), worldRect.getMaxY()));
    Vec2 b = toPixels(Vec2(worldRect.getMaxX(), worldRect.getMinY()));
    PixelRect rect;
    rect.x = static_cast<int>(std::floor(std::min(a.x, b.x) + 0.5f));
    rect.y = static_cast<int>(std::floor(std::min(a.y, b.y) + 0.5f));
    int right = static_cast<int>(std::floor(std::max(a.x, b.x) + 0.5f));
    int bottom = static_cast<int>(std::floor(std::max(a.y, b.y) + 0.5f));
    if (!_clips.empty()) {
        const PixelRect& outer = _clips.back();
        rect.x = std::max(rect.x, outer.x);
        rect.y = std::max(rect.y, outer.y);
        right = std::min(right, outer.x + outer.w);
        bottom = std::min(bottom, outer.y + outer.h);
    }
    rect.w = std::max(0, right - rect.x);
    rect.h = std::max(0, bottom - rect.y);
    _clips.push_back(rect);
    applyClip();
}

void SdlRenderer::popClip() {
    if (_clips.empty()) {
        logError("renderer: clip popped more often than pushed");
        return;
    }
    _clips.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    if (_clips.empty()) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    const PixelRect& top = _clips.back();
    // An empty clip must hide everything; a 0-size SDL clip rectangle can read as "no clip", so
    // an off-target rectangle stands in for it.
    SDL_Rect rect = top.w > 0 && top.h > 0 ? SDL_Rect{top.x, top.y, top.w, top.h}
                                           : SDL_Rect{-10, -10, 1, 1};
    SDL_RenderSetClipRect(_renderer, &rect);
}

}  // namespace velk
