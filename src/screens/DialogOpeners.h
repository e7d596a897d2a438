#pragma once

// Factories of the map's dialogs that other dialogs open by class name ("StartDialog",
// "GashaponDialog", "InfoDialog"), so a dialog can open one without depending on its class.
// Each dialog's source registers its factory; the grade dialog's jumps use them.

#include <functional>
#include <string>

namespace velk {
class Node;
}  // namespace velk

class DialogOpeners {
public:
    // Builds the dialog with delay 0 from one argument (a level, a tab); null on failure.
    using Opener = std::function<velk::Node*(int argument)>;

    static void set(const std::string& className, Opener opener);
    // The new dialog, or null (logged) when no factory is known or the factory failed.
    static velk::Node* create(const std::string& className, int argument);
    // Forgets every factory (tests).
    static void reset();
};
