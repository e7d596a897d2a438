#include "engine/core/Application.h"

namespace velk {

namespace {

Application* gCurrent = nullptr;

}  // namespace

Application* Application::getInstance() { return gCurrent; }

Application::Application() { gCurrent = this; }

Application::~Application() {
    if (gCurrent == this) gCurrent = nullptr;
}

}  // namespace velk
