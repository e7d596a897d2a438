#pragma once

// A picture node: a sprite frame drawn over the node's content box, tinted by the node's colour
// and opacity. Content size follows the frame; the anchor defaults to the centre.

#include "engine/core/Node.h"
#include "engine/core/Renderer.h"
#include "engine/ui/SpriteFrame.h"

#include <string>

namespace velk {

class Sprite : public Node {
public:
    static Sprite* create();
    // By image file through the content search (its atlas frame when an atlas holds it); null
    // (logged) when it cannot be loaded.
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // By frame name; a name found nowhere shows the placeholder picture (logged once).
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // Picture. Changing it keeps position, scale and children; the content size follows.
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& name);
    SpriteFrame* getSpriteFrame() const { return _frame.get(); }
    void setTexture(Texture2D* texture);
    bool setTexture(const std::string& file);
    Texture2D* getTexture() const { return _frame ? _frame->getTexture() : nullptr; }
    // The part of the texture shown, in texture pixels from its top-left corner.
    void setTextureRect(const Rect& rect);
    Rect getTextureRect() const { return _frame ? _frame->getRect() : Rect::ZERO; }

    void setFlippedX(bool flipped) { _flippedX = flipped; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }
    void setBlendMode(BlendMode blend) { _blend = blend; }
    BlendMode getBlendMode() const { return _blend; }

    void draw(Renderer& renderer, const DrawState& state) const override;

protected:
    Sprite() = default;

private:
    RefPtr<SpriteFrame> _frame;
    bool _flippedX = false;
    bool _flippedY = false;
    BlendMode _blend = BlendMode::Alpha;
};

}  // namespace velk
