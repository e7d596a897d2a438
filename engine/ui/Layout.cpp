/*
 * Stacks a panel's children along one axis and draws its background beneath an optional clip. The
 * background setters store state that draw reads later, while setLayoutType also arranges the
 * children at once. visit wraps the base visit in a clip on the renderer, so what that visit draws
 * is cut to the panel's box.
 */
#include "engine/ui/Layout.h"

#include "engine/core/Renderer.h"
#include "engine/ui/SpriteFrame.h"

namespace velk {

Layout* Layout::create() { return createWithInit<Layout>(); }

bool Layout::init() {
    if (!Widget::init()) return false;
    // Panels sit by their lower-left corner, as designers place them.
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    return true;
}

void Layout::setBackGroundColor(const Color3B& start, const Color3B& end) {
    _color = start;
    _gradientEnd = end;
}

void Layout::setBackGroundImage(const std::string& name, TextureResType type) {
    _imageName = name;
    _imageType = type;
    _image = frameFor(name, type);
}

void Layout::setLayoutType(Type type) {
    _layoutType = type;
    forceDoLayout();
}

// Sizes include the child's own scale, and hidden children take up room too. In a vertical box 100
// high, children 30 and 20 high with anchor y 0.5 get y 85 and 60: the cursor drops to 70, then
// 50, and half the height is added back. The position across the stacking axis is left alone.
void Layout::forceDoLayout() {
    if (_layoutType == Type::ABSOLUTE) return;
    const Size& box = getContentSize();
    float cursor = _layoutType == Type::VERTICAL ? box.height : 0.0f;
    for (Node* child : getChildren()) {
        Size size(child->getContentSize().width * child->getScaleX(),
                  child->getContentSize().height * child->getScaleY());
        Vec2 anchor = child->getAnchorPoint();
        if (_layoutType == Type::VERTICAL) {
            cursor -= size.height;
            child->setPosition(child->getPositionX(), cursor + anchor.y * size.height);
        } else {
            child->setPosition(cursor + anchor.x * size.width, child->getPositionY());
            cursor += size.width;
        }
    }
}

void Layout::visit(Renderer& renderer, const DrawState& parentState) const {
    // A hidden panel takes the plain path, so no clip is pushed for it; below, the push and the
    // pop must stay paired.
    if (!_clipping || !isVisible()) {
        Widget::visit(renderer, parentState);
        return;
    }
    DrawState own = computeDrawState(parentState);
    const Size& box = getContentSize();
    renderer.pushClip(own.transform.apply(Rect(0, 0, box.width, box.height)));
    Widget::visit(renderer, parentState);
    renderer.popClip();
}

void Layout::draw(Renderer& renderer, const DrawState& state) const {
    const Size& box = getContentSize();
    Rect dest(0, 0, box.width, box.height);
    // The product is formed before the division and rounded down: 200 * 128 / 255 gives 100.
    uint8_t alpha = static_cast<uint8_t>(_colorOpacity * state.opacity / 255);
    if (_colorType == BackGroundColorType::SOLID && alpha > 0) {
        renderer.drawSolidQuad(dest, state.transform, Color4B(_color, alpha));
    } else if (_colorType == BackGroundColorType::GRADIENT && alpha > 0) {
        Color4B top(_color, alpha);
        Color4B bottom(_gradientEnd, alpha);
        // Two triangles share the diagonal from lower left to upper right. Corners on one edge
        // have the same colour, so the blend runs vertically, with the start colour at the top.
        RenderVertex v[6] = {
            {{0, 0}, {0, 1}, bottom},
            {{box.width, 0}, {1, 1}, bottom},
            {{box.width, box.height}, {1, 0}, top},
            {{0, 0}, {0, 1}, bottom},
            {{box.width, box.height}, {1, 0}, top},
            {{0, box.height}, {0, 0}, top},
        };
        renderer.drawTriangles(nullptr, v, 6, state.transform);
    }
    if (_image) drawFrame(renderer, state, _image.get(), dest, tintFor(state));
}

Widget* Layout::createCloneInstance() const { return Layout::create(); }

// Fields are assigned directly, so copying a layout type does not arrange any children. The
// picture frame is shared with the model through its reference.
void Layout::copySpecialProperties(const Widget* model) {
    const Layout* panel = dynamic_cast<const Layout*>(model);
    if (!panel) return;
    _colorType = panel->_colorType;
    _color = panel->_color;
    _gradientEnd = panel->_gradientEnd;
    _colorOpacity = panel->_colorOpacity;
    _imageName = panel->_imageName;
    _imageType = panel->_imageType;
    _image = panel->_image;
    _clipping = panel->_clipping;
    _layoutType = panel->_layoutType;
}

}  // namespace velk
