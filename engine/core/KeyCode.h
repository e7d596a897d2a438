#pragma once

// Keys the engine reports. The back key is the phone's back button; desktop backends map
// Escape to it. The engine itself never reacts to any key.

namespace velk {

enum class KeyCode {
    KEY_NONE,
    KEY_BACK,
    KEY_MENU,
    KEY_ENTER,
    KEY_SPACE,
    KEY_LEFT_ARROW,
    KEY_RIGHT_ARROW,
    KEY_UP_ARROW,
    KEY_DOWN_ARROW,
    KEY_F1,
    KEY_F2,
    KEY_F3,
    KEY_F4,
};

}  // namespace velk
