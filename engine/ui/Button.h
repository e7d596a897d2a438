#pragma once

// A push button: normal, pressed and disabled pictures (files or frame names) and an optional
// title text centred on it. It is touch-enabled from the start. Dimmed (not bright) buttons
// draw darker; disabled ones show the disabled picture when they have one and do not react.

#include "engine/ui/Widget.h"

#include <string>

namespace velk {

class Text;

class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    bool init() override;

    // Pictures
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getNormalTextureName() const { return _normal.name; }
    const SpriteFrame* getNormalFrame() const { return _normal.frame.get(); }
    // Scale of the pressed look when no pressed picture is given.
    void setZoomScale(float scale) { _zoomScale = scale; }

    // Title
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& name);
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleColor(const Color3B& color);
    Text* getTitleRenderer() const { return _title.get(); }

    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer, const DrawState& state) const override;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    struct Picture {
        std::string name;
        TextureResType type = TextureResType::LOCAL;
        RefPtr<SpriteFrame> frame;
    };
    void load(Picture& picture, const std::string& name, TextureResType type);
    Text& title();
    void placeTitle();

    Picture _normal;
    Picture _pressed;
    Picture _disabled;
    float _zoomScale = 0.1f;
    bool _sizeSet = false;
    RefPtr<Text> _title;
};

}  // namespace velk
