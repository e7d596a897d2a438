#pragma once

// A two-state box: a background picture with a cross (tick) drawn over it while selected.
// setSelected() from code changes the look only; a tap released inside toggles the state and
// then fires SELECTED or UNSELECTED to the event listener.

#include "engine/ui/Widget.h"

#include <functional>
#include <string>

namespace velk {

class CheckBox : public Widget {
public:
    enum class EventType { SELECTED, UNSELECTED };
    using SelectCallback = std::function<void(Ref* sender, EventType type)>;

    static CheckBox* create();
    static CheckBox* create(const std::string& background, const std::string& cross,
                            TextureResType type = TextureResType::LOCAL);
    bool init() override;

    void loadTextures(const std::string& background, const std::string& backgroundSelected,
                      const std::string& cross, const std::string& backgroundDisabled,
                      const std::string& crossDisabled, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGround(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureFrontCross(const std::string& name, TextureResType type = TextureResType::LOCAL);

    void setSelected(bool selected) { _selected = selected; }
    bool isSelected() const { return _selected; }
    void addEventListener(const SelectCallback& callback) { _callback = callback; }

    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer, const DrawState& state) const override;

protected:
    void releaseUpEvent() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    struct Picture {
        std::string name;
        TextureResType type = TextureResType::LOCAL;
        RefPtr<SpriteFrame> frame;
    };
    void load(Picture& picture, const std::string& name, TextureResType type);

    Picture _background;
    Picture _backgroundSelected;
    Picture _cross;
    Picture _backgroundDisabled;
    Picture _crossDisabled;
    bool _selected = false;
    bool _sizeSet = false;
    SelectCallback _callback;
};

}  // namespace velk
