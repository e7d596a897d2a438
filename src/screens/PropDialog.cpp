/*
 * Shows the effect table as a scrolling list, one cloned item with icon and description per row.
 * create makes and shows the dialog; init loads the layout, wires the close button and fills the
 * list once. A missing layout, list or item model leaves the dialog open but without rows.
 */
#include "screens/PropDialog.h"

#include "config/getLanguageText.h"
#include "config/swCsvMgr.h"
#include "engine/services/Device.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "screens/DialogLayout.h"
#include "screens/LayoutLookup.h"

#include <new>

namespace {

const char* const kLayout = "UI/PropDialog.csb";
const char* const kItemLayout = "UI/PropItem.csb";

}  // namespace

// A fresh object holds one reference: a failed init must release it here, while a successful one
// hands it to the autorelease pool.
PropDialog* PropDialog::create(int page, float delay) {
    PropDialog* dialog = new (std::nothrow) PropDialog();
    if (dialog == nullptr) return nullptr;
    if (!dialog->init(page, delay)) {
        dialog->release();
        return nullptr;
    }
    dialog->showDialog();
    dialog->autorelease();
    return dialog;
}

bool PropDialog::init(int page_, float delay_) {
    if (!BaseDialog::init(delay_)) return false;
    setName("PropDialog");
    page = page_;
    if (!loadRoot(kLayout) || panel == nullptr) return true;
    if (auto* close = LayoutLookup::get<velk::Widget>(panel, "btn_close", kLayout))
        close->addTouchEventListener([this](velk::Ref* s, velk::Widget::TouchEventType t) { closeTouchDown(s, t); });

    auto* list = LayoutLookup::get<velk::ListView>(panel, "list", kLayout);
    velk::Widget* model = DialogLayout::itemTemplate(kItemLayout, "bg");
    // The close button is already wired by now, so a dialog without a list can still be closed.
    if (list == nullptr || model == nullptr) return true;
    list->setItemsMargin(10);
    list->setScrollBarOpacity(0);
    const bool chinese = velk::Device::getCurrentLanguage() == velk::LanguageType::CHINESE;
    swCsveffect* effects = swCsvMgr::CreateInstance()->GetCsveffect();
    for (int id : effects->GetIDs()) {
        velk::Widget* item = model->clone();
        const velk::Size& size = item->getContentSize();
        if (auto* icon = LayoutLookup::get<velk::ImageView>(item, "icon", kItemLayout))
            icon->loadTexture(effects->Geticon(id), velk::TextureResType::PLIST);
        if (auto* des = LayoutLookup::get<velk::Text>(item, "des", kItemLayout)) {
            des->setTextAreaSize(velk::Size(280, 80));
            if (!chinese) des->setFontSize(24);
            des->setString(getLanguageText(effects->Getdes(id)));
            // Two thirds across and halfway up: in an item 420 wide and 100 high the text sits at
            // (280, 50).
            des->setPosition(velk::Vec2(size.width * 2 / 3, size.height / 2));
        }
        list->pushBackCustomItem(item);
    }
    return true;
}

void PropDialog::closeTouchDown(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    playClickSound();
    closeDialog();
}
