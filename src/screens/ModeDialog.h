#pragma once

// The endless-mode entry: the player's best stage and a play button that spends 2 lives and
// starts an endless run, or opens the lives dialog when fewer lives are left.

#include "dialog/BaseDialog.h"

class ModeDialog : public BaseDialog {
public:
    static ModeDialog* create(float delay);
    bool init(float delay) override;

    void endlessTouch(velk::Ref* sender, velk::Widget::TouchEventType type);

protected:
    ModeDialog() = default;
    friend class BaseDialog;  // its factory constructs

private:
    void closeTouchDown(velk::Ref* sender, velk::Widget::TouchEventType type);

    bool leaving = false;  // a run was started or the lives dialog opened; the button is spent
};
