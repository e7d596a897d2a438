#pragma once

// A SQLite file layer for the kill tests: it passes everything to the default layer and counts
// the writes (and truncations) of the files it opens; just before the Nth one the process is
// killed with SIGKILL, leaving the files exactly as a crash at that moment would.

struct sqlite3_vfs;

namespace velk {

class KillAtWriteVfs {
public:
    // The layer's name for sqlite3_open_v2, registered on first use; null when SQLite refuses.
    static const char* name();
    // 0 never kills; the count starts again at every call.
    static void arm(long writeNumber);
    static long writesSoFar();
};

}  // namespace velk
