#pragma once

// A text drawn from a digit map: one picture holding equal glyph cells left to right (and row by
// row when it is taller than one cell), the first cell showing [startChar]. A character outside
// the map keeps its cell empty. Content size = length × cell width by the cell height. The map may
// be a loose picture or a frame of an atlas.

#include "engine/core/Node.h"
#include "engine/ui/SpriteFrame.h"
#include "engine/ui/Texture2D.h"

#include <string>

namespace velk {

class LabelAtlas : public Node {
public:
    static LabelAtlas* create();
    // Null (logged) when the glyph picture cannot be loaded or the cell size is not positive.
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                              int itemHeight, int startCharMap);

    bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                        int itemHeight, int startCharMap);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    Texture2D* getTexture() const { return _map ? _map->getTexture() : nullptr; }
    int getItemWidth() const { return _itemWidth; }
    int getItemHeight() const { return _itemHeight; }
    int getStartChar() const { return _startChar; }

    void draw(Renderer& renderer, const DrawState& state) const override;

protected:
    LabelAtlas() = default;

private:
    std::string _text;
    RefPtr<SpriteFrame> _map;
    int _itemWidth = 0;
    int _itemHeight = 0;
    int _startChar = 0;
};

}  // namespace velk
