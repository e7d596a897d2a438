#include "bot/BotProfile.h"

namespace {

// Novice: misses by a ball width now and then, slow to react, sees only the group in front of
// it. Expert: precise, quick, plans two shots and every chain reaction.
const BotProfile kProfiles[] = {
    {"novice", 22.0f, 1.0f, 0.7f, 1, 2.0f, false},
    {"casual", 10.0f, 0.55f, 1.3f, 2, 5.0f, true},
    {"expert", 3.0f, 0.25f, 2.6f, 3, 9.0f, true},
};

}  // namespace

bool BotProfile::named(const std::string& name, BotProfile& out) {
    for (const BotProfile& p : kProfiles) {
        if (p.name == name) {
            out = p;
            return true;
        }
    }
    return false;
}

std::vector<std::string> BotProfile::names() {
    std::vector<std::string> out;
    for (const BotProfile& p : kProfiles) out.push_back(p.name);
    return out;
}
