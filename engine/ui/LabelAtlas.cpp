/*
 * Draws a text from a picture divided into equal cells, one quad per byte. initWithString() sets
 * the picture, cell size and first character, and until it succeeds draw() shows nothing.
 * setString() only stores the text and sizes the node; the cells are worked out at each draw.
 */
#include "engine/ui/LabelAtlas.h"

#include "engine/core/Renderer.h"
#include "engine/services/Log.h"
#include "engine/ui/SpriteFrameCache.h"

#include <new>

namespace velk {

LabelAtlas* LabelAtlas::create() {
    auto* label = new (std::nothrow) LabelAtlas();
    if (label == nullptr) return nullptr;
    if (!label->init()) {
        label->release();
        return nullptr;
    }
    label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    label->autorelease();
    return label;
}

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                               int itemHeight, int startCharMap) {
    LabelAtlas* label = create();
    // When the setup fails, the label is already autoreleased, so it needs no release here.
    if (label == nullptr || !label->initWithString(text, charMapFile, itemWidth, itemHeight, startCharMap)) {
        return nullptr;
    }
    return label;
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                int itemHeight, int startCharMap) {
    // draw() divides by both sizes, so neither may be zero. The check comes before _map is set.
    if (itemWidth <= 0 || itemHeight <= 0) {
        logError("%s: digit map cell %dx%d is not positive", charMapFile.c_str(), itemWidth, itemHeight);
        return false;
    }
    SpriteFrame* map = SpriteFrameCache::getInstance().getFrameForFile(charMapFile);
    if (map == nullptr) return false;
    _map = map;
    _itemWidth = itemWidth;
    _itemHeight = itemHeight;
    _startChar = startCharMap;
    _text.clear();
    setString(text);
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    _text = text;
    // The width counts bytes, drawn or not: "120" with cells 16 wide gives 48. A UTF-8 character
    // of several bytes takes several cells.
    setContentSize(Size(static_cast<float>(_itemWidth * static_cast<int>(text.size())),
                        static_cast<float>(_itemHeight)));
}

void LabelAtlas::draw(Renderer& renderer, const DrawState& state) const {
    if (!_map || !_map->getTexture() || state.opacity == 0 || _text.empty()) return;
    const Rect& map = _map->getRect();
    // Whole cells only: a map 165 wide with cells of 16 has 10 columns, and the last 5 pixels are
    // unused.
    int columns = static_cast<int>(map.size.width) / _itemWidth;
    int rows = static_cast<int>(map.size.height) / _itemHeight;
    if (columns <= 0 || rows <= 0) return;
    Color4B tint(state.color, state.opacity);
    for (size_t i = 0; i < _text.size(); ++i) {
        // The cast keeps bytes above 127 positive. With a first character of 48, the digit 3 (code
        // 51) gives index 3.
        int index = static_cast<unsigned char>(_text[i]) - _startChar;
        // A byte outside the map leaves a gap, since the target position comes from i and not from
        // the number of quads drawn.
        if (index < 0 || index >= columns * rows) continue;
        // Cells run left to right, then down: with 10 columns, index 13 is column 3 of row 1.
        // Offsets start at the frame's own corner, as the frame may be part of a larger texture.
        Rect source(map.getMinX() + static_cast<float>((index % columns) * _itemWidth),
                    map.getMinY() + static_cast<float>((index / columns) * _itemHeight),
                    static_cast<float>(_itemWidth), static_cast<float>(_itemHeight));
        Rect dest(static_cast<float>(i * _itemWidth), 0, static_cast<float>(_itemWidth),
                  static_cast<float>(_itemHeight));
        renderer.drawTexturedQuad(*_map->getTexture(), source, dest, state.transform, tint);
    }
}

}  // namespace velk
