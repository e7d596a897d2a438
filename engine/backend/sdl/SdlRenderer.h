#pragma once

// The one drawing implementation, over an SDL renderer: the desktop window's accelerated one, or
// the software renderer of an offscreen surface. Quads and triangles go through geometry calls,
// so rotation and skew are drawn exactly; clipping uses the renderer's clip rectangle.
// For the software renderer, tinted pictures are drawn from tinted copies kept while they are
// used (SDL's tinting blitters are several times slower than its plain ones), and quads that
// fall wholly outside the target or the clip are skipped.
//
// A frame is recorded and drawn at flush(), so that it can draw less with the same pixels:
// - whatever lies under the last opaque picture (or fill) covering the whole target is dropped;
// - opaque pictures are copied, not blended;
// - the frame's leading draws that match the last frame's (typically the background, the track
//   and what else stands still under the moving parts) are drawn once into a picture of the
//   target's size, which later frames copy instead while those draws stay the same;
// - on an accelerated renderer, each run of draws that share a picture (an atlas, say), a blend
//   and a clip is one geometry call. In software, where SDL would split such a call into its
//   pieces again, each picture keeps the blitter that draws it fastest.

#include "engine/core/PixelClip.h"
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

    // Frame: clear starts one (drawing what the last one left unflushed), flush draws it.
    void clear(const Color4B& color);
    void flush();
    // Draw calls handed to SDL, and how many of them came from the kept still part.
    int getDrawCallCount() const { return _drawCalls; }
    // The calls the same draws take batched (what an accelerated renderer hands over), counted
    // in software too.
    int getBatchCount() const { return _batches; }
    void resetDrawCallCount() {
        _drawCalls = 0;
        _batches = 0;
    }
    // Frames whose still part was copied from the kept picture, and those that made it anew.
    int getStillCopies() const { return _stillCopies; }
    int getStillRebuilds() const { return _stillRebuilds; }
    // Whether the still part of frames is kept at all (on by default where SDL can draw into
    // textures).
    void setKeepStillPart(bool keep);
    // Whether each run of draws sharing a picture, a blend and a clip is one geometry call (on by
    // default on accelerated renderers; in software SDL would split the call up again).
    void setBatching(bool batching) { _batching = batching; }
    bool isBatching() const { return _batching; }
    // Whether a picture's pixels are released once uploaded (off by default; only where this
    // renderer is the one that draws them, and never in software, which reads them again).
    // Then, too, the uploaded copy of a screen-sized picture from a file that no frame has drawn
    // for a while (the scene under the one shown, a page scrolled away) is let go; the picture is
    // decoded and uploaded again if it is drawn again.
    void setReleasePixelsAfterUpload(bool release) { _releasePixels = release; }
    // Uploaded pictures, and how many frames an idle screen-sized one is kept.
    size_t getUploadedCount() const { return _textures.size(); }
    static constexpr unsigned kIdleFrames = 120;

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
    // One recorded draw, with everything that decides its pixels (the texture by serial, since
    // the pixels of a texture never change).
    struct Command {
        enum class Kind : uint8_t { Quad, Triangles, Solid };
        Kind kind = Kind::Quad;
        BlendMode blend = BlendMode::Alpha;
        bool flipX = false, flipY = false;
        // Its pixels replace what is under them.
        bool opaque = false;
        bool clipped = false;
        PixelRect clip;
        const Texture2D* texture = nullptr;  // valid until the frame is drawn
        uint64_t serial = 0;
        Rect source, dest;
        AffineTransform transform;
        Color4B tint;
        float corners[8] = {};                      // quads and fills: pixel corners, x then y
        uint32_t firstVertex = 0, vertexCount = 0;  // triangles: range in the frame's vertices
    };
    struct Frame {
        bool cleared = false;
        Color4B clearColor;
        std::vector<Command> commands;
        std::vector<SDL_Vertex> vertices;
        void reset();
    };

    void textureDestroyed(uint64_t serial) override;
    void recordCommand(Command& command);
    void execute(const Frame& frame, size_t from, size_t to);
    void executeBatched(const Frame& frame, size_t from, size_t to);
    // What a draw is batched by: its picture (0 for none), how it blends, its clip.
    static bool sameBatch(const Command& a, const Command& b);
    // The SDL blend mode it is drawn with.
    static int blendOf(const Command& command);
    // Appends a draw's corners and triangles to the batch.
    void addToBatch(const Command& command, const std::vector<SDL_Vertex>& vertices);
    void executeQuad(const Command& command);
    // In software, a small upright picture drawn scaled or mirrored is drawn from a copy made at
    // that size and that way round, tint included: SDL's plain blitter draws it several times
    // faster than its scaling one. False where it does not apply.
    bool drawSizedCopy(const Command& command, const SDL_Vertex* corners);
    void executeTriangles(const Command& command, const std::vector<SDL_Vertex>& vertices);
    void executeSolid(const Command& command);
    void applyCommandClip(const Command& command);
    bool coversTarget(const Command& command) const;
    static bool sameDraw(const Command& a, const std::vector<SDL_Vertex>& va, const Command& b,
                         const std::vector<SDL_Vertex>& vb);
    // How many leading draws of [a] from [fromA] and of [b] from [fromB] are the same.
    static size_t commonDraws(const Frame& a, size_t fromA, const Frame& b, size_t fromB);
    // Pixels the draws [from, to) of the current frame touch, at most the target's per draw.
    double drawnPixels(size_t from, size_t to) const;
    // Draws the current frame's [from, from + count) into the kept picture; false when it cannot.
    bool buildStill(size_t from, size_t count, bool clearFirst);
    void copyStill();
    void dropStill();
    SDL_Texture* upload(const Texture2D& texture);
    Vec2 toPixels(const Vec2& world) const;
    static void splitTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float limit,
                              int depth, std::vector<SDL_Vertex>& out);
    void forgetTextures();
    void dropIdleUploads();
    // Pixel-space bounding box of [points] misses the target or the current clip, or is not a
    // box at all (a corner that is not finite).
    bool isOffTarget(const SDL_Vertex* points, int count) const;
    // In software, a picture much larger than the target is not drawn (logged once): SDL would
    // scale it through a temporary surface of its whole size.
    bool isOversized(const SDL_Vertex* points, int count);
    // A copy of [region] of [texture] with [tint] multiplied in, and when [width] x [height]
    // differs from the region's size, scaled to it (nearest pixels, as SDL's scaling blitter
    // picks them) and mirrored by [flip]; null when none can be made.
    SDL_Texture* tintedCopy(const Texture2D& texture, const PixelRect& region, const Color4B& tint,
                            int width = 0, int height = 0, int flip = 0);
    // Drops the copies not used since the frame before, or every copy of [serial].
    void dropStaleTintedCopies();
    void dropTintedCopies(uint64_t serial);

    struct TintKey {
        uint64_t serial = 0;
        int x = 0, y = 0, w = 0, h = 0;
        int width = 0, height = 0, flip = 0;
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

    Frame _frameNow;
    // The last frame drawn, from its first drawn command on, to tell what stands still.
    Frame _framePast;
    size_t _pastFrom = 0;
    bool _pastClearFirst = false;
    // The kept still part: the draws it holds (and the clear before them), in _still.
    Frame _stillFrame;
    SDL_Texture* _still = nullptr;
    int _stillWidth = 0, _stillHeight = 0;
    bool _keepStill = true;
    bool _batching = false;
    bool _releasePixels = false;
    bool _canKeepStill = false;
    int _stillCopies = 0;
    int _stillRebuilds = 0;
    bool _clipApplied = false;
    PixelRect _appliedClip;
    bool _appliedClipped = false;

    SDL_Renderer* _renderer = nullptr;
    int _pixelWidth = 0;
    int _pixelHeight = 0;
    Rect _view;
    std::unordered_map<uint64_t, SDL_Texture*> _textures;
    // The frame each uploaded screen-sized picture was last drawn in, by serial.
    std::unordered_map<uint64_t, unsigned> _drawnAt;
    std::vector<PixelRect> _clips;
    int _drawCalls = 0;
    int _batches = 0;
    bool _software = false;
    bool _oversizeLogged = false;
    std::vector<SDL_Vertex> _scratch;
    std::vector<int> _scratchIndices;
    std::vector<SDL_Vertex> _batch;
    std::vector<int> _batchIndices;
    std::unordered_map<TintKey, TintedCopy, TintKeyHash> _tinted;
    size_t _tintedPixels = 0;
    unsigned _frame = 0;
};

}  // namespace velk
