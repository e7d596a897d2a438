/*
 * Turns quads and triangles given in world units into clip-space vertices, gathers them in one
 * batch in memory and hands that to WebGL when the texture, blend or clip has to change. A draw
 * call gets its GL texture, lets use() settle the batch's state and then adds vertices; flush() is
 * the one place that issues a draw. beginFrame() has to come before the drawing, because it sets
 * the view, the buffer size and the tracked blend state that the rest relies on, and endFrame()
 * sends what is left.
 */
#include "engine/backend/web/WebGlRenderer.h"

#include "engine/services/Log.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace velk {

namespace {

// The #version line must be the very first of the source, so the raw string opens right before it.
// The locations 0, 1 and 2 match the attribute pointers set in the constructor. Positions arrive
// in clip space already, so no matrix is needed.
const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_texCoord;
layout(location = 2) in vec4 a_color;
out vec2 v_texCoord;
out vec4 v_color;
void main() {
    v_texCoord = a_texCoord;
    v_color = a_color;
    gl_Position = vec4(a_position, 0.0, 1.0);
})";

const char* kFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 v_texCoord;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
    o_color = texture(u_texture, v_texCoord) * v_color;
})";

// Returns 0 after logging when the source does not compile; the failed shader is deleted here, so
// the caller owns only a nonzero result.
GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        logError("renderer: shader does not compile: %s", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Expects tightly packed RGBA rows and leaves the new texture bound. The filters must be set: the
// default minifying filter wants mipmaps, and without them the texture would sample as black.
GLuint makeTexture(int width, int height, const void* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// Looks at the fourth byte of each RGBA pixel and gives up at the first that is not 255. The scan
// runs once per upload, since the answer is stored with the texture.
bool isOpaque(const Bitmap& bitmap) {
    for (size_t i = 3; i < bitmap.pixels.size(); i += 4) {
        if (bitmap.pixels[i] != 255) return false;
    }
    return true;
}

}  // namespace

WebGlRenderer::WebGlRenderer() {
    GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (vertex != 0 && fragment != 0) {
        GLuint program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok != 0) {
            // _program is set only after a successful link. Otherwise it stays 0, the constructor
            // stops before creating anything else, and the destructor has nothing to release.
            _program = program;
        } else {
            logError("renderer: shaders do not link");
            glDeleteProgram(program);
        }
    }
    // A linked program keeps what it needs, so the shader objects can go whether or not the link
    // worked.
    if (vertex != 0) glDeleteShader(vertex);
    if (fragment != 0) glDeleteShader(fragment);
    if (_program == 0) return;

    glGenVertexArrays(1, &_vertexArray);
    glBindVertexArray(_vertexArray);
    glGenBuffers(1, &_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    glEnableVertexAttribArray(0);
    // The offsets follow Vertex: two floats of position at 0, two of texture coordinate at 8, four
    // colour bytes at 16. GL_TRUE scales the bytes, so 255 reaches the shader as 1.0. A change to
    // Vertex must be repeated here.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(16));
    const uint8_t white[4] = {255, 255, 255, 255};
    _white = makeTexture(1, 1, white);
    glUseProgram(_program);
    glUniform1i(glGetUniformLocation(_program, "u_texture"), 0);
    Texture2D::addObserver(this);
}

WebGlRenderer::~WebGlRenderer() {
    if (_program == 0) return;
    // Unregistered first, so no textureDestroyed() call can arrive while the map's textures are
    // being deleted.
    Texture2D::removeObserver(this);
    for (auto& [serial, uploaded] : _textures) glDeleteTextures(1, &uploaded.texture);
    glDeleteTextures(1, &_white);
    glDeleteBuffers(1, &_buffer);
    glDeleteVertexArrays(1, &_vertexArray);
    glDeleteProgram(_program);
}

void WebGlRenderer::textureDestroyed(uint64_t serial) {
    auto found = _textures.find(serial);
    if (found == _textures.end()) return;
    // Vertices already batched may still sample it.
    if (_batchTexture == found->second.texture) flush();
    glDeleteTextures(1, &found->second.texture);
    _textures.erase(found);
}

// Finds the GL texture by the picture's serial and creates it on first use. An empty bitmap gives
// texture 0 and is not remembered, so the next draw tries again; callers skip a 0. Creating a
// texture changes the GL binding, which does no harm because flush() binds the batch's own.
WebGlRenderer::Uploaded WebGlRenderer::upload(const Texture2D& texture) {
    auto found = _textures.find(texture.getSerial());
    if (found != _textures.end()) return found->second;
    const Bitmap& bitmap = texture.getBitmap();
    if (bitmap.isEmpty()) return {};
    Uploaded uploaded{makeTexture(bitmap.width, bitmap.height, bitmap.pixels.data()), isOpaque(bitmap)};
    _textures[texture.getSerial()] = uploaded;
    return uploaded;
}

void WebGlRenderer::beginFrame(const Rect& worldRect, int pixelWidth, int pixelHeight,
                               const Color4B& clearColor) {
    // An empty rectangle keeps the previous view, because addVertex() and pushClip() divide by its
    // size.
    if (worldRect.size.width > 0 && worldRect.size.height > 0) _view = worldRect;
    _pixelWidth = std::max(pixelWidth, 1);
    _pixelHeight = std::max(pixelHeight, 1);
    _drawCalls = 0;
    _opaqueCover = 0;
    _blendedCover = 0;
    _clips.clear();
    _batch.clear();
    _batchTexture = 0;
    glViewport(0, 0, _pixelWidth, _pixelHeight);
    // glClear obeys the scissor, so a clip left over from the last frame would leave part of the
    // buffer uncleared.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(clearColor.r / 255.0f, clearColor.g / 255.0f, clearColor.b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Pretending the last blend was Opaque makes use() see a change, so blending is really enabled
    // and its function set, whatever state GL was in.
    _batchBlend = Blend::Opaque;
    use(0, Blend::Alpha);
    glUseProgram(_program);
    glBindVertexArray(_vertexArray);
    glActiveTexture(GL_TEXTURE0);
}

void WebGlRenderer::endFrame() { flush(); }

void WebGlRenderer::use(unsigned texture, Blend blend) {
    if (texture == _batchTexture && blend == _batchBlend) return;
    // Vertices already waiting belong to the old texture and blend, so they go out before either
    // changes. A new texture alone needs no GL call here, as flush() binds it.
    flush();
    _batchTexture = texture;
    if (blend == _batchBlend) return;
    if (blend == Blend::Opaque) {
        glDisable(GL_BLEND);
    } else {
        if (_batchBlend == Blend::Opaque) glEnable(GL_BLEND);
        // Straight (not premultiplied) alpha, as the pictures are decoded. Additive adds the
        // source weighted by its alpha and keeps the target's alpha.
        if (blend == Blend::Additive) {
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        } else {
            // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5
            // over 1 gives 0.5 + 1 * 0.5 = 1.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
    }
    _batchBlend = blend;
}

void WebGlRenderer::flush() {
    if (_batch.empty()) return;
    // Covered area, in screens: clip space spans 2 x 2.
    double area = 0;
    // A quad filling the view is two triangles of area 2 each, so 4 / 4 counts as one screen. The
    // absolute value keeps mirrored triangles positive; overlaps count each time, and clipping is
    // not subtracted.
    for (size_t i = 0; i + 2 < _batch.size(); i += 3) {
        const Vertex &a = _batch[i], &b = _batch[i + 1], &c = _batch[i + 2];
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2.0;
    }
    (_batchBlend == Blend::Opaque ? _opaqueCover : _blendedCover) += area / 4.0;
    glBindTexture(GL_TEXTURE_2D, _batchTexture);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_batch.size() * sizeof(Vertex)), _batch.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_batch.size()));
    _batch.clear();
    ++_drawCalls;
}

void WebGlRenderer::addVertex(const Vec2& world, float u, float v, const Color4B& color) {
    // Maps the view to -1..1: with an origin of 0 and a width of 480, x = 120 becomes 120 / 480 *
    // 2 - 1 = -0.5.
    float x = (world.x - _view.origin.x) / _view.size.width * 2.0f - 1.0f;
    float y = (world.y - _view.origin.y) / _view.size.height * 2.0f - 1.0f;
    _batch.push_back(Vertex{x, y, u, v, color.r, color.g, color.b, color.a});
}

// Compares the corners' bounding box with the view, so a rotated quad may be kept though it misses
// the view, but a visible one is not dropped. An empty clip hides everything. Needs at least one
// point.
bool WebGlRenderer::isOffTarget(const Vec2* world, int count) const {
    float minX = world[0].x, maxX = minX, minY = world[0].y, maxY = minY;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, world[i].x);
        maxX = std::max(maxX, world[i].x);
        minY = std::min(minY, world[i].y);
        maxY = std::max(maxY, world[i].y);
    }
    if (!_clips.empty() && (_clips.back().w <= 0 || _clips.back().h <= 0)) return true;
    // NaN corners fail every comparison and are drawn (the GPU drops them itself).
    return maxX <= _view.getMinX() || minX >= _view.getMaxX() || maxY <= _view.getMinY() ||
           minY >= _view.getMaxY();
}

void WebGlRenderer::drawTexturedQuad(const Texture2D& texture, const Rect& source, const Rect& dest,
                                     const AffineTransform& transform, const Color4B& tint, bool flipX,
                                     bool flipY, BlendMode blend) {
    if (tint.a == 0 || dest.size.width == 0 || dest.size.height == 0) return;
    float tw = static_cast<float>(texture.getPixelsWide());
    float th = static_cast<float>(texture.getPixelsHigh());
    if (tw <= 0 || th <= 0) return;
    const Vec2 corners[4] = {transform.apply(Vec2(dest.getMinX(), dest.getMinY())),
                             transform.apply(Vec2(dest.getMaxX(), dest.getMinY())),
                             transform.apply(Vec2(dest.getMaxX(), dest.getMaxY())),
                             transform.apply(Vec2(dest.getMinX(), dest.getMaxY()))};
    // Tested before upload(), so a picture that stays outside the view costs no texture memory.
    if (isOffTarget(corners, 4)) return;
    Uploaded gpu = upload(texture);
    if (gpu.texture == 0) return;
    // Replacing the target looks the same as blending only when every resulting alpha is 255. A
    // tint that changes just the colour still qualifies.
    const bool replaces = blend == BlendMode::Alpha && gpu.opaque && tint.a == 255;
    use(gpu.texture, replaces                       ? Blend::Opaque
                     : blend == BlendMode::Additive ? Blend::Additive
                                                    : Blend::Alpha);
    // The source is in texture pixels: 32 to 64 of a picture 128 wide becomes 0.25 to 0.5.
    // Flipping swaps the ends and leaves the corners alone.
    float u0 = source.getMinX() / tw, u1 = source.getMaxX() / tw;
    float v0 = source.getMinY() / th, v1 = source.getMaxY() / th;
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    // Local y grows upward while picture rows grow downward: the bottom edge takes v1.
    const float u[4] = {u0, u1, u1, u0};
    const float v[4] = {v1, v1, v0, v0};
    for (int i : {0, 1, 2, 2, 3, 0}) addVertex(corners[i], u[i], v[i], tint);
}

void WebGlRenderer::drawTriangles(const Texture2D* texture, const RenderVertex* vertices, int vertexCount,
                                  const AffineTransform& transform, BlendMode blend) {
    if (vertices == nullptr || vertexCount < 3) return;
    // Drops an incomplete last triangle, so 8 vertices draw as 6; a remainder would shift the
    // corners of everything batched after it.
    vertexCount -= vertexCount % 3;
    unsigned gpu = texture != nullptr ? upload(*texture).texture : _white;
    if (gpu == 0) return;
    // Blending stays on even for an opaque picture, since each vertex brings its own alpha.
    // Texture coordinates are passed on as they are, so they must already be fractions of the
    // picture.
    use(gpu, blend == BlendMode::Additive ? Blend::Additive : Blend::Alpha);
    for (int i = 0; i < vertexCount; ++i) {
        const RenderVertex& vertex = vertices[i];
        addVertex(transform.apply(vertex.position), vertex.texCoord.x, vertex.texCoord.y, vertex.color);
    }
}

void WebGlRenderer::drawSolidQuad(const Rect& dest, const AffineTransform& transform, const Color4B& color) {
    if (color.a == 0 || dest.size.width == 0 || dest.size.height == 0) return;
    const Vec2 corners[4] = {transform.apply(Vec2(dest.getMinX(), dest.getMinY())),
                             transform.apply(Vec2(dest.getMaxX(), dest.getMinY())),
                             transform.apply(Vec2(dest.getMaxX(), dest.getMaxY())),
                             transform.apply(Vec2(dest.getMinX(), dest.getMaxY()))};
    if (isOffTarget(corners, 4)) return;
    use(_white, color.a == 255 ? Blend::Opaque : Blend::Alpha);
    // All corners sample the middle of the white pixel, so the colour comes out unchanged and
    // solid quads can share a batch.
    for (int i : {0, 1, 2, 2, 3, 0}) addVertex(corners[i], 0.5f, 0.5f, color);
}

void WebGlRenderer::pushClip(const Rect& worldRect) {
    float sx = _pixelWidth / _view.size.width;
    float sy = _pixelHeight / _view.size.height;
    // Gives pixels counted from the top: with a buffer 1600 high and 2 pixels per unit, a point
    // 100 units above the view's bottom lands at 1600 - 200 = 1400.
    auto pixels = [&](float x, float y) {
        return Vec2((x - _view.origin.x) * sx, _pixelHeight - (y - _view.origin.y) * sy);
    };
    const PixelRect rect = clipInPixels(pixels(worldRect.getMinX(), worldRect.getMinY()),
                                        pixels(worldRect.getMaxX(), worldRect.getMaxY()),
                                        _clips.empty() ? nullptr : &_clips.back());
    // The waiting vertices were added under the old clip and must be drawn before the scissor
    // moves; popClip() keeps the same order.
    flush();
    _clips.push_back(rect);
    applyClip();
}

void WebGlRenderer::popClip() {
    if (_clips.empty()) {
        logError("renderer: clip popped more often than pushed");
        return;
    }
    flush();
    _clips.pop_back();
    applyClip();
}

// Only the innermost clip is set; pushClip() passed the enclosing one along when computing it.
void WebGlRenderer::applyClip() {
    if (_clips.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const PixelRect& top = _clips.back();
    glEnable(GL_SCISSOR_TEST);
    // The scissor counts rows from the bottom of the buffer.
    glScissor(top.x, _pixelHeight - top.y - top.h, top.w, top.h);
}

}  // namespace velk
