#pragma once

// A panel: a widget with an optional background (solid colour, two-colour gradient or a
// stretched picture) and optional clipping of its children to its box. The background's
// drawn alpha is the background opacity times the panel's displayed opacity / 255, and the
// panel's opacity does not reach its children unless cascading is switched on. With a
// vertical or horizontal type, children are stacked in order (first at the top or left).
// Dialogs derive from it.

#include "engine/ui/Widget.h"

#include <string>

namespace velk {

class Layout : public Widget {
public:
    enum class Type { ABSOLUTE, VERTICAL, HORIZONTAL };
    enum class BackGroundColorType { NONE, SOLID, GRADIENT };

    static Layout* create();
    bool init() override;

    // Background
    void setBackGroundColorType(BackGroundColorType type) { _colorType = type; }
    BackGroundColorType getBackGroundColorType() const { return _colorType; }
    void setBackGroundColor(const Color3B& color) { _color = color; }
    void setBackGroundColor(const Color3B& start, const Color3B& end);
    const Color3B& getBackGroundColor() const { return _color; }
    void setBackGroundColorOpacity(uint8_t opacity) { _colorOpacity = opacity; }
    uint8_t getBackGroundColorOpacity() const { return _colorOpacity; }
    // Picture stretched over the whole box, drawn above the colour.
    void setBackGroundImage(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getBackGroundImageName() const { return _imageName; }
    TextureResType getBackGroundImageResType() const { return _imageType; }

    // Clipping of children to the panel's box (in world space; rotation is not clipped).
    void setClippingEnabled(bool enabled) { _clipping = enabled; }
    bool isClippingEnabled() const { return _clipping; }

    // Arrangement
    void setLayoutType(Type type);
    Type getLayoutType() const { return _layoutType; }
    // Stacks the children now for a vertical or horizontal panel.
    virtual void forceDoLayout();

    void visit(Renderer& renderer, const DrawState& parentState) const override;
    void draw(Renderer& renderer, const DrawState& state) const override;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    BackGroundColorType _colorType = BackGroundColorType::NONE;
    Color3B _color = Color3B::WHITE;
    Color3B _gradientEnd = Color3B::WHITE;
    uint8_t _colorOpacity = 255;
    std::string _imageName;
    TextureResType _imageType = TextureResType::LOCAL;
    RefPtr<SpriteFrame> _image;
    bool _clipping = false;
    Type _layoutType = Type::ABSOLUTE;
};

}  // namespace velk
