#pragma once

// The list of skills with their icons and descriptions, one item per row of the skill table,
// in the prop list's layout. Opened from the skill tab's information button.

#include "dialog/BaseDialog.h"

class SkillInfoDialog : public BaseDialog {
public:
    static SkillInfoDialog* create(float delay);
    bool init(float delay) override;

protected:
    SkillInfoDialog() = default;
    friend class BaseDialog;  // its factory constructs

private:
    void closeTouchDown(velk::Ref* sender, velk::Widget::TouchEventType type);
};
