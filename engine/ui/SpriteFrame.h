#pragma once

// A rectangle of a texture that a sprite shows: the whole picture for a loose image file, or one
// cell of an atlas listed in a frame list.

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/ui/Texture2D.h"

namespace velk {

class SpriteFrame : public Ref {
public:
    // [rect] is in texture pixels with the origin at the picture's top-left corner.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture);

    Texture2D* getTexture() const { return _texture.get(); }
    const Rect& getRect() const { return _rect; }
    Size getOriginalSize() const { return _rect.size; }
    // True for the stand-in shown where a frame name is unknown.
    bool isPlaceholder() const { return _placeholder; }
    void setPlaceholder(bool placeholder) { _placeholder = placeholder; }

private:
    SpriteFrame() = default;

    RefPtr<Texture2D> _texture;
    Rect _rect;
    bool _placeholder = false;
};

}  // namespace velk
