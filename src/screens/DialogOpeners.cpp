/*
 * Keeps a table from class name to factory function, filled by set() and read by create().
 */
#include "screens/DialogOpeners.h"

#include "engine/services/Log.h"

#include <map>

namespace {

std::map<std::string, DialogOpeners::Opener>& openers() {
    // Built on first use, so a factory can be registered during static initialisation whatever
    // order the sources start in.
    static std::map<std::string, DialogOpeners::Opener> table;
    return table;
}

}  // namespace

void DialogOpeners::set(const std::string& className, Opener opener) {
    // A second registration under the same name replaces the first.
    openers()[className] = std::move(opener);
}

velk::Node* DialogOpeners::create(const std::string& className, int argument) {
    auto found = openers().find(className);
    // An empty function counts as missing, since calling one would throw.
    if (found == openers().end() || !found->second) {
        velk::logWarning("%s cannot be opened: no factory is registered", className.c_str());
        return nullptr;
    }
    return found->second(argument);
}

void DialogOpeners::reset() { openers().clear(); }
