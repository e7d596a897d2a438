#pragma once

// The banner between two endless stages: "level" with the stage number slides in from the
// left and "complete" from the right, they hold for a second, slide out, and the game scene
// then builds the next stage. A plain widget: no backdrop, no touch blocking. It lives about
// 2 s.

#include "engine/core/Ref.h"
#include "engine/ui/Widget.h"

class CompleteDialog : public velk::Widget {
public:
    static constexpr float kSlideIn = 0.4f;
    static constexpr float kHold = 1.0f;

    static CompleteDialog* create(int stage);
    using velk::Widget::init;
    bool init(int stage);

    // Banner exit, then the hand-over to the game.
    void showCallFun(velk::Node* node);
    void animationHideFun(velk::Node* node);

    int getStage() const { return stage; }
    velk::Node* getRoot() const { return root; }

protected:
    CompleteDialog() = default;
    // Its factory constructs.
    template <class T, class... Args>
    friend T* velk::createWithInit(Args&&... args);

private:
    int stage = 0;
    bool handedOver = false;
    velk::Node* root = nullptr;      // the layout, a child of the banner
    velk::Node* level = nullptr;     // below root
    velk::Node* complete = nullptr;  // below root
};
