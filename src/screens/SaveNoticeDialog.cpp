/*
 * Turns a store's trouble report into a dialog with a title, a reason and a path. The report is
 * read only during init and not kept, so the dialog does not follow later changes.
 */
#include "screens/SaveNoticeDialog.h"

#include "config/getLanguageText.h"
#include "dialog/WidgetText.h"

#include "engine/ui/Text.h"

#include <algorithm>

namespace {

constexpr const char* kLayout = "UI/SaveNotice.csb";

// Long texts (a deep profile folder, a long title) are scaled to fit their place.
void fitWidth(velk::Node* node, float width) {
    // A lookup that found nothing can be passed straight in.
    if (node == nullptr) return;
    const float wide = node->getContentSize().width;
    // A text 500 wide in a place of 370 is scaled to 0.74, in height as well; one that fits gets
    // scale 1.
    node->setScale(wide > width ? width / wide : 1.0f);
}

}  // namespace

SaveNoticeDialog* SaveNoticeDialog::create(const velk::UserDefault::Report& report, float delay) {
    return createDialog<SaveNoticeDialog>(report, delay);
}

int SaveNoticeDialog::reasonTextId(velk::UserDefault::Trouble trouble) {
    using Trouble = velk::UserDefault::Trouble;
    // There is no default case, so a compiler that checks enum switches can point out a new reason
    // without a text.
    switch (trouble) {
    case Trouble::Damaged: return 802;
    case Trouble::NewerVersion: return 803;
    case Trouble::ReadOnly: return 804;
    case Trouble::CannotOpen: return 805;
    case Trouble::NoFolder: return 806;
    case Trouble::WriteFailed: return 807;
    case Trouble::None: break;
    }
    return 0;
}

bool SaveNoticeDialog::init(const velk::UserDefault::Report& report, float delay_) {
    if (!BaseDialog::init(delay_)) return false;
    setName("SaveNoticeDialog");
    // Counts as a success even without a layout; the notice then has no content.
    if (!loadRoot(kLayout) || panel == nullptr) return true;
    velk::Node* title = findByPath("bg/title");
    WidgetText::set(title, getLanguageText(kTitleText));
    // Follows the text, since the scale is worked out from the width of the new title.
    fitWidth(title, 370.0f);
    WidgetText::set(findByPath("bg/des"), getLanguageText(reasonTextId(report.trouble)));
    // Where the profile is: the player finds the untouched file there (or frees that disk).
    WidgetText::set(findByPath("bg/path"), report.path);
    onButtonEnded(findByPath<velk::Widget>("bg/btn_ok"), [this] { closeDialog(); });
    return true;
}
