/*
 * Gathers an icon and a description for each id of the effect table and hands the rows to
 * DialogLayout::fillDescriptionList, which fills the panel using the item layout. The close
 * button's listener leads through closeTouchDown to closeDialog.
 */
#include "dialog/PropDialog.h"

#include "config/swCsvMgr.h"
#include "dialog/DialogLayout.h"
#include "dialog/LayoutLookup.h"

#include "engine/services/Device.h"
#include "engine/ui/Widget.h"

#include <new>
#include <vector>

namespace {

const char* const kLayout = "UI/PropDialog.csb";
const char* const kItemLayout = "UI/PropItem.csb";

}  // namespace

PropDialog* PropDialog::create(int page, float delay) { return createDialog<PropDialog>(page, delay); }

bool PropDialog::init(int page_, float delay_) {
    if (!BaseDialog::init(delay_)) return false;
    setName("PropDialog");
    page = page_;
    // A missing layout still counts as success: the dialog exists but stays empty, and the code
    // below may rely on a panel.
    if (!loadRoot(kLayout) || panel == nullptr) return true;
    if (auto* close = LayoutLookup::get<velk::Widget>(panel, "btn_close", kLayout))
        close->addTouchEventListener(
            [this](velk::Ref* s, velk::Widget::TouchEventType t) { closeTouchDown(s, t); });

    swCsveffect* table = swCsvMgr::CreateInstance()->GetCsveffect();
    std::vector<DialogLayout::DescriptionRow> rows;
    for (int id : table->GetIDs()) rows.push_back({table->Geticon(id), table->Getdes(id)});
    DialogLayout::DescriptionStyle style;
    style.area = velk::Size(280, 80);
    // Chinese keeps the style's own default size.
    if (velk::Device::getCurrentLanguage() != velk::LanguageType::CHINESE) style.fontSize = 24;
    DialogLayout::fillDescriptionList(panel, kLayout, kItemLayout, rows, style);
    return true;
}

void PropDialog::closeTouchDown(velk::Ref*, velk::Widget::TouchEventType type) {
    // Acts only when the finger lifts on the button; the began, moved and cancelled events pass
    // by.
    if (type != velk::Widget::TouchEventType::ENDED) return;
    playClickSound();
    closeDialog();
}
