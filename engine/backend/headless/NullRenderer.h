#pragma once

// The headless renderer: it takes every drawing call and draws nothing. It counts what it was
// asked to draw, so a test, a benchmark or a simulation can tell what a frame draws without
// pixels, and it checks that clips are pushed and popped in pairs.

#include "engine/core/Renderer.h"

namespace velk {

class NullRenderer : public Renderer {
public:
    struct Counts {
        int quads = 0;
        int triangles = 0;
        int solidQuads = 0;
        int clips = 0;
    };

    // Frame: the counts start again and open clips are dropped.
    void beginFrame();
    const Counts& getCounts() const { return _counts; }
    int getClipDepth() const { return _clipDepth; }

    // The world rectangle the frame shows, as the director's visible area would be.
    void setView(const Rect& worldRect) { _view = worldRect; }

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
    Rect _view;
    Counts _counts;
    int _clipDepth = 0;
};

}  // namespace velk
