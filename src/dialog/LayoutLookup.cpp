/*
 * Logs a failed widget lookup, telling a missing widget from one of another type.
 */
#include "dialog/LayoutLookup.h"

#include "engine/services/Log.h"

void LayoutLookup::report(const std::string& path, const char* layout, bool wrongKind) {
    velk::logError("%s: widget \"%s\" %s; that part of the dialog is skipped", layout, path.c_str(),
                   wrongKind ? "is of the wrong kind" : "is missing");
}
