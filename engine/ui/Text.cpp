/*
 * Rasterises a string in its current style into one texture, takes the widget's size from the
 * result and draws it as a single tinted quad. A new string goes straight to render(), while a
 * style change goes through restyle(), which drops the prepared pictures first. render() takes a
 * prepared picture if there is one, otherwise calls rasterise(), and ends in applyContentSize().
 * Vertical alignment and opacity act only in draw(), so they need no new picture.
 */
#include "engine/ui/Text.h"

#include "engine/core/Renderer.h"
#include "engine/ui/FontMap.h"
#include "engine/ui/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velk {

Text* Text::create() { return createWithInit<Text>(); }

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    return createWithInit<Text>(text, fontName, fontSize);
}

bool Text::init() { return Widget::init(); }

bool Text::init(const std::string& text, const std::string& fontName, float fontSize) {
    if (!Widget::init()) return false;
    _text = text;
    _fontName = fontName;
    _fontSize = fontSize;
    // The fields are set directly so that the text is rasterised once, not once per setter.
    render();
    return true;
}

// Setters skip the rasterising for an unchanged value (HUD code sets the same text and style
// every frame); they still put the content size back to the text's, as a layout always did.
void Text::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    // The style is unchanged, so the prepared pictures stay valid and one of them may serve here.
    render();
}

void Text::setFontName(const std::string& name) {
    if (name == _fontName) return applyContentSize();
    _fontName = name;
    restyle();
}

void Text::setFontSize(float size) {
    if (size == _fontSize) return applyContentSize();
    _fontSize = size;
    restyle();
}

void Text::setTextColor(const Color4B& color) {
    if (color == _textColor) return applyContentSize();
    _textColor = color;
    restyle();
}

void Text::enableOutline(const Color4B& color, int width) {
    // A negative width counts as no outline. Without an outline, a new colour is stored for later
    // use and the picture is kept.
    int outlineWidth = std::max(0, width);
    if (outlineWidth == _outlineWidth && (outlineWidth == 0 || color == _outlineColor)) {
        _outlineColor = color;  // an unused colour changes no picture
        return applyContentSize();
    }
    _outlineColor = color;
    _outlineWidth = outlineWidth;
    restyle();
}

void Text::setTextAreaSize(const Size& size) {
    // One positive side is enough to leave adapting. 200 x 0 wraps at 200 and takes its height
    // from the text; 0 x 50 has no width to wrap at, so the widget still gets the text's own size.
    bool adapt = size.width <= 0 && size.height <= 0;
    if (size == _areaSize && adapt == _adapt) return applyContentSize();
    _areaSize = size;
    _adapt = adapt;
    restyle();
}

void Text::ignoreContentAdaptWithSize(bool ignore) {
    Size area = _areaSize;
    // An area set earlier survives a spell of adapting and is used again; the fallback applies
    // only when neither side is positive.
    if (!ignore && area.width <= 0 && area.height <= 0)
        area = _customSize.width > 0 ? _customSize : getContentSize();
    if (area == _areaSize && ignore == _adapt) return applyContentSize();
    _areaSize = area;
    _adapt = ignore;
    restyle();
}

void Text::setContentSize(const Size& size) {
    // Sizes that come from the text go through Widget::setContentSize() instead, so they never
    // overwrite this remembered one.
    _customSize = size;
    if (_adapt) {
        Widget::setContentSize(size);
        return;
    }
    setTextAreaSize(size);
}

void Text::setTextHorizontalAlignment(HAlign align) {
    if (align == _hAlign) return;
    _hAlign = align;
    // Without a fixed width the picture is kept, and draw() merely shifts it inside the box.
    if (!_adapt && _areaSize.width > 0) restyle();
}

void Text::restyle() {
    // Must come before render(), which would otherwise find the current text in its old style.
    _prepared.clear();
    render();
}

void Text::render() {
    auto prepared = _prepared.find(_text);
    // The prepared entry is copied, not moved out, so the same string can be shown again; the copy
    // shares the texture.
    Picture picture = prepared != _prepared.end() ? prepared->second : rasterise(_text);
    _texture = std::move(picture.texture);
    _renderSize = picture.size;
    applyContentSize();
}

void Text::prepareStrings(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        // A string that yields no picture is stored as well, as an empty entry, and is not tried
        // again until the style changes.
        if (_prepared.find(text) == _prepared.end()) _prepared.emplace(text, rasterise(text));
    }
}

Text::Picture Text::rasterise(const std::string& text) {
    ++_renderCount;
    Picture picture;
    // Sizes are rounded to whole pixels and kept at 1 or more: 17.5 becomes 18 and 0.3 becomes 1.
    int size = std::max(1, static_cast<int>(std::lround(_fontSize)));
    FontMap& fonts = FontMap::getInstance();
    Font* font = fonts.fontFor(fonts.openFont(_fontName, size), text, size);
    bool fixedArea = !_adapt && _areaSize.width > 0;
    if (font && !text.empty()) {
        TextStyle style;
        // The colour goes in opaque because draw() applies its alpha; otherwise it would count
        // twice.
        style.color = Color4B(_textColor.r, _textColor.g, _textColor.b, 255);
        style.alignment = _hAlign == HAlign::CENTER  ? LineAlignment::CENTER
                          : _hAlign == HAlign::RIGHT ? LineAlignment::RIGHT
                                                     : LineAlignment::LEFT;
        // The outline takes room on both sides: an area 200 wide with an outline of 3 wraps at
        // 194.
        style.wrapWidth = fixedArea ? std::max(0, static_cast<int>(_areaSize.width) - 2 * _outlineWidth) : 0;
        style.outlineWidth = _outlineWidth;
        style.outlineColor = Color4B(_outlineColor.r, _outlineColor.g, _outlineColor.b, 255);
        Bitmap bitmap;
        std::string error;
        if (font->render(text, style, bitmap, error)) {
            // The size has to be read before the bitmap is moved into the texture.
            picture.size = Size(static_cast<float>(bitmap.width), static_cast<float>(bitmap.height));
            picture.texture = Texture2D::createWithBitmap(std::move(bitmap), "text:" + text);
        }
    }
    return picture;
}

// An area of 200 x 0 around a text of 180 x 48 gives 200 x 48.
void Text::applyContentSize() {
    if (!_adapt && _areaSize.width > 0) {
        Widget::setContentSize(
            Size(_areaSize.width, _areaSize.height > 0 ? _areaSize.height : _renderSize.height));
    } else {
        Widget::setContentSize(_renderSize);
    }
}

void Text::draw(Renderer& renderer, const DrawState& state) const {
    if (!_texture) return;
    const Size& box = getContentSize();
    float x = 0;
    // y grows upwards. A 120 x 24 text in a 200 x 60 box has y 36 at the top and 18 when centred,
    // with x 40 when centred. A text larger than its box gets negative offsets and sticks out.
    float y = box.height - _renderSize.height;  // top
    if (_hAlign == HAlign::CENTER) x = (box.width - _renderSize.width) / 2;
    if (_hAlign == HAlign::RIGHT) x = box.width - _renderSize.width;
    if (_vAlign == VAlign::CENTER) y = (box.height - _renderSize.height) / 2;
    if (_vAlign == VAlign::BOTTOM) y = 0;
    Rect source(0, 0, _renderSize.width, _renderSize.height);
    // Both alphas multiply: 128 and 128 give 128 * 128 / 255 = 64. Dimming below halves the colour
    // but leaves this alpha alone.
    Color4B tint(state.color, static_cast<uint8_t>(_textColor.a * state.opacity / 255));
    if (!isBright()) tint = Color4B(tint.r / 2, tint.g / 2, tint.b / 2, tint.a);
    renderer.drawTexturedQuad(*_texture, source, Rect(x, y, _renderSize.width, _renderSize.height),
                              state.transform, tint);
}

Widget* Text::createCloneInstance() const { return Text::create(); }

void Text::copySpecialProperties(const Widget* model) {
    const Text* text = dynamic_cast<const Text*>(model);
    if (!text) return;
    _text = text->_text;
    _fontName = text->_fontName;
    _fontSize = text->_fontSize;
    _textColor = text->_textColor;
    _outlineColor = text->_outlineColor;
    _outlineWidth = text->_outlineWidth;
    _areaSize = text->_areaSize;
    _customSize = text->_customSize;
    _adapt = text->_adapt;
    _hAlign = text->_hAlign;
    _vAlign = text->_vAlign;
    _renderSize = text->_renderSize;
    _texture = text->_texture;  // pictures are immutable; sharing is safe
    // Calling the base class avoids the override, which would replace the copied _customSize and
    // could rasterise again. Prepared pictures are not copied.
    Widget::setContentSize(text->getContentSize());
}

}  // namespace velk
