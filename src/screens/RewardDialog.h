#pragma once

// The seven-day login calendar. Today is the login day counted round the week (day 7, 14, ...
// are day 7); earlier days show as collected. "Receive" pays today's row of the login table
// once: gold flies to the map's counter and the dialog closes when the last coin lands, other
// rewards close it after half a second. A tap on the backdrop closes it without taking the
// reward, which then waits for the next time the map is built.

#include "dialog/BaseDialog.h"

class RewardDialog : public BaseDialog {
public:
    static constexpr int kDays = 7;
    static constexpr float kCloseDelay = 0.5f;

    // Null when the layout cannot be loaded: a calendar without its receive button could
    // never pay.
    static RewardDialog* create(float delay);
    bool init(float delay) override;

    // Handlers
    void receiveTouchDown(velk::Ref* sender, velk::Widget::TouchEventType type);
    void okTouchDown(velk::Ref* sender, velk::Widget::TouchEventType type);

    // The login day counted round the week, 1 to 7.
    static int todayOf(int loginDay);
    int getToday() const { return today; }
    bool isReceived() const { return received; }
    // The day item of day 1 to 7 (tag), or null.
    velk::Node* getDayItem(int day) const;

protected:
    RewardDialog() = default;

private:
    friend class BaseDialog;  // its factory constructs

    void addDay(int day);
    static void markCollected(velk::Node* item);
    void pay(int type, int amount);
    void flyCoins();

    velk::Widget* receive = nullptr;  // below root
    int today = 1;
    bool received = false;
};
