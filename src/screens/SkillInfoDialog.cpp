#include "screens/SkillInfoDialog.h"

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

SkillInfoDialog* SkillInfoDialog::create(float delay) {
    SkillInfoDialog* dialog = new (std::nothrow) SkillInfoDialog();
    if (dialog == nullptr) return nullptr;
    if (!dialog->init(delay)) {
        dialog->release();
        return nullptr;
    }
    dialog->showDialog();
    dialog->autorelease();
    return dialog;
}

bool SkillInfoDialog::init(float delay_) {
    if (!BaseDialog::init(delay_)) return false;
    setName("SkillInfoDialog");
    if (!loadRoot(kLayout) || panel == nullptr) return true;
    if (auto* close = LayoutLookup::get<velk::Widget>(panel, "btn_close", kLayout))
        close->addTouchEventListener([this](velk::Ref* s, velk::Widget::TouchEventType t) { closeTouchDown(s, t); });

    auto* list = LayoutLookup::get<velk::ListView>(panel, "list", kLayout);
    velk::Widget* model = DialogLayout::itemTemplate(kItemLayout, "bg");
    if (list == nullptr || model == nullptr) return true;
    list->setItemsMargin(10);
    list->setScrollBarOpacity(0);
    const bool chinese = velk::Device::getCurrentLanguage() == velk::LanguageType::CHINESE;
    swCsvskill* skills = swCsvMgr::CreateInstance()->GetCsvskill();
    for (int id : skills->GetIDs()) {
        velk::Widget* item = model->clone();
        const velk::Size& size = item->getContentSize();
        if (auto* icon = LayoutLookup::get<velk::ImageView>(item, "icon", kItemLayout))
            icon->loadTexture(skills->Getimg_path(id), velk::TextureResType::PLIST);
        if (auto* des = LayoutLookup::get<velk::Text>(item, "des", kItemLayout)) {
            des->setTextAreaSize(chinese ? velk::Size(280, 100) : velk::Size(320, 70));
            des->setFontSize(28);
            des->setString(getLanguageText(skills->Getdes(id)));
            des->setPosition(velk::Vec2(size.width * 2 / 3 - 20, size.height / 2));
        }
        list->pushBackCustomItem(item);
    }
    return true;
}

void SkillInfoDialog::closeTouchDown(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    playClickSound();
    closeDialog();
}
