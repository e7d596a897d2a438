#include "engine/ui/TextAtlas.h"

#include "engine/core/Renderer.h"
#include "engine/services/Log.h"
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
    _itemWidth = itemWidth > 0 ? itemWidth : 0;
    _itemHeight = itemHeight > 0 ? itemHeight : 0;
    if (itemWidth <= 0 || itemHeight <= 0)
        logError("%s: glyph size %dx%d is not usable", charMapFile.c_str(), itemWidth, itemHeight);
    _startChar = startChar.empty() ? '0' : startChar[0];
    _texture = TextureCache::getInstance().addImage(charMapFile);
    if (!_texture) _texture = TextureCache::getInstance().getPlaceholderTexture();
    _text = text;
    updateSize();
}

void TextAtlas::setString(const std::string& text) {
    _text = text;
    updateSize();
}

void TextAtlas::updateSize() {
    Widget::setContentSize(
        Size(static_cast<float>(_itemWidth * _text.size()), static_cast<float>(_itemHeight)));
}

void TextAtlas::draw(Renderer& renderer, const DrawState& state) const {
    if (!_texture || _itemWidth <= 0 || _itemHeight <= 0) return;
    int columns = _texture->getPixelsWide() / _itemWidth;
    int rows = _texture->getPixelsHigh() / _itemHeight;
    if (columns <= 0 || rows <= 0) return;
    Color4B tint = tintFor(state);
    for (size_t i = 0; i < _text.size(); ++i) {
        int index = static_cast<unsigned char>(_text[i]) - static_cast<unsigned char>(_startChar);
        if (index < 0 || index >= columns * rows) continue;
        Rect source(static_cast<float>((index % columns) * _itemWidth),
                    static_cast<float>((index / columns) * _itemHeight), static_cast<float>(_itemWidth),
                    static_cast<float>(_itemHeight));
        Rect dest(static_cast<float>(i * _itemWidth), 0, static_cast<float>(_itemWidth),
                  static_cast<float>(_itemHeight));
        renderer.drawTexturedQuad(*_texture, source, dest, state.transform, tint);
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
    _texture = atlas->_texture;
    updateSize();
}

}  // namespace velk
