/*
 * Loads a layout file, finds one named widget in it and hands out a copy, logging which of the two
 * steps failed.
 */
#include "screens/DialogLayout.h"

#include "engine/assets/LayoutReader.h"
#include "engine/services/Log.h"
#include "engine/ui/Widget.h"

velk::Widget* DialogLayout::itemTemplate(const char* file, const char* name) {
    velk::Node* layout = velk::LayoutReader::load(file);
    if (layout == nullptr) {
        velk::logError("%s: item layout could not be loaded; no items are shown", file);
        return nullptr;
    }
    // The cast gives null both for a missing child and for one that is not a widget.
    auto* item = dynamic_cast<velk::Widget*>(layout->getChildByName(name));
    if (item == nullptr) {
        velk::logError("%s: item widget \"%s\" is missing; no items are shown", file, name);
        return nullptr;
    }
    return item->clone();
}
