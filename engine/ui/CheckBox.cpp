/*
 * Shows a box in two layers, a background with a cross over it while selected, and flips the state
 * on release. Five picture slots are filled through load(), and draw() picks among them each time,
 * falling back to the normal picture where a special one has no frame. Until setContentSize() is
 * called, the size follows the background, or the cross when there is no background.
 */
#include "engine/ui/CheckBox.h"

#include "engine/core/Renderer.h"
#include "engine/ui/SpriteFrame.h"

namespace velk {

CheckBox* CheckBox::create() { return createWithInit<CheckBox>(); }

CheckBox* CheckBox::create(const std::string& background, const std::string& cross, TextureResType type) {
    CheckBox* box = create();
    if (box) box->loadTextures(background, "", cross, "", "", type);
    return box;
}

bool CheckBox::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void CheckBox::load(Picture& picture, const std::string& name, TextureResType type) {
    picture.name = name;
    picture.type = type;
    picture.frame = frameFor(name, type);
}

void CheckBox::loadTextures(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled, TextureResType type) {
    // The background goes before the cross, whose size test must see the new background and not
    // one left from an earlier load.
    loadTextureBackGround(background, type);
    load(_backgroundSelected, backgroundSelected, type);
    loadTextureFrontCross(cross, type);
    load(_backgroundDisabled, backgroundDisabled, type);
    load(_crossDisabled, crossDisabled, type);
}

void CheckBox::loadTextureBackGround(const std::string& name, TextureResType type) {
    load(_background, name, type);
    // The base version is called because the override would set _sizeSet and stop later pictures
    // from sizing the box.
    if (!_sizeSet && _background.frame) Widget::setContentSize(_background.frame->getOriginalSize());
}

void CheckBox::loadTextureFrontCross(const std::string& name, TextureResType type) {
    load(_cross, name, type);
    if (!_sizeSet && !_background.frame && _cross.frame)
        Widget::setContentSize(_cross.frame->getOriginalSize());
}

void CheckBox::setContentSize(const Size& size) {
    _sizeSet = true;
    Widget::setContentSize(size);
}

void CheckBox::releaseUpEvent() {
    // The state flips before the callback, so isSelected() agrees with the event inside the
    // listener.
    _selected = !_selected;
    if (_callback) {
        // A copy runs, since the listener may call addEventListener() and replace _callback during
        // its own call.
        SelectCallback callback = _callback;
        callback(this, _selected ? EventType::SELECTED : EventType::UNSELECTED);
    }
}

void CheckBox::draw(Renderer& renderer, const DrawState& state) const {
    const Size& box = getContentSize();
    Rect dest(0, 0, box.width, box.height);
    Color4B tint = tintFor(state);
    const SpriteFrame* back = _background.frame.get();
    // A disabled box without a disabled picture still reaches the second test, so when selected it
    // can show the selected background.
    if (!isEnabled() && _backgroundDisabled.frame) back = _backgroundDisabled.frame.get();
    else if ((isHighlighted() || _selected) && _backgroundSelected.frame)
        back = _backgroundSelected.frame.get();
    drawFrame(renderer, state, back, dest, tint);
    if (_selected) {
        const SpriteFrame* cross =
            (!isEnabled() && _crossDisabled.frame) ? _crossDisabled.frame.get() : _cross.frame.get();
        drawFrame(renderer, state, cross, dest, tint);
    }
}

Widget* CheckBox::createCloneInstance() const { return CheckBox::create(); }

void CheckBox::copySpecialProperties(const Widget* model) {
    const CheckBox* box = dynamic_cast<const CheckBox*>(model);
    if (!box) return;
    // Copying a slot copies its frame reference too, so no picture is looked up again.
    _background = box->_background;
    _backgroundSelected = box->_backgroundSelected;
    _cross = box->_cross;
    _backgroundDisabled = box->_backgroundDisabled;
    _crossDisabled = box->_crossDisabled;
    _selected = box->_selected;
    _sizeSet = box->_sizeSet;
    _callback = box->_callback;
    // The override would force _sizeSet to true and lose the value copied above.
    Widget::setContentSize(box->getContentSize());
}

}  // namespace velk
