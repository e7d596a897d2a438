/*
 * Draws a push button from up to three pictures and an optional title, choosing among them at draw
 * time from the widget's enabled, highlighted and bright state. The load methods fill the picture
 * slots, and only the normal picture can size the button. The title is created by the first setter
 * that needs it, and it is centred again whenever a normal picture is loaded or the size is set.
 */
#include "engine/ui/Button.h"

#include "engine/core/Renderer.h"
#include "engine/ui/SpriteFrame.h"
#include "engine/ui/Text.h"

namespace velk {

Button* Button::create() { return createWithInit<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    Button* button = create();
    if (button) button->loadTextures(normal, pressed, disabled, type);
    return button;
}

bool Button::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void Button::load(Picture& picture, const std::string& name, TextureResType type) {
    picture.name = name;
    picture.type = type;
    picture.frame = frameFor(name, type);
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

// The picture gives the size only until setContentSize is called. The qualified Widget call
// matters: the override would set _sizeSet, and later pictures could no longer resize the button.
void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    load(_normal, name, type);
    if (!_sizeSet && _normal.frame) Widget::setContentSize(_normal.frame->getOriginalSize());
    placeTitle();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) { load(_pressed, name, type); }

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    load(_disabled, name, type);
}

// Creates the title on first use, so the setters go through here while the getters test _title and
// leave an untitled button without one.
Text& Button::title() {
    if (!_title) {
        _title = Text::create("", "", 24.0f);
        placeTitle();
    }
    return *_title;
}

void Button::placeTitle() {
    if (!_title) return;
    _title->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _title->setPosition(getContentSize().width / 2, getContentSize().height / 2);
}

void Button::setTitleText(const std::string& text) { title().setString(text); }

std::string Button::getTitleText() const { return _title ? _title->getString() : std::string(); }

void Button::setTitleFontName(const std::string& name) { title().setFontName(name); }

void Button::setTitleFontSize(float size) { title().setFontSize(size); }

// The fallback must match the size title() creates the text with.
float Button::getTitleFontSize() const { return _title ? _title->getFontSize() : 24.0f; }

void Button::setTitleColor(const Color3B& color) { title().setTextColor(Color4B(color, 255)); }

void Button::setContentSize(const Size& size) {
    _sizeSet = true;
    Widget::setContentSize(size);
    placeTitle();
}

void Button::draw(Renderer& renderer, const DrawState& state) const {
    const Size& box = getContentSize();
    Rect dest(0, 0, box.width, box.height);
    const SpriteFrame* frame = _normal.frame.get();
    if (!isEnabled() && _disabled.frame) {
        frame = _disabled.frame.get();
    } else if (isHighlighted() && _pressed.frame) {
        frame = _pressed.frame.get();
    } else if (isHighlighted()) {
        // No pressed picture: grow a little about the centre.
        float dx = box.width * _zoomScale / 2;
        // With a 200 by 100 box and _zoomScale 0.1, dx is 10 and dy is 5, so the picture covers
        // 220 by 110 from (-10, -5). The title keeps its size.
        float dy = box.height * _zoomScale / 2;
        dest = Rect(-dx, -dy, box.width + 2 * dx, box.height + 2 * dy);
    }
    drawFrame(renderer, state, frame, dest, tintFor(state));
    if (_title && !_title->getString().empty()) {
        DrawState titleState = state;
        // Halves each channel by integer division, so 255 becomes 127.
        titleState.color =
            isBright() ? state.color : Color3B(state.color.r / 2, state.color.g / 2, state.color.b / 2);
        _title->visit(renderer, titleState);
    }
}

Widget* Button::createCloneInstance() const { return Button::create(); }

// Frames are shared with the model, but the title is cloned so that changing one button's text
// leaves the other's alone. The size bypasses the override to keep the copied _sizeSet.
void Button::copySpecialProperties(const Widget* model) {
    const Button* button = dynamic_cast<const Button*>(model);
    if (!button) return;
    _normal = button->_normal;
    _pressed = button->_pressed;
    _disabled = button->_disabled;
    _zoomScale = button->_zoomScale;
    _sizeSet = button->_sizeSet;
    Widget::setContentSize(button->getContentSize());
    _title.reset();
    if (button->_title) _title = static_cast<Text*>(button->_title->clone());
    placeTitle();
}

}  // namespace velk
