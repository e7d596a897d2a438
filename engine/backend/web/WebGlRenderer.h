#pragma once

// Drawing in the browser through WebGL 2. Everything a frame draws goes into one vertex batch
// that is sent whenever the picture, the blend mode or the clip changes, so a screen of balls
// of a few colours costs a handful of draw calls. Pictures are uploaded once, when first drawn,
// and dropped with their texture. A picture without a transparent pixel, drawn untinted and
// unfaded, is drawn without blending: in a software WebGL the backgrounds cost half as much.
// Clipping is the scissor rectangle.

#include "engine/core/PixelClip.h"
#include "engine/core/Renderer.h"
#include "engine/ui/Texture2D.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace velk {

class WebGlRenderer : public Renderer, private TextureObserver {
public:
    // Needs a current WebGL 2 context; isValid() tells whether the shaders were built.
    WebGlRenderer();
    ~WebGlRenderer() override;
    WebGlRenderer(const WebGlRenderer&) = delete;
    WebGlRenderer& operator=(const WebGlRenderer&) = delete;

    bool isValid() const { return _program != 0; }

    // Frame: the world rectangle shown, the drawing buffer's size, then the drawing, then the end.
    void beginFrame(const Rect& worldRect, int pixelWidth, int pixelHeight, const Color4B& clearColor);
    void endFrame();
    int getDrawCallCount() const { return _drawCalls; }
    // How many screens of pixels the last frame covered, drawn opaque and blended (software
    // WebGL spends its time there).
    double getOpaqueCover() const { return _opaqueCover; }
    double getBlendedCover() const { return _blendedCover; }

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

private:
    struct Vertex {
        float x, y;  // clip space
        float u, v;
        uint8_t r, g, b, a;
    };
    // How a batch's pixels meet the target: the two blend modes, or replacing it.
    enum class Blend { Opaque, Alpha, Additive };
    struct Uploaded {
        unsigned texture = 0;
        bool opaque = false;
    };

    void textureDestroyed(uint64_t serial) override;
    Uploaded upload(const Texture2D& texture);
    // Sends the batch when the next vertices need another picture or blend.
    void use(unsigned texture, Blend blend);
    void flush();
    void applyClip();
    void addVertex(const Vec2& world, float u, float v, const Color4B& color);
    bool isOffTarget(const Vec2* world, int count) const;

    unsigned _program = 0;
    unsigned _vertexArray = 0;
    unsigned _buffer = 0;
    unsigned _white = 0;  // a 1x1 white picture for untextured triangles
    std::unordered_map<uint64_t, Uploaded> _textures;
    std::vector<Vertex> _batch;
    unsigned _batchTexture = 0;
    Blend _batchBlend = Blend::Alpha;
    std::vector<PixelRect> _clips;
    Rect _view;
    int _pixelWidth = 1;
    int _pixelHeight = 1;
    int _drawCalls = 0;
    double _opaqueCover = 0;
    double _blendedCover = 0;
};

}  // namespace velk
