/*
 * Renders a whole text into one texture and draws it as a single quad. Setters that affect the
 * shape of the text store the value and run layout(), which makes the texture and sets the content
 * size; they return early when nothing changes, to save a new rendering. draw() only aligns, crops
 * and tints that texture, so a colour change needs no layout.
 */
#include "engine/ui/Label.h"

#include "engine/core/Renderer.h"
#include "engine/services/Log.h"
#include "engine/ui/FontMap.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace velk {

Label* Label::create() {
    auto* label = new (std::nothrow) Label();
    if (label == nullptr) return nullptr;
    if (!label->init()) {
        label->release();
        return nullptr;
    }
    label->autorelease();
    return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    Label* label = create();
    if (label == nullptr) return nullptr;
    // The fields are written directly, not through the setters, so the text is laid out once and
    // not once per property.
    label->_fontFile = fontFile;
    // Zero, negative and NaN sizes all fail the comparison and become 24.
    label->_fontSize = fontSize > 0 ? fontSize : 24.0f;
    label->_dimensions = dimensions;
    label->_hAlignment = hAlignment;
    label->_vAlignment = vAlignment;
    label->_text = text;
    label->layout();
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) {
    // System font names ("Arial", "") are not pack files: the map sends them to the default font.
    return createWithTTF(text, fontName, fontSize, dimensions, hAlignment, vAlignment);
}

bool Label::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

void Label::setString(const std::string& text) {
    // The same text is skipped only if it has a picture. After a failed layout, setting it again
    // makes another try.
    if (text == _text && (_texture || text.empty())) return;
    _text = text;
    layout();
}

void Label::setFontFile(const std::string& fontFile) {
    if (fontFile == _fontFile) return;
    _fontFile = fontFile;
    layout();
}

void Label::setFontSize(float size) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(size > 0) || size == _fontSize) return;
    _fontSize = size;
    layout();
}

void Label::setDimensions(float width, float height) {
    // Negative sides become 0, which means that side is not fixed.
    Size dimensions(std::max(width, 0.0f), std::max(height, 0.0f));
    if (dimensions == _dimensions) return;  // no new picture for the same text
    _dimensions = dimensions;
    layout();
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (hAlignment == _hAlignment && vAlignment == _vAlignment) return;
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    layout();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) { setAlignment(alignment, _vAlignment); }

void Label::setVerticalAlignment(TextVAlignment alignment) { setAlignment(_hAlignment, alignment); }

void Label::layout() {
    // Cleared first, so that an empty text or a failure below leaves no old picture or size
    // behind.
    _texture.reset();
    _textSize = Size::ZERO;
    if (!_text.empty()) {
        // Fonts open at whole pixel sizes: 23.5 rounds to 24, and 0.3 rounds to 0 and is raised to
        // 1.
        int size = std::max(1, static_cast<int>(std::lround(_fontSize)));
        FontMap& fonts = FontMap::getInstance();
        // fontFor() passes a null font through, so one test below covers both calls.
        Font* font = fonts.fontFor(fonts.openFont(_fontFile, size), _text, size);
        if (font != nullptr) {
            TextStyle style;  // glyphs in white: the text colour tints them when drawn
            style.alignment = _hAlignment == TextHAlignment::CENTER  ? LineAlignment::CENTER
                              : _hAlignment == TextHAlignment::RIGHT ? LineAlignment::RIGHT
                                                                     : LineAlignment::LEFT;
            // The fraction is cut off, so a width of 100.7 wraps at 100 and lines are not made for
            // more room than the box has. A width below 1 becomes 0, which turns wrapping off.
            style.wrapWidth = _dimensions.width > 0 ? static_cast<int>(_dimensions.width) : 0;
            Bitmap bitmap;
            std::string error;
            if (!font->render(_text, style, bitmap, error)) {
                logError("label: cannot lay out \"%s\": %s", _text.c_str(), error.c_str());
            } else {
                _texture = Texture2D::createWithBitmap(std::move(bitmap), "label");
                if (_texture) _textSize = _texture->getContentSize();
            }
        }
    }
    // Each side is fixed on its own: a text of 80x20 with dimensions 100x0 gets a box of 100x20.
    // This also runs after a failure, when sides that are not fixed become 0.
    Size box = _textSize;
    if (_dimensions.width > 0) box.width = _dimensions.width;
    if (_dimensions.height > 0) box.height = _dimensions.height;
    setContentSize(box);
}

void Label::draw(Renderer& renderer, const DrawState& state) const {
    if (!_texture || state.opacity == 0) return;
    const Size& box = getContentSize();
    float x = 0.0f;
    // The offset is negative when the text is wider than the box: 120 in 100 gives -10, and the
    // crop below trims 10 from both sides.
    if (_hAlignment == TextHAlignment::CENTER) x = (box.width - _textSize.width) * 0.5f;
    if (_hAlignment == TextHAlignment::RIGHT) x = box.width - _textSize.width;
    // Local y grows upward: the text's top edge sits at the box's top for TOP.
    float top = box.height;
    // With a box 40 high and a text 20 high, top is 30 and the text covers 10 to 30.
    if (_vAlignment == TextVAlignment::CENTER) top = (box.height + _textSize.height) * 0.5f;
    if (_vAlignment == TextVAlignment::BOTTOM) top = _textSize.height;

    // Only a fixed box crops; without dimensions the box is the text.
    Rect dest(x, top - _textSize.height, _textSize.width, _textSize.height);
    Rect source(0, 0, _textSize.width, _textSize.height);
    if (_dimensions.width > 0 || _dimensions.height > 0) {
        float minX = std::max(dest.getMinX(), 0.0f), maxX = std::min(dest.getMaxX(), box.width);
        float minY = std::max(dest.getMinY(), 0.0f), maxY = std::min(dest.getMaxY(), box.height);
        if (maxX <= minX || maxY <= minY) return;
        // Source rows count down from the picture's top while local y grows upward, so the source
        // starts at the height cut off above. For a text 50 high in a box 30 high, TOP starts at
        // row 0 and shows the first 30 rows, while BOTTOM starts at row 20 and shows the last 30.
        source = Rect(minX - dest.getMinX(), dest.getMaxY() - maxY, maxX - minX, maxY - minY);
        dest = Rect(minX, minY, maxX - minX, maxY - minY);
    }
    // Each channel is scaled as a share of 255, multiplying before dividing to keep precision: 200
    // with 128 gives 200 * 128 / 255 = 100.
    Color4B tint(static_cast<uint8_t>(_textColor.r * state.color.r / 255),
                 static_cast<uint8_t>(_textColor.g * state.color.g / 255),
                 static_cast<uint8_t>(_textColor.b * state.color.b / 255),
                 static_cast<uint8_t>(_textColor.a * state.opacity / 255));
    renderer.drawTexturedQuad(*_texture, source, dest, state.transform, tint);
}

}  // namespace velk
