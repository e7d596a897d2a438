#pragma once

// What a node draws with. Nodes describe pictures in their own local space (origin at the
// lower-left corner of the content box, y up) and hand over the transform to world space; the
// renderer maps world space (design pixels, origin lower-left) onto its target. One drawing
// implementation serves the desktop window and the offscreen pictures of the headless backend.

#include "engine/core/Types.h"

namespace velk {

class Texture2D;

enum class BlendMode { Alpha, Additive };

// A corner of a triangle: local position, texture coordinate (0..1 across the whole picture,
// v measured downward from the top row), and a colour that multiplies the picture.
struct RenderVertex {
    Vec2 position;
    Vec2 texCoord;
    Color4B color;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // The world rectangle the target shows, in design pixels.
    virtual Rect getViewRect() const = 0;

    // Pixels [source] of the picture (origin at its top-left corner, rows downward) drawn onto the
    // local rectangle [dest], flips applied within it, the picture's colours multiplied by [tint].
    virtual void drawTexturedQuad(const Texture2D& texture, const Rect& source, const Rect& dest,
                                  const AffineTransform& transform, const Color4B& tint, bool flipX = false,
                                  bool flipY = false, BlendMode blend = BlendMode::Alpha) = 0;

    // Every three vertices form one triangle. A null texture draws the vertex colours alone.
    virtual void drawTriangles(const Texture2D* texture, const RenderVertex* vertices, int vertexCount,
                               const AffineTransform& transform, BlendMode blend = BlendMode::Alpha) = 0;

    virtual void drawSolidQuad(const Rect& dest, const AffineTransform& transform, const Color4B& color) = 0;

    // Clip rectangles are in world space and nest: each one is cut by the one around it.
    virtual void pushClip(const Rect& worldRect) = 0;
    virtual void popClip() = 0;
};

}  // namespace velk
