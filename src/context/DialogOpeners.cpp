/*
 * Keeps one factory per class name, a later registration replacing the earlier, and builds dialogs
 * on request.
 */
#include "context/DialogOpeners.h"

#include "engine/services/Log.h"

void DialogOpeners::set(const std::string& className, Opener opener) {
    _openers[className] = std::move(opener);
}

velk::Node* DialogOpeners::create(const std::string& className, int argument) const {
    auto found = _openers.find(className);
    // An empty function counts as unregistered, because calling it would throw.
    if (found == _openers.end() || !found->second) {
        velk::logWarning("%s cannot be opened: no factory is registered", className.c_str());
        return nullptr;
    }
    return found->second(argument);
}
