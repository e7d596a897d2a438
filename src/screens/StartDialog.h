#pragma once

// Opens before a level: its number, aim and earned stars, and the level's props to take along.
// Props are only checked against the gold held here; the game charges them when the level
// starts. Play starts the level (after an interstitial when one is loaded) or, without a life,
// hands the level and props to the lives dialog. The first start of level 3 teaches the prop
// information button, the first start of level 6 offers a prop for free and teaches it.
//
// The teaching overlay lies on the running scene above the dialog; it shows a copy of one
// control, whose touch acts for the real one, and swallows every other touch.

#include "dialog/BaseDialog.h"
#include "dialog/TeachOverlay.h"

#include "engine/core/Ref.h"
#include "engine/ui/CheckBox.h"

#include <vector>

class StartDialog : public BaseDialog {
public:
    static constexpr float kTeachDelay = 0.9f;
    static constexpr int kTeachInfo = -1;
    static constexpr int kTeachPlay = -2;
    static constexpr int kLevel6FreeProp = 5;

    // Null when the level has no row in the level table.
    static StartDialog* create(int level, float delay);
    using BaseDialog::init;
    virtual bool init(int level, float delay);

    // Handlers
    void playTouch();
    void closeTouch();
    void infoTouch();
    void propTouch(velk::Widget* slot);
    void selectCheck(velk::CheckBox* box, velk::CheckBox::EventType type);
    // One teaching step: kTeachInfo, kTeachPlay or a prop id (the free prop).
    void startTeach(int type);

    int getLevel() const { return level; }
    int getTotalPrice() const { return totalPrice; }
    int getFreeProp() const { return freeProp; }
    const std::vector<int>& getSelectedProps() const { return selected; }
    velk::Node* getTeachOverlay() const { return teach.getLayer(); }

protected:
    StartDialog() = default;
    ~StartDialog() override;
    void onExit() override;

private:
    friend class BaseDialog;  // its factory constructs

    void showAim();
    void setUpProps();
    void showStars();
    // Adds the prop's price to the sum and keeps it when the gold covers the sum; otherwise
    // takes it out again and opens the gold dialog. True when the prop was added.
    bool choose(int id);
    void drop(int id);
    int priceOf(int id) const;
    bool isSelected(int id) const;
    velk::Widget* slotOf(int id) const;
    void removeTeach();
    // A copy of [control] for the overlay, placed where the control is on screen, whose touch
    // ended runs [action] on the open start dialog.
    velk::Widget* teachCopy(velk::Widget* control, void (*action)(StartDialog&, velk::Widget*));

    int level = 0;
    int totalPrice = 0;
    int freeProp = 0;
    std::vector<int> selected;
    TeachOverlay teach;  // on the running scene while shown
};
