#pragma once

// The player's level: the experience bar, the next level's rewards, and the list of features
// with the level each unlocks at. A usable feature's "go" button opens its screen; the list
// starts at the first feature still locked.

#include "dialog/BaseDialog.h"

namespace velk {
class ListView;
}  // namespace velk

class GradeDialog : public BaseDialog {
public:
    static GradeDialog* create(float delay);
    bool init(float delay) override;

    void goTouchDown(velk::Ref* sender, velk::Widget::TouchEventType type);

    velk::ListView* getList() const { return list; }

protected:
    GradeDialog() = default;
    friend class BaseDialog;  // its factory constructs

private:
    void closeTouchDown(velk::Ref* sender, velk::Widget::TouchEventType type);
    void showLevel();
    void showNextRewards();
    void buildModuleList();
    void openModule(int module);

    velk::ListView* list = nullptr;  // below root
};
