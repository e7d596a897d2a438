#pragma once

// A text in a TrueType font. Font names go through the font map ("ARLRDBD_0.TTF" → a system font);
// an empty name is the default font, which also draws any text with glyphs the chosen font lacks.
// The text is laid out as soon as it is set, so the content size is right at once (headless too).
// With dimensions the text wraps at the width and sits aligned in a box of that fixed size; the
// part outside the box is not drawn. '\n' breaks lines.

#include "engine/core/Node.h"
#include "engine/ui/Texture2D.h"

#include <string>

namespace velk {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
public:
    static Label* create();
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);

    bool init() override;

    // Text and font
    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setFontFile(const std::string& fontFile);
    const std::string& getFontFile() const { return _fontFile; }
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }

    // Box and alignment; a zero width means no wrapping, a zero height a box as tall as the text.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _dimensions; }
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment alignment);
    void setVerticalAlignment(TextVAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }

    // The glyphs' colour; the node's colour and opacity multiply it.
    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }

    // Size of the laid-out text itself (the box may be larger or smaller).
    const Size& getTextSize() const { return _textSize; }
    Texture2D* getTexture() const { return _texture.get(); }

    void draw(Renderer& renderer, const DrawState& state) const override;

protected:
    Label() = default;

private:
    void layout();

    std::string _text;
    std::string _fontFile;
    float _fontSize = 24.0f;
    Size _dimensions;
    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    Color4B _textColor = Color4B::WHITE;
    RefPtr<Texture2D> _texture;
    Size _textSize;
};

}  // namespace velk
