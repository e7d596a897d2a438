/*
 * Loads the notice's layout, wires its OK button and lets showModule fill in the picture and
 * sentence from the module's table row. The tap ends in closeDialog.
 */
#include "dialog/UnlockDialog.h"

#include "config/formatTableText.h"
#include "config/getLanguageText.h"
#include "config/swCsvMgr.h"
#include "dialog/DialogLayout.h"
#include "dialog/LayoutLookup.h"
#include "progress/ModulesData.h"

#include "engine/services/Log.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

#include <new>

namespace {

const char* const kLayout = "UI/UnlockDialog.csb";

// Adds nothing when the image cannot be created. The position is in the panel's space.
void addSideImage(velk::Node* panel, const char* frame, const velk::Vec2& at) {
    velk::ImageView* image = velk::ImageView::create(frame, velk::TextureResType::PLIST);
    if (image == nullptr) return;
    image->setPosition(at);
    panel->addChild(image);
}

}  // namespace

UnlockDialog* UnlockDialog::create(int module, float delay) {
    return createDialog<UnlockDialog>(module, delay);
}

bool UnlockDialog::init(int module_, float delay_) {
    if (!BaseDialog::init(delay_)) return false;
    setName("UnlockDialog");
    module = module_;
    // Without its layout the dialog is still created, only empty.
    if (!loadRoot(kLayout) || panel == nullptr) return true;

    if (auto* ok = LayoutLookup::get<velk::Widget>(panel, "btn_ok", kLayout))
        ok->addTouchEventListener(
            [this](velk::Ref* s, velk::Widget::TouchEventType t) { closeTouchDown(s, t); });
    showModule();
    return true;
}

void UnlockDialog::showModule() {
    const csvmodules_s* row = swCsvMgr::CreateInstance()->GetCsvmodules()->GetByID(module);
    // Leaves just this method: init has wired the button before the call, so a notice without
    // content can still be closed.
    if (row == nullptr) {
        velk::logError("csv/modules.csv: no module %d; the unlock notice shows no feature", module);
        return;
    }
    if (auto* icon = LayoutLookup::get<velk::ImageView>(panel, "icon", kLayout)) {
        icon->loadTexture(std::string(row->icon), velk::TextureResType::PLIST);
        // The icon is a direct child of the panel, so its position also serves for images added
        // there. With the icon at x = 300 the side images stand at 160 and 440, on the same
        // height.
        const velk::Vec2& at = icon->getPosition();
        // Modules other than these two show their icon alone.
        if (module == MODULE_PROPS) {
            addSideImage(panel, "reducedspeed.png", velk::Vec2(at.x - 140, at.y));
            addSideImage(panel, "add10S.png", velk::Vec2(at.x + 140, at.y));
        } else if (module == MODULE_SKILLS) {
            addSideImage(panel, "convertball.png", velk::Vec2(at.x - 140, at.y));
            addSideImage(panel, "laserball.png", velk::Vec2(at.x + 140, at.y));
        }
    }
    // Two texts are joined into one: a shared opening with the unlock level filled in, then the
    // module's own description.
    if (auto* des = LayoutLookup::get<velk::Text>(panel, "des", kLayout))
        des->setString(formatTableText(getLanguageText(60), {row->unlockLevel}) +
                       getLanguageText(row->desid));
}

void UnlockDialog::closeTouchDown(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    playClickSound();
    closeDialog();
}
