/*
 * Draws the part of a picture that matches a percentage. The source strip and the drawn strip are
 * cut by the same share, so the picture is uncovered rather than squeezed. The bar takes the size
 * of the loaded picture until setContentSize is called, and from then on keeps the size it was
 * given.
 */
#include "engine/ui/LoadingBar.h"

#include "engine/core/Renderer.h"
#include "engine/ui/SpriteFrame.h"

#include <algorithm>
#include <cmath>

namespace velk {

LoadingBar* LoadingBar::create() { return createWithInit<LoadingBar>(); }

LoadingBar* LoadingBar::create(const std::string& name, TextureResType type, float percent) {
    LoadingBar* bar = create();
    if (!bar) return nullptr;
    bar->loadTexture(name, type);
    bar->setPercent(percent);
    return bar;
}

bool LoadingBar::init() { return Widget::init(); }

void LoadingBar::loadTexture(const std::string& name, TextureResType type) {
    _textureName = name;
    _resourceType = type;
    _frame = frameFor(name, type);
    // The base method is called directly because the override would set _sizeSet and stop later
    // pictures from sizing the bar.
    if (!_sizeSet && _frame) Widget::setContentSize(_frame->getOriginalSize());
}

void LoadingBar::setPercent(float percent) {
    // Positive infinity counts as full; negative infinity and not-a-number count as empty. This
    // comes before the clamp, which would let not-a-number through.
    if (!std::isfinite(percent)) percent = std::isinf(percent) && percent > 0 ? 100.0f : 0.0f;
    _percent = std::clamp(percent, 0.0f, 100.0f);
}

void LoadingBar::setContentSize(const Size& size) {
    _sizeSet = true;
    Widget::setContentSize(size);
}

void LoadingBar::draw(Renderer& renderer, const DrawState& state) const {
    if (!_frame || !_frame->getTexture() || _percent <= 0) return;
    const Size& box = getContentSize();
    float part = _percent / 100.0f;
    Rect source = _frame->getRect();
    float sourceWidth = source.size.width * part;
    float destWidth = box.width * part;
    Rect dest(0, 0, destWidth, box.height);
    if (_direction == Direction::RIGHT) {
        // Both strips move to the right edge. For a picture 200 wide starting at x 0 and a box 100
        // wide at 25 percent, the source starts at 150 and the drawn strip at 75. This needs the
        // full source width, so it must come before the width is cut.
        source.origin.x += source.size.width - sourceWidth;
        dest.origin.x = box.width - destWidth;
    }
    source.size.width = sourceWidth;
    renderer.drawTexturedQuad(*_frame->getTexture(), source, dest, state.transform, tintFor(state));
}

Widget* LoadingBar::createCloneInstance() const { return LoadingBar::create(); }

void LoadingBar::copySpecialProperties(const Widget* model) {
    const LoadingBar* bar = dynamic_cast<const LoadingBar*>(model);
    if (!bar) return;
    _textureName = bar->_textureName;
    _resourceType = bar->_resourceType;
    _frame = bar->_frame;
    _percent = bar->_percent;
    _direction = bar->_direction;
    // Copied so that loading another picture into the copy respects a size set on the model.
    _sizeSet = bar->_sizeSet;
}

}  // namespace velk
