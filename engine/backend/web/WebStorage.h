#pragma once

// A folder of the page's file system that outlives the page: its files are kept in the
// browser's IndexedDB, read back before the game starts and written again at the end of every
// frame in which one of them changed (so what a store commits is lasting a frame later, and a
// reload or a closed tab keeps it). When the browser refuses the storage or it is full, the
// player is told by the page and the game goes on; a failed write is tried again a little later.

#include <functional>
#include <string>

namespace velk {

class WebStorage {
public:
    using Ready = std::function<void(bool lasting)>;

    // Makes [folder], fills it from the browser's storage and then calls [ready] (false when the
    // browser refused: the folder then lives only as long as the page).
    static void mount(const std::string& folder, Ready ready);
    // Writes what changed since the last write; cheap when nothing did.
    static void saveChanges();
    // Called by the page when the mount is done.
    static void mounted(bool lasting);
};

}  // namespace velk
