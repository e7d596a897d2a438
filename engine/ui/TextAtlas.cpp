/*
 * Draws a string as a row of equal cells cut from one strip picture, choosing each cell by the
 * distance of its byte from the start character. setProperty() loads the strip and fixes the cell
 * size, so it has to come before anything is visible; setString() then changes only the text and
 * the width. Nothing is rasterised or cached per string: draw() issues one quad for each byte that
 * has a cell.
 */
#include "engine/ui/TextAtlas.h"

#include "engine/core/Renderer.h"
#include "engine/services/Log.h"
#include "engine/ui/SpriteFrameCache.h"
#include "engine/ui/TextureCache.h"

namespace velk {

TextAtlas* TextAtlas::create() { return createWithInit<TextAtlas>(); }

TextAtlas* TextAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startChar) {
    TextAtlas* atlas = create();
    if (atlas) atlas->setProperty(text, charMapFile, itemWidth, itemHeight, startChar);
    return atlas;
}

bool TextAtlas::init() { return Widget::init(); }

void TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                            int itemHeight, const std::string& startChar) {
    _charMapFile = charMapFile;
    // An unusable size is stored as 0, which makes draw() return early and keeps the content size
    // from going negative.
    _itemWidth = itemWidth > 0 ? itemWidth : 0;
    _itemHeight = itemHeight > 0 ? itemHeight : 0;
    if (itemWidth <= 0 || itemHeight <= 0)
        logError("%s: glyph size %dx%d is not usable", charMapFile.c_str(), itemWidth, itemHeight);
    // Just the first byte counts, and an empty string means '0'.
    _startChar = startChar.empty() ? '0' : startChar[0];
    _strip = SpriteFrameCache::getInstance().getFrameForFile(charMapFile);
    if (!_strip) _strip = SpriteFrame::createWithTexture(TextureCache::getInstance().getPlaceholderTexture());
    _text = text;
    updateSize();
}

void TextAtlas::setString(const std::string& text) {
    _text = text;
    updateSize();
}

void TextAtlas::updateSize() {
    // The length is in bytes: five digits of 24 x 32 give 120 x 32, and a character of three UTF-8
    // bytes takes three cells.
    Widget::setContentSize(
        Size(static_cast<float>(_itemWidth * _text.size()), static_cast<float>(_itemHeight)));
}

void TextAtlas::draw(Renderer& renderer, const DrawState& state) const {
    if (!_strip || !_strip->getTexture() || _itemWidth <= 0 || _itemHeight <= 0) return;
    const Rect& strip = _strip->getRect();
    // Only whole cells count: a strip 250 wide with cells of 24 has 10 columns, and the last 10
    // pixels are unused.
    int columns = static_cast<int>(strip.size.width) / _itemWidth;
    int rows = static_cast<int>(strip.size.height) / _itemHeight;
    if (columns <= 0 || rows <= 0) return;
    Color4B tint = tintFor(state);
    for (size_t i = 0; i < _text.size(); ++i) {
        // The casts keep bytes above 127 from turning negative where char is signed. With start
        // '0' and 10 columns, '7' is cell 7 in the first row, and '<' is cell 12, at column 2 of
        // the second row.
        int index = static_cast<unsigned char>(_text[i]) - static_cast<unsigned char>(_startChar);
        if (index < 0 || index >= columns * rows) continue;
        Rect source(strip.getMinX() + static_cast<float>((index % columns) * _itemWidth),
                    strip.getMinY() + static_cast<float>((index / columns) * _itemHeight),
                    static_cast<float>(_itemWidth), static_cast<float>(_itemHeight));
        // The place follows the position in the text, not the number of quads drawn, so a skipped
        // character keeps its gap.
        Rect dest(static_cast<float>(i * _itemWidth), 0, static_cast<float>(_itemWidth),
                  static_cast<float>(_itemHeight));
        renderer.drawTexturedQuad(*_strip->getTexture(), source, dest, state.transform, tint);
    }
}

Widget* TextAtlas::createCloneInstance() const { return TextAtlas::create(); }

void TextAtlas::copySpecialProperties(const Widget* model) {
    const TextAtlas* atlas = dynamic_cast<const TextAtlas*>(model);
    if (!atlas) return;
    _text = atlas->_text;
    _charMapFile = atlas->_charMapFile;
    _itemWidth = atlas->_itemWidth;
    _itemHeight = atlas->_itemHeight;
    _startChar = atlas->_startChar;
    _strip = atlas->_strip;
    // The size follows from the copied fields; the strip itself is shared with the model.
    updateSize();
}

}  // namespace velk
