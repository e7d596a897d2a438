#pragma once

// A dialog that must not be closed by the back key at this moment (the gashapon while its reels
// spin: closing then would lose the spent token and leave the spin sound looping). The level
// map's back key consumes the key and closes nothing while the first open dialog refuses.

class BackKeyGuard {
public:
    virtual ~BackKeyGuard() = default;

    virtual bool refusesBackKey() const = 0;
};
