/*
 * Shows one picture stretched over the widget's content size. While _followPicture is true,
 * loading a picture also resizes the widget to it; setContentSize() ends that and
 * ignoreContentAdaptWithSize(true) restores it.
 */
#include "engine/ui/ImageView.h"

#include "engine/ui/SpriteFrame.h"

namespace velk {

ImageView* ImageView::create() { return createWithInit<ImageView>(); }

ImageView* ImageView::create(const std::string& name, TextureResType type) {
    return createWithInit<ImageView>(name, type);
}

bool ImageView::init() { return Widget::init(); }

bool ImageView::init(const std::string& name, TextureResType type) {
    if (!Widget::init()) return false;
    loadTexture(name, type);
    return true;
}

void ImageView::loadTexture(const std::string& name, TextureResType type) {
    _textureName = name;
    _resourceType = type;
    _frame = frameFor(name, type);
    // The base version is used because the override would switch following off. A picture without
    // a frame gives a zero size here.
    if (_followPicture) Widget::setContentSize(getVirtualRendererSize());
}

Size ImageView::getVirtualRendererSize() const { return _frame ? _frame->getOriginalSize() : Size::ZERO; }

void ImageView::setContentSize(const Size& size) {
    _followPicture = false;
    Widget::setContentSize(size);
}

void ImageView::ignoreContentAdaptWithSize(bool ignore) {
    // Passing true resizes at once, while false keeps the present size and only stops later
    // pictures from changing it.
    _followPicture = ignore;
    if (ignore) Widget::setContentSize(getVirtualRendererSize());
}

void ImageView::draw(Renderer& renderer, const DrawState& state) const {
    const Size& box = getContentSize();
    drawFrame(renderer, state, _frame.get(), Rect(0, 0, box.width, box.height), tintFor(state));
}

Widget* ImageView::createCloneInstance() const { return ImageView::create(); }

void ImageView::copySpecialProperties(const Widget* model) {
    const ImageView* image = dynamic_cast<const ImageView*>(model);
    if (!image) return;
    _textureName = image->_textureName;
    _resourceType = image->_resourceType;
    _frame = image->_frame;
    _followPicture = image->_followPicture;
    // Goes past the override so that the _followPicture value copied above survives.
    Widget::setContentSize(image->getContentSize());
}

}  // namespace velk
