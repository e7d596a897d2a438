#pragma once

// One running game per profile folder. Two games writing one profile lose whole level results
// without a word (each keeps its own lists in memory and writes them back whole), so the game
// holds an exclusive lock on "profile.lock" in the folder for as long as it runs; the system
// frees it when the process ends, a crash included. The file holds the holder's process id,
// for the message a second game prints.

#include <string>

namespace velk {

class ProfileLock {
public:
    ProfileLock() = default;
    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

    // True when this process now holds the folder, or when the folder takes no writes at all
    // (nothing to guard: the store finds the profile read-only). False with a sentence in
    // `whyNot` when another process holds it (naming it when it can) or the lock file cannot
    // be made.
    bool acquire(const std::string& folder, std::string& whyNot);
    void release();
    bool isHeld() const { return _fd >= 0; }

    static constexpr const char* kFileName = "profile.lock";

private:
    int _fd = -1;
};

}  // namespace velk
