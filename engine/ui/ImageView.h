#pragma once

// A picture widget: an image file or a sprite-frame name. Its content size follows the
// picture unless a size was set (then the picture is stretched over it).

#include "engine/ui/Widget.h"

#include <string>

namespace velk {

class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool init() override;
    bool init(const std::string& name, TextureResType type);

    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureName() const { return _textureName; }
    TextureResType getResourceType() const { return _resourceType; }
    // The picture shown, so that other drawables (a progress bar) can reuse it. Null when empty.
    SpriteFrame* getSpriteFrame() const { return _frame.get(); }
    Size getVirtualRendererSize() const;

    // A set size stretches the picture; loading a texture afterwards keeps it.
    void setContentSize(const Size& size) override;
    // true: the content size follows the picture (the default until a size is set).
    void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return _followPicture; }

    void draw(Renderer& renderer, const DrawState& state) const override;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    std::string _textureName;
    TextureResType _resourceType = TextureResType::LOCAL;
    RefPtr<SpriteFrame> _frame;
    bool _followPicture = true;
};

}  // namespace velk
