#pragma once

// The host when the game runs inside a Java VM: every call looks the static method up in the
// app's Java package by class, name and signature, passes its int, float, boolean and text
// arguments, converts the answer and deletes each local reference it made, so a caller may call
// in a loop inside one native frame. A class or method that is not there answers nothing, and
// the bridge logs the class, method and signature; an exception thrown by the host method is
// logged and cleared, and the call answers false, 0 or "".

#include "engine/services/HostBridge.h"

namespace velk {

class JniHost : public Host {
public:
    std::optional<HostValue> callStaticMethod(const HostCall& call) override;
};

}  // namespace velk
