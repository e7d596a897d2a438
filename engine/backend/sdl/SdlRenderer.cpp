/*
 * Records draws as commands in target pixels and plays them through SDL at flush, which lets a
 * frame be compared with the one before. Flush skips what an opaque cover hides, takes the
 * unchanged start of the frame from a kept texture when that pays, and executes the rest. With
 * batching on, neighbouring commands of equal state become one geometry call; otherwise each
 * command takes the cheapest SDL path that can draw it. Commands point to their textures until the
 * flush, so a texture destroyed before that forces one.
 */
#include "engine/backend/sdl/SdlRenderer.h"

#include "engine/backend/sdl/SdlBitmap.h"
#include "engine/services/Log.h"
#include "engine/ui/TextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace velk {

namespace {

// Overloads of one name for the two values SDL wants in its own types: colours and blend modes.
SDL_Color toSdl(const Color4B& c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

SDL_BlendMode toSdl(BlendMode blend) {
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// Two triangles sharing the diagonal from corner 0 to corner 2. The corners go round the box:
// bottom left, bottom right, top right, top left.
const int kQuadIndices[6] = {0, 1, 2, 2, 3, 0};

// Pixel area times texture side the software rasteriser handles safely per quad piece.
constexpr float kSoftwareAreaBudget = 6.0e7f;

// Tinted copies kept at most (pixels; 4 bytes each). Past it, pictures are tinted by SDL itself.
constexpr size_t kTintedPixelBudget = size_t{8} << 20;

// Pixels of the largest picture drawn from a copy made at its drawn size, in software.
constexpr long kSizedCopyPixels = 256 * 256;

// Pictures wider or taller than this many target sides are not drawn in software.
constexpr float kSoftwareSidesLimit = 4.0f;

// x * m / 255, rounded.
inline Uint8 multiply(Uint8 x, Uint8 m) {
    // Rounds without a division: 255 * 255 + 128 is 65153, adding its upper part 254 gives 65407,
    // and the shift leaves 255, so a white tint changes nothing.
    unsigned v = static_cast<unsigned>(x) * m + 128u;
    return static_cast<Uint8>((v + (v >> 8)) >> 8);
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, int pixelWidth, int pixelHeight) : _renderer(renderer) {
    // The size comes first, since the starting view below is made from the clamped values.
    setPixelSize(pixelWidth, pixelHeight);
    SDL_RendererInfo info{};
    // If SDL cannot describe the renderer, it is treated as a hardware one that cannot draw into
    // textures.
    const bool known = SDL_GetRendererInfo(renderer, &info) == 0;
    _software = known && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    _canKeepStill = known && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    _batching = !_software;
    _view = Rect(0, 0, static_cast<float>(_pixelWidth), static_cast<float>(_pixelHeight));
    // From here on textureDestroyed is told when a picture goes, which keeps the maps keyed by
    // serial from holding uploads of dead pictures.
    Texture2D::addObserver(this);
}

SdlRenderer::~SdlRenderer() {
    // Notices stop before the textures are freed, so none arrives at a renderer half taken down.
    Texture2D::removeObserver(this);
    dropStill();
    forgetTextures();
}

// Frees the uploads and the tinted copies; the next draw of a picture makes them again. Null
// entries, which stand for pictures whose pixels could not be had, go too, so those pictures get
// another try. The pixel count must return to zero with the copies, or tintedCopy would refuse new
// ones for space nobody uses.
void SdlRenderer::forgetTextures() {
    for (auto& [serial, texture] : _textures) {
        if (texture != nullptr) SDL_DestroyTexture(texture);
    }
    _textures.clear();
    _drawnAt.clear();
    for (auto& [key, copy] : _tinted) SDL_DestroyTexture(copy.texture);
    _tinted.clear();
    _tintedPixels = 0;
}

// Folds the key two fields at a time into one 64-bit value.
size_t SdlRenderer::TintKeyHash::operator()(const TintKey& key) const {
    uint64_t h = key.serial * 0x9E3779B97F4A7C15ull;
    // The flip is at most 3 and so fits under the shifted tint. The casts through 32 bits keep a
    // negative number from spreading its sign over the field packed above it.
    for (uint64_t part :
         {static_cast<uint64_t>(key.tint) << 8 | static_cast<uint32_t>(key.flip),
          static_cast<uint64_t>(static_cast<uint32_t>(key.x)) << 32 | static_cast<uint32_t>(key.y),
          static_cast<uint64_t>(static_cast<uint32_t>(key.w)) << 32 | static_cast<uint32_t>(key.h),
          static_cast<uint64_t>(static_cast<uint32_t>(key.width)) << 32 |
              static_cast<uint32_t>(key.height)}) {
        h ^= part + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    }
    return static_cast<size_t>(h);
}

// Finds or makes a texture holding the region scaled to width x height, mirrored and multiplied by
// the tint. Null means the caller must draw some other way: the budget is spent, the pixels are
// gone or SDL refused. The region must lie inside the bitmap, since the loops below read it
// without checking.
SDL_Texture* SdlRenderer::tintedCopy(const Texture2D& texture, const PixelRect& region, const Color4B& tint,
                                     int width, int height, int flip) {
    // Without a size of its own the copy takes the region's, and the steps below become exactly 1.
    if (width <= 0 || height <= 0) {
        width = region.w;
        height = region.h;
    }
    // Whatever changes a pixel of the copy has to be in the key. The tint is packed as RGBA:
    // opaque red is 0xFF0000FF.
    TintKey key{texture.getSerial(),
                region.x,
                region.y,
                region.w,
                region.h,
                width,
                height,
                flip,
                static_cast<uint32_t>(tint.r) << 24 | static_cast<uint32_t>(tint.g) << 16 |
                    static_cast<uint32_t>(tint.b) << 8 | tint.a};
    auto found = _tinted.find(key);
    if (found != _tinted.end()) {
        // Marks the copy as used in this frame, which is what saves it from dropStaleTintedCopies.
        found->second.lastFrame = _frame;
        return found->second.texture;
    }
    size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // The budget is 8,388,608 pixels, or 32 MiB. Nothing is pushed out to make room; space returns
    // when clear drops the stale copies.
    if (_tintedPixels + pixels > kTintedPixelBudget) return nullptr;
    const Bitmap& bitmap = texture.getBitmap();
    if (bitmap.isEmpty() || !texture.hasPixels()) return nullptr;
    SDL_Texture* copy =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (copy == nullptr) return nullptr;
    void* target = nullptr;
    int pitch = 0;
    // Locked streaming memory does not hold the texture's old content, so the loops below have to
    // write the whole picture.
    if (SDL_LockTexture(copy, nullptr, &target, &pitch) != 0) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    // Nearest pixels stepped in 16.16 fixed point from the middle of the first, as SDL scales.
    const uint32_t stepX = (static_cast<uint32_t>(region.w) << 16) / static_cast<uint32_t>(width);
    const uint32_t stepY = (static_cast<uint32_t>(region.h) << 16) / static_cast<uint32_t>(height);
    for (int y = 0; y < height; ++y) {
        // A region 4 rows high made 2 high steps by 2 from 1 and takes rows 1 and 3. Made 8 high
        // it steps by 0.5 from 0.25 and takes each row twice.
        const int row = static_cast<int>((stepY / 2 + stepY * static_cast<uint32_t>(y)) >> 16);
        const Uint8* in =
            bitmap.row(region.y + ((flip & SDL_FLIP_VERTICAL) ? region.h - 1 - row : row)) + region.x * 4;
        // Rows are placed by the pitch SDL reports, which may be wider than the pixels need.
        auto* out = static_cast<Uint8*>(target) + y * pitch;
        for (int x = 0; x < width; ++x) {
            int column = static_cast<int>((stepX / 2 + stepX * static_cast<uint32_t>(x)) >> 16);
            // Mirroring happens after the step is worked out, so a mirrored copy picks its columns
            // by the same rounding, counted from the other side.
            if (flip & SDL_FLIP_HORIZONTAL) column = region.w - 1 - column;
            const Uint8* p = in + column * 4;
            out[x * 4] = multiply(p[0], tint.r);
            out[x * 4 + 1] = multiply(p[1], tint.g);
            out[x * 4 + 2] = multiply(p[2], tint.b);
            out[x * 4 + 3] = multiply(p[3], tint.a);
        }
    }
    SDL_UnlockTexture(copy);
    // The copy is entered last, so a failure above leaves neither a cache entry nor counted
    // pixels. Its pixel count is stored with it, so that dropping it gives back the same amount.
    _tinted[key] = TintedCopy{copy, pixels, _frame};
    _tintedPixels += pixels;
    return copy;
}

// Runs from clear after the frame number has gone up. A copy used in the frame just finished is 1
// behind and stays; one that is 2 behind goes. Draws taken from the still texture do not touch
// their copies, so those are dropped as well.
void SdlRenderer::dropStaleTintedCopies() {
    for (auto it = _tinted.begin(); it != _tinted.end();) {
        if (_frame - it->second.lastFrame <= 1) {
            ++it;
            continue;
        }
        SDL_DestroyTexture(it->second.texture);
        _tintedPixels -= it->second.pixels;
        it = _tinted.erase(it);
    }
}

// Drops the copies of one picture, whatever their region, size, flip or tint. The hash covers the
// full key, so finding them takes a walk over the map.
void SdlRenderer::dropTintedCopies(uint64_t serial) {
    for (auto it = _tinted.begin(); it != _tinted.end();) {
        if (it->first.serial != serial) {
            ++it;
            continue;
        }
        SDL_DestroyTexture(it->second.texture);
        _tintedPixels -= it->second.pixels;
        it = _tinted.erase(it);
    }
}

// Tests the points' bounding box against the target, narrowed by the innermost clip. The test is
// cautious: a turned quad whose box overlaps the target is kept even if its shape misses it. There
// must be at least one point.
bool SdlRenderer::isOffTarget(const SDL_Vertex* points, int count) const {
    float minX = points[0].position.x, maxX = minX, minY = points[0].position.y, maxY = minY;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, points[i].position.x);
        maxX = std::max(maxX, points[i].position.x);
        minY = std::min(minY, points[i].position.y);
        maxY = std::max(maxY, points[i].position.y);
    }
    float left = 0.0f, top = 0.0f, right = static_cast<float>(_pixelWidth),
          bottom = static_cast<float>(_pixelHeight);
    if (!_clips.empty()) {
        const PixelRect& clip = _clips.back();
        // An empty clip hides whatever is drawn under it, so the points need no test.
        if (clip.w <= 0 || clip.h <= 0) return true;
        left = std::max(left, static_cast<float>(clip.x));
        top = std::max(top, static_cast<float>(clip.y));
        right = std::min(right, static_cast<float>(clip.x + clip.w));
        bottom = std::min(bottom, static_cast<float>(clip.y + clip.h));
    }
    // A NaN extreme compares false with everything and would pass the test below as visible, so
    // extremes that are not finite are turned away first.
    if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY))
        return true;
    // Touching an edge counts as outside: a box ending at x = 0 covers no pixel of a target
    // starting there.
    return maxX <= left || minX >= right || maxY <= top || minY >= bottom;
}

// Tells whether a software draw must be skipped for its size. On a 1280 x 720 target the limit is
// 4 * 1280 = 5120, so a picture 6000 wide is skipped however low it is. The message is logged for
// the first such picture alone, as the same one may return with the next frame.
bool SdlRenderer::isOversized(const SDL_Vertex* points, int count) {
    if (!_software) return false;
    float minX = points[0].position.x, maxX = minX, minY = points[0].position.y, maxY = minY;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, points[i].position.x);
        maxX = std::max(maxX, points[i].position.x);
        minY = std::min(minY, points[i].position.y);
        maxY = std::max(maxY, points[i].position.y);
    }
    const float limit = kSoftwareSidesLimit * static_cast<float>(std::max({_pixelWidth, _pixelHeight, 1}));
    if (maxX - minX <= limit && maxY - minY <= limit) return false;
    if (!_oversizeLogged) {
        logError(
            "renderer: a picture of %.0f x %.0f pixels is too large to draw here; such pictures are skipped",
            static_cast<double>(maxX - minX), static_cast<double>(maxY - minY));
        _oversizeLogged = true;
    }
    return true;
}

// An empty or negative view is ignored, since toPixels divides by its size. A new view affects
// later draws; the recorded ones already hold pixels.
void SdlRenderer::setView(const Rect& worldRect) {
    if (worldRect.size.width > 0 && worldRect.size.height > 0) _view = worldRect;
}

// Keeps both sides at 1 or more, so the target has an area and the still texture a valid size.
// Recorded commands keep their old corners; the still texture is replaced once its size no longer
// matches.
void SdlRenderer::setPixelSize(int width, int height) {
    _pixelWidth = std::max(width, 1);
    _pixelHeight = std::max(height, 1);
}

// Starts a frame. The clearing itself is just noted here; flush carries it out, or leaves it out
// when a covering draw or the still texture makes it needless.
void SdlRenderer::clear(const Color4B& color) {
    // The old frame's draws must go out first: they count as uses in the old frame number, and the
    // note about clearing below belongs to the new frame.
    flush();
    // A new frame: tinted copies the last frame did not use go.
    ++_frame;
    dropStaleTintedCopies();
    // Looking for idle uploads walks the watched pictures, so it is done once in 60 frames.
    if (_frame % 60 == 0) dropIdleUploads();
    // Clips left on the stack do not carry over into the new frame.
    _clips.clear();
    _frameNow.cleared = true;
    _frameNow.clearColor = color;
}

// The vectors keep their memory for the next frame. The clear colour stays as it was and means
// something only while cleared is set.
void SdlRenderer::Frame::reset() {
    cleared = false;
    commands.clear();
    vertices.clear();
}

// Turning this off frees the target-sized texture at once. Turning it on shows at the next flush
// of a cleared frame, provided the renderer can draw into textures.
void SdlRenderer::setKeepStillPart(bool keep) {
    _keepStill = keep;
    if (!keep) dropStill();
}

// The texture and the record of what is drawn in it go together, since the record is what flush
// compares new frames with.
void SdlRenderer::dropStill() {
    if (_still != nullptr) SDL_DestroyTexture(_still);
    _still = nullptr;
    _stillFrame.reset();
}

// The last step of the draw calls: stamps the command with the current clip and appends it to the
// frame.
void SdlRenderer::recordCommand(Command& command) {
    // Refreshes the pictures watched by dropIdleUploads. Doing it here rather than in upload
    // counts draws that the still texture later stands in for, so a picture visible in it is not
    // taken for idle.
    if (!_drawnAt.empty()) {
        auto drawn = _drawnAt.find(command.serial);
        if (drawn != _drawnAt.end()) drawn->second = _frame;
    }
    command.clipped = !_clips.empty();
    // The clip is copied, because the stack will have changed by the time the command is executed.
    if (command.clipped) command.clip = _clips.back();
    _frameNow.commands.push_back(command);
}

// Tells whether this command alone paints the whole target, so that nothing drawn before it can
// show.
bool SdlRenderer::coversTarget(const Command& command) const {
    // Triangles are not considered, as they may leave gaps inside their bounding box.
    if (!command.opaque || command.kind == Command::Kind::Triangles) return false;
    // A clip does no harm as long as it contains the whole target.
    if (command.clipped &&
        (command.clip.x > 0 || command.clip.y > 0 || command.clip.x + command.clip.w < _pixelWidth ||
         command.clip.y + command.clip.h < _pixelHeight))
        return false;
    // Opaque draws are upright boxes: their corners' extremes are the box.
    float minX = command.corners[0], maxX = minX, minY = command.corners[1], maxY = minY;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, command.corners[2 * i]);
        maxX = std::max(maxX, command.corners[2 * i]);
        minY = std::min(minY, command.corners[2 * i + 1]);
        maxY = std::max(maxY, command.corners[2 * i + 1]);
    }
    return minX <= 0.0f && minY <= 0.0f && maxX >= static_cast<float>(_pixelWidth) &&
           maxY >= static_cast<float>(_pixelHeight);
}

// Tells whether two commands would paint the same pixels. Pictures are compared by serial, because
// the kept frames have had their texture pointers cleared.
bool SdlRenderer::sameDraw(const Command& a, const std::vector<SDL_Vertex>& va, const Command& b,
                           const std::vector<SDL_Vertex>& vb) {
    if (a.kind != b.kind || a.blend != b.blend || a.flipX != b.flipX || a.flipY != b.flipY ||
        a.opaque != b.opaque || a.clipped != b.clipped || a.serial != b.serial || a.tint != b.tint)
        return false;
    if (a.clipped && !(a.clip == b.clip)) return false;
    // The starting offsets may differ between frames, so the vertices themselves are compared. The
    // struct is four floats and four colour bytes without padding, which makes a byte comparison
    // valid.
    if (a.kind == Command::Kind::Triangles) {
        return a.vertexCount == b.vertexCount &&
               std::memcmp(va.data() + a.firstVertex, vb.data() + b.firstVertex,
                           sizeof(SDL_Vertex) * a.vertexCount) == 0;
    }
    // A byte comparison is stricter than needed: 0 and -0 count as different, which costs a redraw
    // but cannot show an old picture.
    if (std::memcmp(a.corners, b.corners, sizeof a.corners) != 0) return false;
    if (a.kind == Command::Kind::Solid) return true;
    auto sameRect = [](const Rect& x, const Rect& y) {
        return x.origin.x == y.origin.x && x.origin.y == y.origin.y && x.size.width == y.size.width &&
               x.size.height == y.size.height;
    };
    // Equal corners are not enough for pictures: executeQuad reads the source, the box and the
    // transform again to work out part, mirroring and turning.
    const AffineTransform& t = a.transform;
    const AffineTransform& u = b.transform;
    return sameRect(a.source, b.source) && sameRect(a.dest, b.dest) && t.a == u.a && t.b == u.b &&
           t.c == u.c && t.d == u.d && t.tx == u.tx && t.ty == u.ty;
}

// Counts the equal draws from the two starting points up to the first difference. A B C against A
// B D gives 2. Equal draws after a difference do not count, since what lies beneath them has
// changed.
size_t SdlRenderer::commonDraws(const Frame& a, size_t fromA, const Frame& b, size_t fromB) {
    size_t n = 0;
    while (fromA + n < a.commands.size() && fromB + n < b.commands.size() &&
           sameDraw(a.commands[fromA + n], a.vertices, b.commands[fromB + n], b.vertices))
        ++n;
    return n;
}

// Estimates how many pixels the commands from "from" up to, but not including, "to" would paint.
// Clips are ignored, so it is a measure of cost and not an exact count.
double SdlRenderer::drawnPixels(size_t from, size_t to) const {
    const double target = static_cast<double>(_pixelWidth) * _pixelHeight;
    double total = 0.0;
    for (size_t i = from; i < to; ++i) {
        const Command& c = _frameNow.commands[i];
        double area = 0.0;
        if (c.kind == Command::Kind::Triangles) {
            const SDL_Vertex* v = _frameNow.vertices.data() + c.firstVertex;
            // Written as k + 2 < count so that a count of zero does not wrap around, as count - 2
            // would in unsigned arithmetic.
            for (uint32_t k = 0; k + 2 < c.vertexCount; k += 3) {
                // Half the cross product of two edges is the triangle's area: legs of 10 and 20 at
                // a right angle give 100.
                area +=
                    std::fabs(
                        (v[k + 1].position.x - v[k].position.x) * (v[k + 2].position.y - v[k].position.y) -
                        (v[k + 1].position.y - v[k].position.y) * (v[k + 2].position.x - v[k].position.x)) *
                    0.5;
            }
        } else {
            float minX = c.corners[0], maxX = minX, minY = c.corners[1], maxY = minY;
            for (int k = 1; k < 4; ++k) {
                minX = std::min(minX, c.corners[2 * k]);
                maxX = std::max(maxX, c.corners[2 * k]);
                minY = std::min(minY, c.corners[2 * k + 1]);
                maxY = std::max(maxY, c.corners[2 * k + 1]);
            }
            // This is the area of the bounding box, so a 100 x 100 picture turned by 45 degrees
            // counts as about 20,000 pixels instead of 10,000.
            area = static_cast<double>(maxX - minX) * static_cast<double>(maxY - minY);
        }
        // One draw counts for a full target at most, so a huge picture lying mostly outside does
        // not look dearer than filling the screen.
        total += std::min(area, target);
    }
    return total;
}

// Sets SDL's clip unless it is already the one wanted. This works as long as code that sets the
// clip directly, or changes the render target, also clears _clipApplied; otherwise a stale clip
// would be taken as current.
void SdlRenderer::applyCommandClip(const Command& command) {
    if (_clipApplied && command.clipped == _appliedClipped &&
        (!command.clipped || command.clip == _appliedClip))
        return;
    _clipApplied = true;
    _appliedClipped = command.clipped;
    _appliedClip = command.clip;
    if (!command.clipped) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    const PixelRect& top = command.clip;
    // An empty clip must hide everything; a 0-size SDL clip rectangle can read as "no clip", so
    // an off-target rectangle stands in for it.
    SDL_Rect rect = top.w > 0 && top.h > 0 ? SDL_Rect{top.x, top.y, top.w, top.h} : SDL_Rect{-10, -10, 1, 1};
    SDL_RenderSetClipRect(_renderer, &rect);
}

// Plays a range of the frame's commands in order, since later ones lie on top of earlier ones.
void SdlRenderer::execute(const Frame& frame, size_t from, size_t to) {
    if (_batching) {
        executeBatched(frame, from, to);
        return;
    }
    for (size_t i = from; i < to; ++i) {
        // Nothing is merged on this path; a batch is counted wherever the state changes between
        // neighbours.
        if (i == from || !sameBatch(frame.commands[i - 1], frame.commands[i])) ++_batches;
        const Command& command = frame.commands[i];
        applyCommandClip(command);
        switch (command.kind) {
        case Command::Kind::Quad: executeQuad(command); break;
        case Command::Kind::Triangles: executeTriangles(command, frame.vertices); break;
        case Command::Kind::Solid: executeSolid(command); break;
        }
    }
}

// An opaque picture replaces what is under it, so blending is switched off for it.
int SdlRenderer::blendOf(const Command& command) {
    // Solids blend even when opaque, which gives the same pixels at alpha 255 and lets opaque and
    // translucent solids share a batch.
    if (command.kind == Command::Kind::Solid) return SDL_BLENDMODE_BLEND;
    return command.opaque ? SDL_BLENDMODE_NONE : toSdl(command.blend);
}

// Picture, blend mode and clip hold for a whole geometry call, so a change in one of them ends the
// batch. The tint does not, because it travels with the vertices.
bool SdlRenderer::sameBatch(const Command& a, const Command& b) {
    return a.serial == b.serial && blendOf(a) == blendOf(b) && a.clipped == b.clipped &&
           (!a.clipped || a.clip == b.clip);
}

// Appends one command to the shared vertex and index arrays. Indices are shifted by the vertices
// already there: a second quad starts at 4 and gets 4, 5, 6, 6, 7, 4.
void SdlRenderer::addToBatch(const Command& command, const std::vector<SDL_Vertex>& vertices) {
    const int base = static_cast<int>(_batch.size());
    if (command.kind == Command::Kind::Triangles) {
        const SDL_Vertex* first = vertices.data() + command.firstVertex;
        _batch.insert(_batch.end(), first, first + command.vertexCount);
        // Triangle vertices were converted when recorded and are not shared, so each gets its own
        // index.
        for (uint32_t k = 0; k < command.vertexCount; ++k)
            _batchIndices.push_back(base + static_cast<int>(k));
        return;
    }
    // Solids leave these at zero; without a texture they are not read.
    SDL_FPoint texCoords[4] = {};
    if (command.kind == Command::Kind::Quad) {
        // Source pixels become fractions of the picture: 32 to 64 in a picture 128 wide gives 0.25
        // to 0.5. Swapping the two ends mirrors it.
        const float tw = static_cast<float>(command.texture->getPixelsWide());
        const float th = static_cast<float>(command.texture->getPixelsHigh());
        float u0 = command.source.getMinX() / tw, u1 = command.source.getMaxX() / tw;
        float v0 = command.source.getMinY() / th, v1 = command.source.getMaxY() / th;
        if (command.flipX) std::swap(u0, u1);
        if (command.flipY) std::swap(v0, v1);
        // Local y grows upward while picture rows grow downward: the top edge takes v0.
        texCoords[0] = {u0, v1};
        texCoords[1] = {u1, v1};
        texCoords[2] = {u1, v0};
        texCoords[3] = {u0, v0};
    }
    for (int i = 0; i < 4; ++i) {
        _batch.push_back(SDL_Vertex{SDL_FPoint{command.corners[2 * i], command.corners[2 * i + 1]},
                                    toSdl(command.tint), texCoords[i]});
    }
    for (int index : kQuadIndices) _batchIndices.push_back(base + index);
}

// Cuts the range into runs of equal state and draws each run with one call. Only neighbours are
// joined, so the painting order stays as recorded.
void SdlRenderer::executeBatched(const Frame& frame, size_t from, size_t to) {
    for (size_t i = from; i < to;) {
        const Command& first = frame.commands[i];
        size_t end = i + 1;
        while (end < to && sameBatch(frame.commands[end], first)) ++end;
        SDL_Texture* gpu = first.texture != nullptr ? upload(*first.texture) : nullptr;
        // The run shares one picture, so when that cannot be uploaded the whole run is skipped.
        if (first.texture != nullptr && gpu == nullptr) {
            i = end;
            continue;
        }
        _batch.clear();
        _batchIndices.clear();
        for (size_t k = i; k < end; ++k) addToBatch(frame.commands[k], frame.vertices);
        applyCommandClip(first);
        // SDL keeps the blend mode with the texture for textured geometry and with the renderer
        // for plain geometry. One upload serves draws of different modes, so it is set for each
        // batch.
        if (gpu != nullptr) {
            SDL_SetTextureBlendMode(gpu, static_cast<SDL_BlendMode>(blendOf(first)));
        } else {
            SDL_SetRenderDrawBlendMode(_renderer, static_cast<SDL_BlendMode>(blendOf(first)));
        }
        SDL_RenderGeometry(_renderer, gpu, _batch.data(), static_cast<int>(_batch.size()),
                           _batchIndices.data(), static_cast<int>(_batchIndices.size()));
        ++_drawCalls;
        ++_batches;
        i = end;
    }
}

// Draws count commands, starting at from, into a texture the size of the target and records them
// in _stillFrame for later comparison. On failure it returns false and clears _canKeepStill, and
// flush then draws the frame in full.
bool SdlRenderer::buildStill(size_t from, size_t count, bool clearFirst) {
    // A texture made for another target size cannot be copied pixel for pixel, so it is replaced.
    if (_still == nullptr || _stillWidth != _pixelWidth || _stillHeight != _pixelHeight) {
        if (_still != nullptr) SDL_DestroyTexture(_still);
        SDL_RendererInfo info{};
        Uint32 format = SDL_PIXELFORMAT_RGBA32;
        if (!_software && SDL_GetRendererInfo(_renderer, &info) == 0 && info.num_texture_formats > 0)
            format = info.texture_formats[0];
        _still = SDL_CreateTexture(_renderer, format, SDL_TEXTUREACCESS_TARGET, _pixelWidth, _pixelHeight);
        _stillWidth = _pixelWidth;
        _stillHeight = _pixelHeight;
        if (_still == nullptr) {
            logError("renderer: cannot keep the still part of frames: %s", SDL_GetError());
            _canKeepStill = false;
            return false;
        }
        // The copy has the target's size and replaces what is there, so it needs neither smoothing
        // nor blending.
        SDL_SetTextureScaleMode(_still, SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(_still, SDL_BLENDMODE_NONE);
    }
    if (SDL_SetRenderTarget(_renderer, _still) != 0) {
        _canKeepStill = false;
        dropStill();
        return false;
    }
    // The clip set for the window does not hold for this target; the same goes for the way back
    // below.
    _clipApplied = false;
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    // The texture is cleared even when a covering draw comes first, because a new target texture
    // starts with undefined content.
    const Color4B clearColor = _frameNow.cleared ? _frameNow.clearColor : Color4B(0, 0, 0, 0);
    SDL_SetRenderDrawColor(_renderer, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderClear(_renderer);
    execute(_frameNow, from, from + count);
    SDL_SetRenderTarget(_renderer, nullptr);
    _clipApplied = false;
    _stillFrame.reset();
    // Keeps whether the clear colour can show, not whether clear was called, since that is what
    // flush compares.
    _stillFrame.cleared = clearFirst;
    _stillFrame.clearColor = clearColor;
    for (size_t i = from; i < from + count; ++i) {
        // The kept command outlives the frame and perhaps its picture, so the pointer is cleared
        // and the serial alone identifies the picture.
        Command kept = _frameNow.commands[i];
        kept.texture = nullptr;
        if (kept.kind == Command::Kind::Triangles) {
            // Must be read before firstVertex is changed below. The kept vertices are packed anew,
            // so triangles that began at vertex 300 of the frame may begin at 0 here.
            const auto* first = _frameNow.vertices.data() + kept.firstVertex;
            kept.firstVertex = static_cast<uint32_t>(_stillFrame.vertices.size());
            _stillFrame.vertices.insert(_stillFrame.vertices.end(), first, first + kept.vertexCount);
        }
        _stillFrame.commands.push_back(kept);
    }
    ++_stillRebuilds;
    return true;
}

// Puts the still texture over the whole target. The clip has to be off, or parts of the old
// content would remain; the frame then needs no clearing.
void SdlRenderer::copyStill() {
    _clipApplied = false;
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_RenderCopy(_renderer, _still, nullptr, nullptr);
    ++_drawCalls;
    ++_batches;
}

// Draws what has been recorded and empties the list. A cleared frame is then kept as _framePast,
// to find out next time what stood still. Draws without a clear are not kept, so the next cleared
// frame is compared with the last cleared one.
void SdlRenderer::flush() {
    Frame& now = _frameNow;
    if (!now.cleared) {
        // Draws after a flush within a frame go straight over what is there.
        execute(now, 0, now.commands.size());
        _clipApplied = false;
        SDL_RenderSetClipRect(_renderer, nullptr);
        now.reset();
        return;
    }
    // Whatever lies under the last draw that covers the whole target opaquely is never seen.
    size_t first = 0;
    bool clearFirst = now.cleared;
    // Searches from the end, so the last cover wins. With a background, an opaque full-screen
    // panel and a text, drawing starts at the panel and the clear is dropped, as the panel
    // overwrites it.
    for (size_t i = now.commands.size(); i-- > 0;) {
        if (coversTarget(now.commands[i])) {
            first = i;
            clearFirst = false;
            break;
        }
    }
    // The still texture fits only if it began the same way: with the same clear colour, or
    // likewise with a cover that makes the colour irrelevant.
    const bool sameStart = [&] {
        if (_stillFrame.cleared != clearFirst) return false;
        return !clearFirst || _stillFrame.clearColor == now.clearColor;
    }();
    const double target = static_cast<double>(_pixelWidth) * _pixelHeight;
    size_t kept = 0;
    if (_keepStill && _canKeepStill) {
        // The texture is usable only when its whole list matches the start of this frame, because
        // a draw cannot be taken out of it again.
        const size_t still = _stillFrame.commands.size();
        const bool stillHolds = _still != nullptr && still > 0 && sameStart && _stillWidth == _pixelWidth &&
                                _stillHeight == _pixelHeight &&
                                commonDraws(now, first, _stillFrame, 0) == still;
        // What stood still since the last frame: worth a copy of the target when it draws
        // noticeably more than one target's pixels.
        const bool pastStart =
            _pastClearFirst == clearFirst && (!clearFirst || _framePast.clearColor == now.clearColor);
        // Both frames are counted from their own cover, since the number of hidden draws before it
        // may differ.
        const size_t steady = pastStart ? commonDraws(now, first, _framePast, _pastFrom) : 0;
        // With a target of 1,000,000 pixels, the texture stays in use while further draws that
        // have come to rest add less than 500,000. A new one is made only if the unchanged start
        // draws at least 1,250,000, as copying the texture already costs 1,000,000.
        if (stillHolds && (steady <= still || drawnPixels(first + still, first + steady) < 0.5 * target)) {
            kept = still;
            ++_stillCopies;
        } else if (steady > 0 && drawnPixels(first, first + steady) >= 1.25 * target &&
                   buildStill(first, steady, clearFirst)) {
            kept = steady;
        }
    }
    // The texture already contains the clear colour, so copying it replaces the clear. When a
    // cover starts the frame and nothing is kept, neither is needed.
    if (kept > 0) {
        copyStill();
    } else if (clearFirst) {
        _clipApplied = false;
        SDL_RenderSetClipRect(_renderer, nullptr);
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_renderer, now.clearColor.r, now.clearColor.g, now.clearColor.b,
                               now.clearColor.a);
        SDL_RenderClear(_renderer);
    }
    execute(now, first + kept, now.commands.size());
    // Later draws of this frame (after a flush for a picture read) go on from here, unclipped.
    _clipApplied = false;
    SDL_RenderSetClipRect(_renderer, nullptr);
    // Swapping hands the old frame's memory to the next one. The name "now" refers to _frameNow
    // itself, so after this line it means the older frame, which the reset below empties.
    std::swap(_framePast, _frameNow);
    _pastFrom = first;
    _pastClearFirst = clearFirst;
    // textureDestroyed looks at the current frame alone, so pointers kept here could outlive their
    // pictures.
    for (Command& command : _framePast.commands) command.texture = nullptr;
    _frameNow.reset();
}

// Maps the view onto the target and turns y over, since world y grows upward. With a view of 480 x
// 320 at the origin on 960 x 640 pixels, (120, 80) becomes (240, 480). The result is not rounded.
Vec2 SdlRenderer::toPixels(const Vec2& world) const {
    float sx = _pixelWidth / _view.size.width;
    float sy = _pixelHeight / _view.size.height;
    return {(world.x - _view.origin.x) * sx, _pixelHeight - (world.y - _view.origin.y) * sy};
}

// Told by Texture2D when a picture goes; drops what this renderer holds for its serial.
void SdlRenderer::textureDestroyed(uint64_t serial) {
    // A recorded draw of the picture is drawn while the picture is still there.
    for (const Command& command : _frameNow.commands) {
        if (command.serial == serial && command.texture != nullptr) {
            // The flush empties the list this loop walks, so the loop has to end right after it.
            flush();
            break;
        }
    }
    // Comes after the flush, which may just have uploaded the picture or made copies of it.
    dropTintedCopies(serial);
    _drawnAt.erase(serial);
    auto found = _textures.find(serial);
    if (found == _textures.end()) return;
    if (found->second != nullptr) SDL_DestroyTexture(found->second);
    _textures.erase(found);
}

// Returns the picture's SDL texture, made at its first use. A stored null means its pixels could
// not be had; it is returned as it is, so neither the reload nor the message repeats with each
// draw.
SDL_Texture* SdlRenderer::upload(const Texture2D& texture) {
    auto found = _textures.find(texture.getSerial());
    if (found != _textures.end()) return found->second;
    // Pixels released after an earlier upload are read back here, as happens when an idle upload
    // was dropped and the picture is drawn again.
    if (!texture.hasPixels() && texture.canReloadPixels() && !texture.reloadPixels()) {
        _textures[texture.getSerial()] = nullptr;
        return nullptr;
    }
    if (!texture.hasPixels()) {
        // Released by another renderer: nothing left to upload. Said once per picture.
        logError("%s: cannot upload texture: its pixels were released", texture.getPath().c_str());
        _textures[texture.getSerial()] = nullptr;
        return nullptr;
    }
    SDL_Surface* pixels = borrowSurface(texture.getBitmap());
    SDL_Texture* gpu = pixels != nullptr ? SDL_CreateTextureFromSurface(_renderer, pixels) : nullptr;
    // SDL has copied the pixels by now, so the borrowed surface can go; freeing null does nothing.
    SDL_FreeSurface(pixels);
    if (gpu == nullptr) {
        logError("%s: cannot upload texture: %s", texture.getPath().c_str(), SDL_GetError());
        return nullptr;
    }
    _textures[texture.getSerial()] = gpu;
    // The software renderer reads the pixels again for its tinted copies.
    if (_releasePixels && !_software) texture.releasePixels();
    // Multiplied in 64 bits, so large sides cannot overflow an int.
    const int64_t area = static_cast<int64_t>(texture.getPixelsWide()) * texture.getPixelsHigh();
    // Only large pictures that can be read again are watched for idleness, since dropping an
    // upload means its pixels must come back from somewhere.
    if (_releasePixels && texture.canReloadPixels() && area >= TextureCache::kScenePicturePixels)
        _drawnAt[texture.getSerial()] = _frame;
    return gpu;
}

// Frees watched pictures that have not been recorded for more than kIdleFrames frames. The watch
// entry goes too; the next draw uploads the picture again and starts a new watch.
void SdlRenderer::dropIdleUploads() {
    for (auto it = _drawnAt.begin(); it != _drawnAt.end();) {
        if (_frame - it->second <= kIdleFrames) {
            ++it;
            continue;
        }
        auto found = _textures.find(it->first);
        if (found != _textures.end()) {
            if (found->second != nullptr) SDL_DestroyTexture(found->second);
            _textures.erase(found);
        }
        dropTintedCopies(it->first);
        it = _drawnAt.erase(it);
    }
}

// Turns the quad into target pixels, drops it if it cannot be seen, and records it. Nothing
// reaches SDL before the flush.
void SdlRenderer::drawTexturedQuad(const Texture2D& texture, const Rect& source, const Rect& dest,
                                   const AffineTransform& transform, const Color4B& tint, bool flipX,
                                   bool flipY, BlendMode blend) {
    if (tint.a == 0 || dest.size.width == 0 || dest.size.height == 0) return;
    if (texture.getPixelsWide() <= 0 || texture.getPixelsHigh() <= 0) return;
    // The corner order the index table and the texture coordinates rely on: bottom left, bottom
    // right, top right, top left, with y upward.
    Vec2 local[4] = {Vec2(dest.getMinX(), dest.getMinY()), Vec2(dest.getMaxX(), dest.getMinY()),
                     Vec2(dest.getMaxX(), dest.getMaxY()), Vec2(dest.getMinX(), dest.getMaxY())};
    SDL_Vertex corners[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = toPixels(transform.apply(local[i]));
        corners[i] = SDL_Vertex{SDL_FPoint{p.x, p.y}, toSdl(tint), SDL_FPoint{0, 0}};
    }
    if (isOffTarget(corners, 4) || isOversized(corners, 4)) return;
    Command command;
    command.kind = Command::Kind::Quad;
    command.texture = &texture;
    command.serial = texture.getSerial();
    command.source = source;
    command.dest = dest;
    command.transform = transform;
    command.tint = tint;
    command.flipX = flipX;
    command.flipY = flipY;
    command.blend = blend;
    // Only upright pictures are copied: a turned copy would overwrite the corners around it.
    command.opaque = texture.isOpaque() && tint.a == 255 && blend == BlendMode::Alpha &&
                     transform.b == 0.0f && transform.c == 0.0f && transform.a != 0.0f && transform.d != 0.0f;
    for (int i = 0; i < 4; ++i) {
        // Stored as x, y pairs, so that sameDraw can compare the corners as one block.
        command.corners[2 * i] = corners[i].position.x;
        command.corners[2 * i + 1] = corners[i].position.y;
    }
    recordCommand(command);
}

// Draws a small upright picture from a copy already scaled, mirrored and tinted to its drawn size,
// which leaves SDL a plain pixel copy. False means nothing was drawn and executeQuad should go on
// with its other ways.
bool SdlRenderer::drawSizedCopy(const Command& command, const SDL_Vertex* corners) {
    const Texture2D& texture = *command.texture;
    const Rect& source = command.source;
    const AffineTransform& transform = command.transform;
    // Where SDL's copy would land: it cuts the corner and the size to whole pixels apiece.
    const float left = std::min(corners[0].position.x, corners[2].position.x);
    const float top = std::min(corners[0].position.y, corners[2].position.y);
    // Corner and size are cut separately: a left edge of 10.7 and a width of 32.9 give 10 and 32,
    // not the 33 that cutting both edges would give.
    const SDL_Rect to{static_cast<int>(left), static_cast<int>(top),
                      static_cast<int>(std::fabs(corners[2].position.x - corners[0].position.x)),
                      static_cast<int>(std::fabs(corners[2].position.y - corners[0].position.y))};
    const PixelRect region{
        static_cast<int>(std::lround(source.getMinX())), static_cast<int>(std::lround(source.getMinY())),
        static_cast<int>(std::lround(source.size.width)), static_cast<int>(std::lround(source.size.height))};
    // A flip and a negative scale on the same axis cancel out, hence the comparison.
    const int flip = ((command.flipX != (transform.a < 0.0f)) ? SDL_FLIP_HORIZONTAL : 0) |
                     ((command.flipY != (transform.d < 0.0f)) ? SDL_FLIP_VERTICAL : 0);
    // Pieces only: a screen-sized picture keeps its one uploaded copy.
    if ((to.w == region.w && to.h == region.h && flip == 0) || to.w <= 0 || to.h <= 0 ||
        static_cast<long>(to.w) * to.h > kSizedCopyPixels ||
        static_cast<long>(region.w) * region.h > kSizedCopyPixels)
        return false;
    // tintedCopy reads the bitmap without checking, so a region reaching past the picture must
    // stop here.
    if (region.x < 0 || region.y < 0 || region.w <= 0 || region.h <= 0 ||
        region.x + region.w > texture.getPixelsWide() || region.y + region.h > texture.getPixelsHigh())
        return false;
    // Wholly on the target and inside the clip: clipping a scaled copy changes which pixels it
    // picks.
    PixelRect bounds{0, 0, _pixelWidth, _pixelHeight};
    if (command.clipped) bounds = command.clip;
    if (to.x < bounds.x || to.y < bounds.y || to.x + to.w > bounds.x + bounds.w ||
        to.y + to.h > bounds.y + bounds.h)
        return false;
    SDL_Texture* sized = tintedCopy(texture, region, command.tint, to.w, to.h, flip);
    if (sized == nullptr) return false;
    // The tint is already in the copy's pixels, so just the blend mode is left to set.
    SDL_SetTextureBlendMode(sized, command.opaque ? SDL_BLENDMODE_NONE : toSdl(command.blend));
    SDL_RenderCopy(_renderer, sized, nullptr, &to);
    ++_drawCalls;
    return true;
}

// Tries the ways to draw a picture from the cheapest on: a copy made to size, a plain copy for
// upright ones, a rotating copy for turned ones in software, and triangles for the rest.
void SdlRenderer::executeQuad(const Command& command) {
    const Texture2D& texture = *command.texture;
    const Rect& source = command.source;
    const Rect& dest = command.dest;
    const AffineTransform& transform = command.transform;
    const Color4B& tint = command.tint;
    const bool flipX = command.flipX, flipY = command.flipY;
    float tw = static_cast<float>(texture.getPixelsWide());
    float th = static_cast<float>(texture.getPixelsHigh());
    SDL_Vertex corners[4];
    for (int i = 0; i < 4; ++i) {
        corners[i] = SDL_Vertex{SDL_FPoint{command.corners[2 * i], command.corners[2 * i + 1]}, toSdl(tint),
                                SDL_FPoint{0, 0}};
    }

    // Which picture the quad samples: the texture itself, or in software a tinted copy of the
    // part shown (then drawn untinted, which takes SDL's fast blitters). A turned part of an
    // atlas is copied out too, tint or not: SDL's turning copy and its triangles then sample it
    // exactly as they would the loose picture.
    const bool upright =
        transform.b == 0.0f && transform.c == 0.0f && transform.a != 0.0f && transform.d != 0.0f;
    const bool wholePicture = source.getMinX() <= 0.0f && source.getMinY() <= 0.0f &&
                              source.getMaxX() >= tw && source.getMaxY() >= th;
    if (_software && upright && drawSizedCopy(command, corners)) return;
    SDL_Texture* gpu = nullptr;
    Rect from = source;
    if (_software && (tint != Color4B::WHITE || (!upright && !wholePicture))) {
        PixelRect region;
        // Rounds outward to whole pixels and stays inside the picture: a source from 10.4 to 20.2
        // gives x = 10 and a width of 11.
        region.x = std::clamp(static_cast<int>(std::floor(source.getMinX())), 0, texture.getPixelsWide());
        region.y = std::clamp(static_cast<int>(std::floor(source.getMinY())), 0, texture.getPixelsHigh());
        region.w =
            std::clamp(static_cast<int>(std::ceil(source.getMaxX())), 0, texture.getPixelsWide()) - region.x;
        region.h =
            std::clamp(static_cast<int>(std::ceil(source.getMaxY())), 0, texture.getPixelsHigh()) - region.y;
        if (region.w > 0 && region.h > 0) gpu = tintedCopy(texture, region, tint);
        if (gpu != nullptr) {
            // The source now counts from the copy's corner, so 10.4 becomes 0.4, and the copy's
            // size replaces the picture's below.
            from = Rect(source.getMinX() - region.x, source.getMinY() - region.y, source.size.width,
                        source.size.height);
            tw = static_cast<float>(region.w);
            th = static_cast<float>(region.h);
            // The copy already holds the tint; leaving it in the vertices would apply it twice.
            for (SDL_Vertex& corner : corners) corner.color = SDL_Color{255, 255, 255, 255};
        }
    }
    // Set whenever a copy is used, even one with a white tint: no colour is to be applied any
    // more. Without a copy the upload is drawn and SDL applies the tint.
    bool tinted = gpu != nullptr;
    if (gpu == nullptr) gpu = upload(texture);
    if (gpu == nullptr) return;

    float u0 = from.getMinX() / tw, u1 = from.getMaxX() / tw;
    float v0 = from.getMinY() / th, v1 = from.getMaxY() / th;
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    // Local y grows upward while picture rows grow downward: the top edge takes v0.
    const SDL_FPoint texCoords[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    for (int i = 0; i < 4; ++i) corners[i].tex_coord = texCoords[i];
    SDL_SetTextureBlendMode(gpu, command.opaque ? SDL_BLENDMODE_NONE : toSdl(command.blend));

    // Unturned pictures take the blitter: much faster than triangles in software, and exact.
    if (upright) {
        // Corners 0 and 2 are opposite, and mirroring can swap which is smaller, so the minimum
        // and the absolute difference give the box in any case.
        float left = std::min(corners[0].position.x, corners[2].position.x);
        float top = std::min(corners[0].position.y, corners[2].position.y);
        SDL_FRect to{left, top, std::fabs(corners[2].position.x - corners[0].position.x),
                     std::fabs(corners[2].position.y - corners[0].position.y)};
        SDL_Rect fromPixels{
            static_cast<int>(std::lround(from.getMinX())), static_cast<int>(std::lround(from.getMinY())),
            static_cast<int>(std::lround(from.size.width)), static_cast<int>(std::lround(from.size.height))};
        // Mirroring by a negative scale counts as a flip.
        bool mirrorX = flipX != (transform.a < 0.0f);
        bool mirrorY = flipY != (transform.d < 0.0f);
        int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
        if (!tinted) {
            SDL_SetTextureColorMod(gpu, tint.r, tint.g, tint.b);
            SDL_SetTextureAlphaMod(gpu, tint.a);
        }
        if (flip == 0) {
            // The plain copy skips the rotate-and-copy stage the software renderer runs for Ex.
            SDL_RenderCopyF(_renderer, gpu, &fromPixels, &to);
        } else {
            SDL_RenderCopyExF(_renderer, gpu, &fromPixels, &to, 0.0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        }
        // The colour settings stay with the shared upload, so they go back to white for its next
        // draw.
        if (!tinted) {
            SDL_SetTextureColorMod(gpu, 255, 255, 255);
            SDL_SetTextureAlphaMod(gpu, 255);
        }
        ++_drawCalls;
        return;
    }

    // A turned (not skewed) picture in software goes through the renderer's rotating copy when
    // it keeps its size (each pixel of the turned box is touched once, where the two triangles
    // of a quad each blend their whole box) and always for quarter turns, which SDL's software
    // triangles draw mirrored. Scaled turns stay triangles: the copy would resample twice.
    if (_software) {
        // Gives the pixel where a point of the picture lands, with (0, 0) its top left and (1, 1)
        // its bottom right. Flips are applied here, so the edges below already include them.
        auto picturePoint = [&](float tu, float tv) {
            float x = flipX ? dest.getMaxX() - tu * dest.size.width : dest.getMinX() + tu * dest.size.width;
            float y = flipY ? dest.getMinY() + tv * dest.size.height : dest.getMaxY() - tv * dest.size.height;
            return toPixels(transform.apply(Vec2(x, y)));
        };
        Vec2 topLeft = picturePoint(0, 0);
        Vec2 across = picturePoint(1, 0) - topLeft;
        Vec2 down = picturePoint(0, 1) - topLeft;
        float w = across.length(), h = down.length();
        constexpr float kFlat = 1e-4f;
        // Hides the outer "upright": here it means that the picture's top edge runs along an axis,
        // as it does after a quarter turn.
        bool upright = std::fabs(across.x) <= kFlat * w || std::fabs(across.y) <= kFlat * w;
        bool unscaled = std::fabs(w - from.size.width) <= 0.5f && std::fabs(h - from.size.height) <= 0.5f;
        // A dot product near zero means the edges meet at a right angle, so the picture is not
        // skewed. The tolerance scales with the edge lengths.
        if (w > 0 && h > 0 && std::fabs(across.dot(down)) <= kFlat * w * h && (upright || unscaled)) {
            // SDL turns the box about its centre, so it is given the unturned box around the
            // centre of the turned picture.
            Vec2 centre = topLeft + (across + down) * 0.5f;
            SDL_FRect to{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
            SDL_Rect fromPixels{static_cast<int>(std::lround(from.getMinX())),
                                static_cast<int>(std::lround(from.getMinY())),
                                static_cast<int>(std::lround(from.size.width)),
                                static_cast<int>(std::lround(from.size.height))};
            // Pixel y grows downward, so the angle runs clockwise as SDL expects: a top edge
            // pointing straight down gives 90.
            double angle = std::atan2(across.y, across.x) * 180.0 / 3.14159265358979323846;
            // Removes rounding noise such as 89.999, so that quarter turns are exact.
            if (upright) angle = std::round(angle / 90.0) * 90.0;
            // Unmirrored, the top edge and the left edge give a positive cross product. The angle
            // follows the top edge, so a vertical flip is what puts a mirrored picture right.
            bool mirrored = across.x * down.y - across.y * down.x < 0.0f;
            if (!tinted) {
                SDL_SetTextureColorMod(gpu, tint.r, tint.g, tint.b);
                SDL_SetTextureAlphaMod(gpu, tint.a);
            }
            SDL_RenderCopyExF(_renderer, gpu, &fromPixels, &to, angle, nullptr,
                              mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
            if (!tinted) {
                SDL_SetTextureColorMod(gpu, 255, 255, 255);
                SDL_SetTextureAlphaMod(gpu, 255);
            }
            ++_drawCalls;
            return;
        }
    }

    // SDL's software rasteriser overflows on textured triangles whose pixel area times the
    // texture size is large (a full-screen background): split such quads into a grid of smaller
    // ones. The mapping is affine, so the pieces meet exactly.
    int cells = 1;
    if (_software) {
        // The cross product of two sides is the quad's area. With 1920 x 1080 pixels and a picture
        // 2048 wide the limit is about 29,297; 8 x 8 pieces of 32,400 are still too large, so it
        // becomes 16 x 16 pieces of 8,100.
        float area = std::fabs((corners[1].position.x - corners[0].position.x) *
                                   (corners[3].position.y - corners[0].position.y) -
                               (corners[1].position.y - corners[0].position.y) *
                                   (corners[3].position.x - corners[0].position.x));
        float limit = kSoftwareAreaBudget /
                      static_cast<float>(std::max(texture.getPixelsWide(), texture.getPixelsHigh()));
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
        return SDL_Vertex{
            SDL_FPoint{mix(corners[0].position.x, corners[1].position.x, corners[3].position.x),
                       mix(corners[0].position.y, corners[1].position.y, corners[3].position.y)},
            corners[0].color,
            SDL_FPoint{mix(corners[0].tex_coord.x, corners[1].tex_coord.x, corners[3].tex_coord.x),
                       mix(corners[0].tex_coord.y, corners[1].tex_coord.y, corners[3].tex_coord.y)}};
    };
    _scratch.clear();
    _scratchIndices.clear();
    // A grid of cells + 1 points each way; neighbouring pieces share their points, so no seam
    // opens between them.
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i)
            _scratch.push_back(at(static_cast<float>(i) / cells, static_cast<float>(j) / cells));
    }
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            // With 2 cells a row has 3 points, so the first cell uses 0, 1, 4 and 3, in the same
            // order round the box as a whole quad.
            int a = j * (cells + 1) + i, b = a + 1, c = a + cells + 2, d = a + cells + 1;
            _scratchIndices.insert(_scratchIndices.end(), {a, b, c, c, d, a});
        }
    }
    SDL_RenderGeometry(_renderer, gpu, _scratch.data(), static_cast<int>(_scratch.size()),
                       _scratchIndices.data(), static_cast<int>(_scratchIndices.size()));
    ++_drawCalls;
}

// Converts the triangles straight into the frame's vertex array and records one command for the
// range they take up.
void SdlRenderer::drawTriangles(const Texture2D* texture, const RenderVertex* vertices, int vertexCount,
                                const AffineTransform& transform, BlendMode blend) {
    if (vertices == nullptr || vertexCount < 3) return;
    // Vertices that do not complete a triangle are left out: 8 become 6.
    vertexCount -= vertexCount % 3;
    std::vector<SDL_Vertex>& converted = _frameNow.vertices;
    const size_t firstVertex = converted.size();
    // Zero means no splitting, which holds for untextured triangles and for hardware.
    float limit = texture != nullptr && _software
                      ? kSoftwareAreaBudget /
                            static_cast<float>(std::max(texture->getPixelsWide(), texture->getPixelsHigh()))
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
    Command command;
    command.kind = Command::Kind::Triangles;
    command.texture = texture;
    command.serial = texture != nullptr ? texture->getSerial() : 0;
    command.blend = blend;
    command.firstVertex = static_cast<uint32_t>(firstVertex);
    // Counted from the array, because splitting may have added more vertices than were passed in.
    command.vertexCount = static_cast<uint32_t>(converted.size() - firstVertex);
    recordCommand(command);
}

void SdlRenderer::executeTriangles(const Command& command, const std::vector<SDL_Vertex>& vertices) {
    SDL_Texture* gpu = command.texture != nullptr ? upload(*command.texture) : nullptr;
    if (command.texture != nullptr && gpu == nullptr) return;
    if (gpu != nullptr) {
        SDL_SetTextureBlendMode(gpu, toSdl(command.blend));
    } else {
        SDL_SetRenderDrawBlendMode(_renderer, toSdl(command.blend));
    }
    // Without indices SDL takes the vertices three at a time, which is how they were stored.
    SDL_RenderGeometry(_renderer, gpu, vertices.data() + command.firstVertex,
                       static_cast<int>(command.vertexCount), nullptr, 0);
    ++_drawCalls;
}

// The software rasteriser's limit again (see drawTexturedQuad): a textured triangle too large
// for it is cut into four at its edge midpoints until the pieces fit.
void SdlRenderer::splitTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float limit,
                                int depth, std::vector<SDL_Vertex>& out) {
    // This is twice the triangle's area, the same measure executeQuad compares with its limit.
    float area = std::fabs((b.position.x - a.position.x) * (c.position.y - a.position.y) -
                           (b.position.y - a.position.y) * (c.position.x - a.position.x));
    // Each level quarters the area. Stopping at depth 6 bounds one triangle to 4096 pieces, even
    // if they are still over the limit.
    if (area <= limit || depth >= 6) {
        out.insert(out.end(), {a, b, c});
        return;
    }
    auto mid = [](const SDL_Vertex& p, const SDL_Vertex& q) {
        auto half = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x + y) / 2); };
        return SDL_Vertex{
            SDL_FPoint{(p.position.x + q.position.x) * 0.5f, (p.position.y + q.position.y) * 0.5f},
            SDL_Color{half(p.color.r, q.color.r), half(p.color.g, q.color.g), half(p.color.b, q.color.b),
                      half(p.color.a, q.color.a)},
            SDL_FPoint{(p.tex_coord.x + q.tex_coord.x) * 0.5f, (p.tex_coord.y + q.tex_coord.y) * 0.5f}};
    };
    SDL_Vertex ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
    // Three pieces at the corners and one in the middle; together they cover the triangle without
    // overlapping.
    splitTriangle(a, ab, ca, limit, depth + 1, out);
    splitTriangle(ab, b, bc, limit, depth + 1, out);
    splitTriangle(ca, bc, c, limit, depth + 1, out);
    splitTriangle(ab, bc, ca, limit, depth + 1, out);
}

// Records a box of one colour, with the corners in the same order as for pictures.
void SdlRenderer::drawSolidQuad(const Rect& dest, const AffineTransform& transform, const Color4B& color) {
    if (color.a == 0 || dest.size.width == 0 || dest.size.height == 0) return;
    SDL_Vertex vertices[4];
    Vec2 corners[4] = {Vec2(dest.getMinX(), dest.getMinY()), Vec2(dest.getMaxX(), dest.getMinY()),
                       Vec2(dest.getMaxX(), dest.getMaxY()), Vec2(dest.getMinX(), dest.getMaxY())};
    for (int i = 0; i < 4; ++i) {
        Vec2 p = toPixels(transform.apply(corners[i]));
        vertices[i] = SDL_Vertex{SDL_FPoint{p.x, p.y}, toSdl(color), SDL_FPoint{0, 0}};
    }
    if (isOffTarget(vertices, 4)) return;
    Command command;
    command.kind = Command::Kind::Solid;
    command.tint = color;
    // Marks a solid that flush may take as a cover. A turned one does not qualify, because its
    // bounding box is larger than what it paints.
    command.opaque = color.a == 255 && transform.b == 0.0f && transform.c == 0.0f && transform.a != 0.0f &&
                     transform.d != 0.0f;
    for (int i = 0; i < 4; ++i) {
        command.corners[2 * i] = vertices[i].position.x;
        command.corners[2 * i + 1] = vertices[i].position.y;
    }
    recordCommand(command);
}

// Draws one recorded solid when batching is off, rebuilding its vertices from the stored corners
// and tint.
void SdlRenderer::executeSolid(const Command& command) {
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i] = SDL_Vertex{SDL_FPoint{command.corners[2 * i], command.corners[2 * i + 1]},
                                 toSdl(command.tint), SDL_FPoint{0, 0}};
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(_renderer, nullptr, vertices, 4, kQuadIndices, 6);
    ++_drawCalls;
}

// Converts the clip with the view in force now, so a later setView does not move it. The clip
// beneath is passed along because draws look at the top of the stack alone.
void SdlRenderer::pushClip(const Rect& worldRect) {
    // World y grows upward, so the pixel rectangle's top left comes from the smallest x and the
    // largest y.
    const Vec2 a = toPixels(Vec2(worldRect.getMinX(), worldRect.getMaxY()));
    const Vec2 b = toPixels(Vec2(worldRect.getMaxX(), worldRect.getMinY()));
    const PixelRect rect = clipInPixels(a, b, _clips.empty() ? nullptr : &_clips.back());
    _clips.push_back(rect);
}

void SdlRenderer::popClip() {
    // A pop without a push is logged and leaves the stack empty, so the draws that follow are
    // unclipped.
    if (_clips.empty()) {
        logError("renderer: clip popped more often than pushed");
        return;
    }
    _clips.pop_back();
}

}  // namespace velk
