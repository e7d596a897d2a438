#pragma once

// Sells lives for gold: three offers of 1, 3 and 5 lives for 100, 290 and 470 gold. The bought
// hearts fly to the lives counter; when the dialog was opened because a level or the endless
// run lacked lives, the last heart starts that game (the endless run once 2 lives are there).
// An offer is paid for before anything is given: without the gold nothing happens.

#include "context/GameMode.h"
#include "dialog/BaseDialog.h"

#include <vector>

namespace velk {
class ListView;
}  // namespace velk

class AddLoveDialog : public BaseDialog {
public:
    // [skills] is not kept: a game started here uses the skills equipped at that moment.
    static AddLoveDialog* create(Game_Mode mode, int level, const std::vector<int>& props,
                                 const std::vector<int>& skills, float delay);
    using BaseDialog::init;
    virtual bool init(Game_Mode mode, int level, const std::vector<int>& props,
                      const std::vector<int>& skills, float delay);

    void updataItemState();
    void updataLoveNum();
    // World position where offer n's hearts start, and where they land (the centre of "love").
    velk::Vec2 getStartPos(int n) const;
    velk::Vec2 getEndPos() const;

    // Handlers
    void buyTouchDown(velk::Ref* sender, velk::Widget::TouchEventType type);
    void closeTouchDown(velk::Ref* sender, velk::Widget::TouchEventType type);

    int getPrice(int n) const { return n >= 0 && n < 3 ? prices[static_cast<size_t>(n)] : 0; }
    velk::ListView* getList() const { return list; }

protected:
    AddLoveDialog() = default;
    friend class BaseDialog;  // its factory constructs

private:
    void buildOffers();
    void heartArrived(velk::Node* heart, bool last);
    velk::Widget* offerItem(int n) const;

    Game_Mode mode = MODE_LEVEL;
    int level = 0;
    std::vector<int> props;
    std::vector<int> prices{100, 290, 470};
    velk::ListView* list = nullptr;  // below root
    bool started = false;
};
