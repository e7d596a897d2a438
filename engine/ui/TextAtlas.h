#pragma once

// A designer digit label: text drawn from a glyph strip (cells of a fixed size, laid out left
// to right and then in rows, the first cell showing `startChar`). Characters outside the strip
// leave a gap of one cell. The content size is text length × cell size. The strip may be a loose
// picture or a frame of an atlas.

#include "engine/ui/SpriteFrame.h"
#include "engine/ui/Widget.h"

#include <string>

namespace velk {

class TextAtlas : public Widget {
public:
    static TextAtlas* create();
    static TextAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startChar);
    bool init() override;

    void setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startChar);
    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    const std::string& getCharMapFile() const { return _charMapFile; }
    int getItemWidth() const { return _itemWidth; }
    int getItemHeight() const { return _itemHeight; }
    char getStartChar() const { return _startChar; }

    void draw(Renderer& renderer, const DrawState& state) const override;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    void updateSize();

    std::string _text;
    std::string _charMapFile;
    int _itemWidth = 0;
    int _itemHeight = 0;
    char _startChar = '0';
    RefPtr<SpriteFrame> _strip;
};

}  // namespace velk
