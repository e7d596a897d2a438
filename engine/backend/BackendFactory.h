#pragma once

// The one place that decides what the engine runs on. The desktop backend is the SDL window; the
// headless one draws nothing and decodes pictures and fonts as the desktop does, so sizes are the
// same. A build for another platform chooses its own backend and decoders here.

#include "engine/backend/Backend.h"
#include "engine/backend/headless/HeadlessBackend.h"

#include <memory>
#include <string>

namespace velk {

enum class BackendKind { DESKTOP, HEADLESS };

std::unique_ptr<Backend> createBackend(BackendKind kind);
// Whether a backend of [kind] can open a view that someone sees; false, with the reason, when not
// (the desktop without a display). The headless one always can.
bool isBackendAvailable(BackendKind kind, std::string& reason);
// The headless backend as itself, for whoever injects input or steps it by hand.
std::unique_ptr<HeadlessBackend> createHeadlessBackend();

}  // namespace velk
