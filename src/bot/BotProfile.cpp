#include "bot/BotProfile.h"

namespace {

// Novice: misses by a ball width now and then, slow to react, sees only the group in front of
// it. Expert: precise, quick, plans two shots and every chain reaction.
//
// Casual: someone on a phone with the thumb, neither careful nor hurried. A relaxed thumb tap
// lands about 1.5 mm from where it was meant (standard deviation); the 720 design px across a
// 64-71 mm wide phone screen are about 10.7 px a millimetre, so 16 px, a quarter of a ball.
// Finding a ball to match and moving the thumb there takes about 0.7 s (a choice of target,
// then an aimed movement), and such a player fires about once a second, glancing at the next
// ball in between. They see the group their shot makes and swap when the ball in hand has
// nowhere to go; what a closing gap sets off comes as a surprise, not a plan.
const BotProfile kProfiles[] = {
    {"novice", 22.0f, 1.0f, 0.7f, 1, 2.0f, false},
    {"casual", 16.0f, 0.7f, 1.0f, 1, 5.0f, true},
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
