/*
 * Shows the skill table as a pop-up: init collects one picture and text pair per table id and
 * leaves the building of the list to DialogLayout, and the close button ends the dialog.
 */
#include "screens/SkillInfoDialog.h"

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

SkillInfoDialog* SkillInfoDialog::create(float delay) { return createDialog<SkillInfoDialog>(delay); }

bool SkillInfoDialog::init(float delay_) {
    if (!BaseDialog::init(delay_)) return false;
    setName("SkillInfoDialog");
    // A missing layout or panel still counts as success here; the dialog then simply has no list
    // and no close button.
    if (!loadRoot(kLayout) || panel == nullptr) return true;
    if (auto* close = LayoutLookup::get<velk::Widget>(panel, "btn_close", kLayout))
        close->addTouchEventListener(
            [this](velk::Ref* s, velk::Widget::TouchEventType t) { closeTouchDown(s, t); });

    swCsvskill* table = swCsvMgr::CreateInstance()->GetCsvskill();
    std::vector<DialogLayout::DescriptionRow> rows;
    for (int id : table->GetIDs()) rows.push_back({table->Getimg_path(id), table->Getdes(id)});
    const bool chinese = velk::Device::getCurrentLanguage() == velk::LanguageType::CHINESE;
    DialogLayout::DescriptionStyle style;
    // Chinese text gets a narrower but taller area, 280 by 100, than the other languages with 320
    // by 70.
    style.area = chinese ? velk::Size(280, 100) : velk::Size(320, 70);
    style.fontSize = 28;
    style.shiftLeft = 20;
    DialogLayout::fillDescriptionList(panel, kLayout, kItemLayout, rows, style);
    return true;
}

void SkillInfoDialog::closeTouchDown(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    playClickSound();
    closeDialog();
}
