#pragma once

// Where touches and keys come from: the desktop window's events, or what a test, the bot or a
// script injects. The main loop polls its backend's input once before every frame; the source
// hands what arrived since to the director's event dispatcher.

namespace velk {

class InputSource {
public:
    virtual ~InputSource() = default;

    virtual void poll() = 0;
};

}  // namespace velk
