#pragma once

// Opens when a chapter level is lost. It repeats the level's aim, offers the level's props for
// a retry (their prices are charged by the game when the retry starts; here they are only
// checked against the gold held), shows a tip, and leads back to the map or into a retry. On
// the second failure in a row of a level never passed, a teaching overlay points at a prop.

#include "dialog/BaseDialog.h"
#include "dialog/TeachOverlay.h"

#include "engine/core/Ref.h"

#include <vector>

class FailDialog : public BaseDialog {
public:
    static constexpr float kTeachDelay = 0.9f;

    static FailDialog* create(int level, float delay);
    using BaseDialog::init;
    bool init(int level, float delay);

    // Buttons
    void replayTouch();
    void homeTouch();
    void infoTouch();
    void propTouch(velk::Widget* slot);
    // The teaching overlay (type 0: a prop).
    void startTeach(int type);

    int getLevel() const { return level; }
    int getTotalPrice() const { return totalPrice; }
    const std::vector<int>& getSelectedProps() const { return selected; }
    velk::Node* getTeachOverlay() const { return teach.getLayer(); }

protected:
    friend class BaseDialog;  // its factory constructs
    FailDialog() = default;
    ~FailDialog() override;

private:
    void showAim();
    void setUpProps();
    void showTip();
    void removeTeach();
    bool isSelected(int id) const;
    bool isLevelProp(int id) const;

    int level = 0;
    int totalPrice = 0;
    std::vector<int> selected;
    std::vector<int> levelProps;
    bool propsUnlocked = false;
    TeachOverlay teach;  // on the running scene while shown
};
