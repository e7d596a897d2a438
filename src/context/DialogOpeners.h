#pragma once

// Factories of the map's dialogs that other dialogs open by class name ("StartDialog",
// "GashaponDialog", "InfoDialog", "RewardDialog"), so a dialog can open one without depending
// on its class. The app registers them; the grade dialog's and the info dialog's jumps and the
// map's menu use them.

#include <functional>
#include <map>
#include <string>

namespace velk {
class Node;
}  // namespace velk

class DialogOpeners {
public:
    // Builds the dialog with delay 0 from one argument (a level, a tab); null on failure.
    using Opener = std::function<velk::Node*(int argument)>;

    void set(const std::string& className, Opener opener);
    // The new dialog, or null (logged) when no factory is known or the factory failed.
    velk::Node* create(const std::string& className, int argument) const;

private:
    std::map<std::string, Opener> _openers;
};
