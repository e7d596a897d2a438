#pragma once

// The "feature unlocked" notice opened after a level-up: the module's icon (with the props or
// skills it brings for modules 1 and 4) and its sentence, closed with "btn_ok".

#include "dialog/BaseDialog.h"

class UnlockDialog : public BaseDialog {
public:
    static UnlockDialog* create(int module, float delay);
    using BaseDialog::init;
    virtual bool init(int module, float delay);

    int getModule() const { return module; }

protected:
    UnlockDialog() = default;
    friend class BaseDialog;  // its factory constructs

private:
    void closeTouchDown(velk::Ref* sender, velk::Widget::TouchEventType type);
    void showModule();

    int module = 0;
};
