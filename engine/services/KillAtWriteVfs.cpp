/*
 * Puts a counting layer between SQLite and its default file layer, and kills the process when a
 * chosen write comes up. `name` registers the layer on first use, `vfsOpen` pairs each opened file
 * with the default layer's own file object, and the file functions forward to that object. Writes
 * and truncations pass through `countWrite` first. The counters are process-wide, so all files
 * opened through the layer share one count, restarted by `arm`.
 */
#include "engine/services/KillAtWriteVfs.h"

#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>

namespace velk {

namespace {

long gKillAt = 0;
long gWrites = 0;
// The default layer as found when `name` first ran; `vfsOpen` needs it, and it is set before the
// layer can be opened.
sqlite3_vfs* gBase = nullptr;
sqlite3_vfs gVfs{};
bool gRegistered = false;

// Our file: the default layer's file object follows it in the same allocation.
struct File {
    // Must stay the first member: SQLite handles the object as a plain sqlite3_file, and `real`
    // casts that pointer back to File.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

// Runs before the write is passed on. After arm(3) two writes reach the file and the third does
// not.
void countWrite() {
    ++gWrites;
    if (gKillAt > 0 && gWrites >= gKillAt) {
        // As sudden as a crash: no flush, no exit handlers.
        kill(getpid(), SIGKILL);
        _exit(137);
    }
}

int fileClose(sqlite3_file* f) {
    // Without methods the default layer has nothing open, so there is nothing to close.
    const int rc = real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
    return rc;
}
int fileRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}
int fileWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    countWrite();
    return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
    countWrite();
    return real(f)->pMethods->xTruncate(real(f), size);
}
// Syncs are passed on uncounted, so they do not shift the number of a write.
int fileSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int fileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int fileLock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int fileUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int fileCheckLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int fileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int fileSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int fileDevice(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
// The shared memory calls are forwarded uncounted as well; the count covers file writes and
// truncations only.
int fileShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int fileShmUnmap(sqlite3_file* f, int deleteFlag) {
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}
int fileFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return real(f)->pMethods->xFetch(real(f), offset, amount, out);
}
int fileUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return real(f)->pMethods->xUnfetch(real(f), offset, page);
}

// The entries follow the field order of sqlite3_io_methods. Version 3 tells SQLite that the shared
// memory and the fetch functions are both present.
const sqlite3_io_methods kMethods = {
    3,           fileClose,      fileRead,      fileWrite,   fileTruncate,   fileSync,   fileSize,
    fileLock,    fileUnlock,     fileCheckLock, fileControl, fileSectorSize, fileDevice, fileShmMap,
    fileShmLock, fileShmBarrier, fileShmUnmap,  fileFetch,   fileUnfetch,
};

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    File* ours = reinterpret_cast<File*>(file);
    // The default layer's object starts right behind ours; the room for it comes from szOsFile,
    // set in `name`.
    ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
    // Cleared first, so that after the open a non-null value can only come from the default layer.
    ours->real->pMethods = nullptr;
    const int rc = gBase->xOpen(gBase, name, ours->real, flags, outFlags);
    // SQLite calls xClose when pMethods is set, even after a failed open.
    ours->base.pMethods = ours->real->pMethods != nullptr ? &kMethods : nullptr;
    return rc;
}

}  // namespace

const char* KillAtWriteVfs::name() {
    if (!gRegistered) {
        gBase = sqlite3_vfs_find(nullptr);
        if (gBase == nullptr) return nullptr;
        // The copy takes over what is not replaced below, such as deleting files and telling the
        // time, from the default layer.
        gVfs = *gBase;
        gVfs.zName = "velk-kill-at-write";
        gVfs.szOsFile = static_cast<int>(sizeof(File)) + gBase->szOsFile;
        gVfs.xOpen = vfsOpen;
        gVfs.pNext = nullptr;
        // The 0 keeps the default layer as the default: only connections that ask for this name go
        // through the counter.
        if (sqlite3_vfs_register(&gVfs, 0) != SQLITE_OK) return nullptr;
        gRegistered = true;
    }
    return gVfs.zName;
}

void KillAtWriteVfs::arm(long writeNumber) {
    gKillAt = writeNumber;
    gWrites = 0;
}

long KillAtWriteVfs::writesSoFar() { return gWrites; }

}  // namespace velk
