/*
 * Shows a fixed text with one button that closes the dialog; create() goes through the shared
 * dialog factory, and init() wires up what the layout offers.
 */
#include "screens/CardDialog.h"

#include "config/getLanguageText.h"
#include "dialog/DialogLayout.h"
#include "dialog/LayoutLookup.h"

#include "engine/ui/Text.h"

#include <new>

namespace {

const char* const kLayout = "UI/CardDialog.csb";

}  // namespace

CardDialog* CardDialog::create(float delay) { return createDialog<CardDialog>(delay); }

bool CardDialog::init(float delay_) {
    if (!BaseDialog::init(delay_)) return false;
    setName("CardDialog");
    // Without a usable layout the dialog still counts as created, only without its text and its
    // button handler.
    if (!loadRoot(kLayout) || panel == nullptr) return true;
    if (auto* ok = LayoutLookup::get<velk::Widget>(panel, "btn_ok", kLayout))
        ok->addTouchEventListener(
            [this](velk::Ref* s, velk::Widget::TouchEventType t) { closeTouchDown(s, t); });
    if (auto* des = LayoutLookup::get<velk::Text>(panel, "des", kLayout))
        des->setString(getLanguageText(172));
    return true;
}

void CardDialog::closeTouchDown(velk::Ref*, velk::Widget::TouchEventType type) {
    // The listener hears every phase of a touch; acting on the end alone closes the dialog once
    // per tap.
    if (type != velk::Widget::TouchEventType::ENDED) return;
    playClickSound();
    closeDialog();
}
