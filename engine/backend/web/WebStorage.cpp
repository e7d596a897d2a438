/*
 * Connects the game to the page's storage functions: mount() parks the callback and asks the page
 * to start, and the page answers later through velk_storage_mounted().
 */
#include "engine/backend/web/WebStorage.h"

#include "engine/services/Log.h"

#include <emscripten.h>

#include <utility>

extern "C" {
void velk_storage_mount(const char* folder);
void velk_storage_save();
}

namespace velk {

namespace {

// Holds one callback, so a second mount() before the answer replaces the first.
WebStorage::Ready& pending() {
    static WebStorage::Ready ready;
    return ready;
}

}  // namespace

void WebStorage::mount(const std::string& folder, Ready ready) {
    pending() = std::move(ready);
    velk_storage_mount(folder.c_str());
}

void WebStorage::saveChanges() { velk_storage_save(); }

void WebStorage::mounted(bool lasting) {
    if (!lasting)
        logWarning("storage: the browser keeps nothing; progress lasts only while the page is open");
    // The slot is emptied before the call, so the callback runs once and may itself mount again.
    if (Ready ready = std::exchange(pending(), nullptr)) ready(lasting);
}

}  // namespace velk

extern "C" EMSCRIPTEN_KEEPALIVE void velk_storage_mounted(int lasting) {
    velk::WebStorage::mounted(lasting != 0);
}
