#pragma once

// A horizontal bar showing a percentage of its picture, filling from the left (or the right).
// The percent is clamped to 0..100; a value that is not a number counts as 0.

#include "engine/ui/Widget.h"

#include <string>

namespace velk {

class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& name, TextureResType type = TextureResType::LOCAL,
                              float percent = 0.0f);
    bool init() override;

    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureName() const { return _textureName; }
    void setPercent(float percent);
    float getPercent() const { return _percent; }
    void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }

    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer, const DrawState& state) const override;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    std::string _textureName;
    TextureResType _resourceType = TextureResType::LOCAL;
    RefPtr<SpriteFrame> _frame;
    float _percent = 0.0f;
    Direction _direction = Direction::LEFT;
    bool _sizeSet = false;
};

}  // namespace velk
