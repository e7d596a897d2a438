#pragma once

// The one drawing implementation, over an SDL renderer: the desktop window's accelerated one, or
// the software renderer of an offscreen surface. Quads and triangles go through geometry calls,
// so rotation and skew are drawn exactly; clipping uses the renderer's clip rectangle.
// For the software renderer, tinted pictures are drawn from tinted copies kept while they are
// used (SDL's tinting blitters are several times slower than its plain ones), and quads that
// fall wholly outside the target or the clip are skipped.

#include "engine/core/Renderer.h"
#include "engine/ui/Texture2D.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace velk {

class SdlRenderer : public Renderer, private TextureObserver {
public:
    // [renderer] is not owned; it must outlive this object.
    explicit SdlRenderer(SDL_Renderer* renderer, int pixelWidth, int pixelHeight);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Which world rectangle fills the target, and the target's size in pixels.
    void setView(const Rect& worldRect);
    void setPixelSize(int width, int height);
    int getPixelWidth() const { return _pixelWidth; }
    int getPixelHeight() const { return _pixelHeight; }

    // Frame
    void clear(const Color4B& color);
    int getDrawCallCount() const { return _drawCalls; }
    void resetDrawCallCount() { _drawCalls = 0; }

    // Renderer
    Rect getViewRect() const override { return _view; }
    void drawTexturedQuad(const Texture2D& texture, const Rect& source, const Rect& dest,
                          const AffineTransform& transform, const Color4B& tint, bool flipX, bool flipY,
                          BlendMode blend) override;
    void drawTriangles(const Texture2D* texture, const RenderVertex* vertices, int vertexCount,
                       const AffineTransform& transform, BlendMode blend) override;
    void drawSolidQuad(const Rect& dest, const AffineTransform& transform, const Color4B& color) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;

    SDL_Renderer* getSdlRenderer() const { return _renderer; }

private:
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
    };

    void textureDestroyed(uint64_t serial) override;
    SDL_Texture* upload(const Texture2D& texture);
    Vec2 toPixels(const Vec2& world) const;
    void applyClip();
    static void splitTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float limit,
                              int depth, std::vector<SDL_Vertex>& out);
    void forgetTextures();
    // Pixel-space bounding box of [points] misses the target or the current clip, or is not a
    // box at all (a corner that is not finite).
    bool isOffTarget(const SDL_Vertex* points, int count) const;
    // In software, a picture much larger than the target is not drawn (logged once): SDL would
    // scale it through a temporary surface of its whole size.
    bool isOversized(const SDL_Vertex* points, int count);
    // A copy of [region] of [texture] with [tint] multiplied in; null when none can be made.
    SDL_Texture* tintedCopy(const Texture2D& texture, const PixelRect& region, const Color4B& tint);
    // Drops the copies not used since the frame before, or every copy of [serial].
    void dropStaleTintedCopies();
    void dropTintedCopies(uint64_t serial);

    struct TintKey {
        uint64_t serial = 0;
        int x = 0, y = 0, w = 0, h = 0;
        uint32_t tint = 0;
        bool operator==(const TintKey& other) const = default;
    };
    struct TintKeyHash {
        size_t operator()(const TintKey& key) const;
    };
    struct TintedCopy {
        SDL_Texture* texture = nullptr;
        size_t pixels = 0;
        unsigned lastFrame = 0;
    };

    SDL_Renderer* _renderer = nullptr;
    int _pixelWidth = 0;
    int _pixelHeight = 0;
    Rect _view;
    std::unordered_map<uint64_t, SDL_Texture*> _textures;
    std::vector<PixelRect> _clips;
    int _drawCalls = 0;
    bool _software = false;
    bool _oversizeLogged = false;
    std::vector<SDL_Vertex> _scratch;
    std::vector<int> _scratchIndices;
    std::unordered_map<TintKey, TintedCopy, TintKeyHash> _tinted;
    size_t _tintedPixels = 0;
    unsigned _frame = 0;
};

}  // namespace velk
