#pragma once

// A long, deterministic run of store changes, played the same way by the writer process and by
// the test that checks what the writer left behind. Step s changes one thing through the stores
// (or restarts them as an app start would), at a clock time fixed by s.

#include <cstdint>
#include <map>
#include <string>

namespace ProfileScript {

// The next start of the game: a fresh game context, so the six stores and the tables are made
// again (the key-value store stays).
void resetStores();
// An app start: the stores' init in the loading screen's order, at the clock time of step s.
void startGame(int step);
// One change through the stores.
void applyStep(uint64_t seed, int step);

// Every key the stores write, read back as text; keys never written read "<unset>".
std::map<std::string, std::string> snapshot();

}  // namespace ProfileScript
