#pragma once

// A renderer that draws nothing and remembers every call, so tests can check what a widget
// asks to draw (rectangles, tints, clips) without pixels.

#include "engine/core/Renderer.h"
#include "engine/ui/Texture2D.h"

#include <vector>

namespace velk::testing {

class RecordingRenderer : public Renderer {
public:
    struct Quad {
        const Texture2D* texture;  // null for solid quads
        Rect source;
        Rect dest;
        AffineTransform transform;
        Color4B color;
    };

    Rect getViewRect() const override { return Rect(0, 0, 720, 1280); }
    void drawTexturedQuad(const Texture2D& texture, const Rect& source, const Rect& dest,
                          const AffineTransform& transform, const Color4B& tint, bool, bool,
                          BlendMode) override {
        quads.push_back({&texture, source, dest, transform, tint});
    }
    void drawTriangles(const Texture2D*, const RenderVertex* vertices, int count, const AffineTransform&,
                       BlendMode) override {
        triangles += count / 3;
        if (count > 0) triangleColor = vertices[0].color;
    }
    void drawSolidQuad(const Rect& dest, const AffineTransform& transform, const Color4B& color) override {
        quads.push_back({nullptr, Rect(), dest, transform, color});
    }
    void pushClip(const Rect& worldRect) override {
        clips.push_back(worldRect);
        ++depth;
    }
    void popClip() override { --depth; }

    std::vector<Quad> quads;
    std::vector<Rect> clips;
    int depth = 0;
    int triangles = 0;
    Color4B triangleColor;
};

}  // namespace velk::testing
