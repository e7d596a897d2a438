/*
 * Copies the pixels of finished canvases into named pieces, lays the pieces out in one picture and
 * saves it as a PNG with a JSON list of frames. Pieces gather in _pieces; writing works on a copy,
 * so the packer stays unchanged and can take more pieces and write again. Layout sets the
 * positions that both the painting and the list rely on. The list is written only once the picture
 * has been saved.
 */
#include "tools/assetgen/AtlasPacker.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

namespace assetgen {

namespace {

// Edge copies around every piece: enough for a linear filter at any scale down to half.
constexpr int kBorder = 2;
// The largest texture side every renderer takes (WebGL 2 promises 2048).
constexpr int kLargestSide = 2048;

// Puts a backslash before each quote and backslash. Control characters pass through as they are,
// so names must not contain any.
std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

AtlasPacker::AtlasPacker(std::string pictureName) : _pictureName(std::move(pictureName)) {}

std::string AtlasPacker::listName() const {
    return std::filesystem::path(_pictureName).replace_extension(".json").generic_string();
}

void AtlasPacker::add(const std::string& name, const Canvas& canvas) {
    cairo_surface_t* surface = canvas.surface();
    // Makes cairo finish pending drawing, so the pixel memory read below is up to date.
    cairo_surface_flush(surface);
    Piece piece;
    piece.name = name;
    piece.width = cairo_image_surface_get_width(surface);
    piece.height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    piece.pixels.resize(static_cast<size_t>(piece.width) * static_cast<size_t>(piece.height));
    for (int y = 0; y < piece.height; ++y) {
        // Copied row by row because cairo's stride is in bytes and may include padding, while a
        // piece's rows follow each other directly.
        std::memcpy(piece.pixels.data() + static_cast<size_t>(y) * piece.width, data + y * stride,
                    sizeof(uint32_t) * static_cast<size_t>(piece.width));
    }
    // Keeps names unique, which the sort in place() needs: its last tie-break is the name, so no
    // two pieces compare equal and the order of adding does not matter.
    auto same = std::find_if(_pieces.begin(), _pieces.end(), [&](const Piece& p) { return p.name == name; });
    if (same != _pieces.end()) {
        *same = std::move(piece);
    } else {
        _pieces.push_back(std::move(piece));
    }
}

void AtlasPacker::place(std::vector<Piece>& pieces, int& width, int& height) {
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        if (a.height != b.height) return a.height > b.height;
        if (a.width != b.width) return a.width > b.width;
        return a.name < b.name;
    });
    int widest = 1;
    for (const Piece& p : pieces) widest = std::max(widest, p.width + 2 * kBorder);
    // Fills shelves from left to right and opens a new one below when the next piece would pass
    // the right edge. Overwrites every x and y and returns the height used, 0 for no pieces.
    auto shelve = [&](int across) {
        int x = 0, y = 0, shelf = 0;
        for (Piece& p : pieces) {
            const int w = p.width + 2 * kBorder, h = p.height + 2 * kBorder;
            if (x + w > across) {
                x = 0;
                y += shelf;
                shelf = 0;
            }
            p.x = x + kBorder;
            p.y = y + kBorder;
            x += w;
            shelf = std::max(shelf, h);
        }
        return y + shelf;
    };
    // The power-of-two width that wastes least, no taller than it is wide where one fits.
    int best = 0;
    long bestArea = 0;
    bool bestFits = false;
    // Pieces of 40x40 and 30x20 take 44x44 and 34x24 with borders. At 64 across they need two
    // shelves, 68 tall, so taller than wide; at 128 they share one shelf 44 tall, which wins
    // despite its larger area (5632 against 4352). On equal area the narrower width stays.
    for (int across = 64; across <= kLargestSide; across *= 2) {
        if (across < widest) continue;
        const int tall = shelve(across);
        const long area = static_cast<long>(across) * tall;
        const bool fits = tall <= across;
        if (best == 0 || (fits && !bestFits) || (fits == bestFits && area < bestArea)) {
            best = across;
            bestArea = area;
            bestFits = fits;
        }
    }
    // best is still 0 only when the widest piece with its borders exceeds kLargestSide; the width
    // is then exactly what that piece needs.
    width = best != 0 ? best : widest;
    // Shelved again because the positions left in the pieces belong to the last width tried, not
    // to the chosen one.
    height = shelve(width);
}

bool AtlasPacker::write(const std::string& root) const {
    std::vector<Piece> pieces = _pieces;
    int width = 0, height = 0;
    place(pieces, width, height);
    cairo_surface_t* atlas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, std::max(height, 1));
    cairo_surface_flush(atlas);
    unsigned char* data = cairo_image_surface_get_data(atlas);
    const int stride = cairo_image_surface_get_stride(atlas);
    for (const Piece& p : pieces) {
        // Runs over the border too, where clamping repeats the nearest edge pixel: in a piece 10
        // wide, x from -2 to 11 reads columns 0, 0, 0, 1 and so on to 9, 9, 9.
        for (int y = -kBorder; y < p.height + kBorder; ++y) {
            const int fromY = std::clamp(y, 0, p.height - 1);
            auto* row = reinterpret_cast<uint32_t*>(data + (p.y + y) * stride);
            for (int x = -kBorder; x < p.width + kBorder; ++x) {
                const int fromX = std::clamp(x, 0, p.width - 1);
                row[p.x + x] = p.pixels[static_cast<size_t>(fromY) * p.width + fromX];
            }
        }
    }
    // The pixels were changed without cairo's knowledge, so it must be told before it reads the
    // surface again.
    cairo_surface_mark_dirty(atlas);

    const std::filesystem::path picture = std::filesystem::path(root) / _pictureName;
    std::error_code error;
    std::filesystem::create_directories(picture.parent_path(), error);
    const bool written = cairo_surface_write_to_png(atlas, picture.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(atlas);
    if (!written) {
        std::fprintf(stderr, "assetgen: %s: cannot write the atlas\n", picture.c_str());
        return false;
    }

    // Frames in name order, so the list reads (and diffs) the same on every build.
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.name < b.name; });
    const std::filesystem::path list = std::filesystem::path(root) / listName();
    std::ofstream out(list, std::ios::binary);
    out << "{\n  \"texture\": " << jsonString(_pictureName) << ",\n  \"frames\": {\n";
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        out << "    " << jsonString(p.name) << ": [" << p.x << ", " << p.y << ", " << p.width << ", "
            << p.height << "]" << (i + 1 < pieces.size() ? "," : "") << "\n";
    }
    out << "  }\n}\n";
    // Closing flushes the buffer, so the check below also catches errors that appear only with the
    // last bytes.
    out.close();
    if (!out) {
        std::fprintf(stderr, "assetgen: %s: cannot write the frame list\n", list.c_str());
        return false;
    }
    return true;
}

}  // namespace assetgen
