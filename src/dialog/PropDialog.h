#pragma once

// The list of props with their icons and descriptions, one item per row of the effect table.
// The page argument is kept for the callers and does not change the content.

#include "dialog/BaseDialog.h"

class PropDialog : public BaseDialog {
public:
    static PropDialog* create(int page, float delay);
    using BaseDialog::init;
    virtual bool init(int page, float delay);

    int getPage() const { return page; }

protected:
    PropDialog() = default;
    friend class BaseDialog;  // its factory constructs

private:
    void closeTouchDown(velk::Ref* sender, velk::Widget::TouchEventType type);

    int page = 0;
};
