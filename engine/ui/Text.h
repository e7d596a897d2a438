#pragma once

// A TrueType text widget. The font name goes through the font map ("ARLRDBD_0.TTF", or empty
// for the default font, which also covers Chinese). The content size is known as soon as the
// text is set: the text's own size, or the fixed text area when one is set (the text wraps
// inside it and the size does not adapt to the content).

#include "engine/ui/Widget.h"

#include <map>
#include <string>
#include <vector>

namespace velk {

class Text : public Widget {
public:
    enum class HAlign { LEFT, CENTER, RIGHT };
    enum class VAlign { TOP, CENTER, BOTTOM };

    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;
    bool init(const std::string& text, const std::string& fontName, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return _fontName; }
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }
    void enableOutline(const Color4B& color, int width);
    void disableOutline() { enableOutline(_outlineColor, 0); }

    // Fixed area (wrapping, no adaptation); a zero size returns to adapting.
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const { return _areaSize; }
    // false fixes the area at the size last given to setContentSize (or the current size);
    // while the area is fixed, setContentSize changes the area.
    void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return _adapt; }
    // A wrapped text lines up each of its lines this way too.
    void setTextHorizontalAlignment(HAlign align);
    void setTextVerticalAlignment(VAlign align) { _vAlign = align; }
    HAlign getTextHorizontalAlignment() const { return _hAlign; }
    VAlign getTextVerticalAlignment() const { return _vAlign; }

    // Size of the rendered text itself (without the area).
    Size getAutoRenderSize() const { return _renderSize; }
    // How many times the picture was rasterised; tests check that unchanged values cost nothing.
    unsigned getRenderCount() const { return _renderCount; }

    // Draws these strings now, in the current style, and keeps their pictures: showing one of
    // them later rasterises nothing (a counter in play changes without a font render). Any
    // change of style forgets them; the text shown stays as it is.
    void prepareStrings(const std::vector<std::string>& texts);
    size_t getPreparedCount() const { return _prepared.size(); }

    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer, const DrawState& state) const override;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    struct Picture {
        RefPtr<Texture2D> texture;
        Size size;
    };

    void render();
    // A style change: the prepared pictures no longer fit.
    void restyle();
    Picture rasterise(const std::string& text);
    void applyContentSize();

    std::string _text;
    std::string _fontName;
    float _fontSize = 20.0f;
    Color4B _textColor = Color4B::WHITE;
    Color4B _outlineColor = Color4B::BLACK;
    int _outlineWidth = 0;
    Size _areaSize;
    Size _customSize;  // the last size given from outside, for a later fixed area
    bool _adapt = true;
    HAlign _hAlign = HAlign::LEFT;
    VAlign _vAlign = VAlign::TOP;
    Size _renderSize;
    RefPtr<Texture2D> _texture;
    unsigned _renderCount = 0;
    std::map<std::string, Picture, std::less<>> _prepared;
};

}  // namespace velk
