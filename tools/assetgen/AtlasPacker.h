#pragma once

// Gathers finished pictures and packs them into one atlas picture with a frame list beside it
// (the sprite frame cache's format), so that a renderer can draw them all from one texture.
// Pieces are placed on shelves in a fixed order (tallest first, then by name), so the same
// pictures always make the same atlas. Every piece is framed by copies of its own edge pixels:
// a sampler that strays past a frame's edge reads what the loose picture's clamp would.

#include "tools/assetgen/Canvas.h"

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

class AtlasPacker {
public:
    // [pictureName] is the atlas picture's content name (e.g. "atlas/balls.png"); the frame
    // list is written beside it with the extension ".json".
    explicit AtlasPacker(std::string pictureName);

    // Copies the picture's pixels under its content name; a name added again replaces the piece.
    void add(const std::string& name, const Canvas& canvas);
    // Writes the picture and the frame list under [root]; false (with a message) on failure.
    bool write(const std::string& root) const;

    const std::string& pictureName() const { return _pictureName; }
    std::string listName() const;

private:
    struct Piece {
        std::string name;
        int width = 0, height = 0;
        std::vector<uint32_t> pixels;  // premultiplied ARGB, as cairo keeps them
        int x = 0, y = 0;              // placed, inside the border
    };
    // Places every piece; answers the atlas width and height.
    static void place(std::vector<Piece>& pieces, int& width, int& height);

    std::string _pictureName;
    std::vector<Piece> _pieces;
};

}  // namespace assetgen
