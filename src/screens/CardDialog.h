#pragma once

// A short note on upgrade cards, opened from the skill tab's card panel; closed with "btn_ok".

#include "dialog/BaseDialog.h"

class CardDialog : public BaseDialog {
public:
    static CardDialog* create(float delay);
    bool init(float delay) override;

protected:
    CardDialog() = default;
    friend class BaseDialog;  // its factory constructs

private:
    void closeTouchDown(velk::Ref* sender, velk::Widget::TouchEventType type);
};
