/*
 * Tallies drawing calls per frame and tracks how deep the clips are nested; beginFrame must run
 * first in each frame, or the tallies add up across frames.
 */
#include "engine/backend/headless/NullRenderer.h"

#include "engine/services/Log.h"

namespace velk {

void NullRenderer::beginFrame() {
    _counts = Counts();
    _clipDepth = 0;
}

void NullRenderer::drawTexturedQuad(const Texture2D&, const Rect&, const Rect&, const AffineTransform&,
                                    const Color4B&, bool, bool, BlendMode) {
    ++_counts.quads;
}

void NullRenderer::drawTriangles(const Texture2D*, const RenderVertex* vertices, int vertexCount,
                                 const AffineTransform&, BlendMode) {
    // Vertices count as separate triples, so 7 vertices make 2 triangles.
    if (vertices != nullptr && vertexCount >= 3) _counts.triangles += vertexCount / 3;
}

void NullRenderer::drawSolidQuad(const Rect&, const AffineTransform&, const Color4B&) {
    ++_counts.solidQuads;
}

void NullRenderer::pushClip(const Rect&) {
    ++_counts.clips;
    ++_clipDepth;
}

void NullRenderer::popClip() {
    // An extra pop leaves the depth at 0, so later pushes still count correctly.
    if (_clipDepth == 0) {
        logError("renderer: clip popped more often than pushed");
        return;
    }
    --_clipDepth;
}

}  // namespace velk
