/*
 * Writes the gallery's picture index as a single HTML page with its style inline, linking to the
 * image files. The entries are walked twice: first to add up the faults and build the navigation
 * links, then to print sections, rows and figures. Both passes open a new group whenever a screen
 * or state differs from the entry before, so entries of one group must stand next to each other.
 * Text taken from the arguments goes through escapeMarkup before it reaches the page.
 */
#include "tools/gallery/ContactSheet.h"

#include "engine/services/Markup.h"

#include <fstream>

namespace {

using velk::escapeMarkup;

constexpr const char* kStyle =
    "body{font-family:sans-serif;background:#222;color:#eee;margin:16px}"
    "h2{border-bottom:1px solid #555;margin-top:32px}"
    ".row{display:flex;flex-wrap:wrap;gap:10px;align-items:flex-start;margin:8px 0 20px}"
    ".state{width:140px;font-weight:bold}"
    "figure{margin:0;width:190px}figure img{width:180px;border:1px solid #444;background:#000}"
    "figcaption{font-size:11px;color:#aaa}.fault{color:#f77;font-size:11px}"
    "nav a{color:#9cf;margin-right:10px}";

}  // namespace

bool writeContactSheet(const std::string& path, const std::string& title,
                       const std::vector<ContactSheetEntry>& entries,
                       const std::vector<std::string>& trackFaults) {
    std::ofstream out(path);
    if (!out) return false;
    out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" << escapeMarkup(title)
        << "</title><style>" << kStyle << "</style></head><body>\n<h1>" << escapeMarkup(title)
        << "</h1>\n<nav>";
    std::string screen;
    size_t faults = 0;
    for (const ContactSheetEntry& entry : entries) {
        faults += entry.faults.size();
        // Only the previous screen is remembered, so a screen that came back later in the list
        // would get a second link and a second section.
        if (entry.screen == screen) continue;
        screen = entry.screen;
        out << "<a href=\"#" << escapeMarkup(screen) << "\">" << escapeMarkup(screen) << "</a>";
    }
    out << "</nav>\n<p>" << entries.size() << " pictures, " << faults << " layout faults, "
        << trackFaults.size() << " track faults.</p>\n";
    screen.clear();
    std::string state;
    for (const ContactSheetEntry& entry : entries) {
        if (entry.screen != screen) {
            // A non-empty state means a row is still open. Clearing it at a new screen forces a
            // new row even when the state name repeats, as with props followed by skills, which
            // both have the state information.
            if (!state.empty()) out << "</div>\n";
            state.clear();
            screen = entry.screen;
            out << "<h2 id=\"" << escapeMarkup(screen) << "\">" << escapeMarkup(screen) << "</h2>\n";
        }
        if (entry.state != state) {
            if (!state.empty()) out << "</div>\n";
            state = entry.state;
            out << "<div class=\"row\"><div class=\"state\">" << escapeMarkup(state) << "</div>";
        }
        out << "<figure><a href=\"" << escapeMarkup(entry.picture) << "\"><img loading=\"lazy\" src=\""
            << escapeMarkup(entry.picture) << "\"></a><figcaption>" << escapeMarkup(entry.shape) << ", "
            << escapeMarkup(entry.language) << "</figcaption>";
        for (const std::string& fault : entry.faults)
            out << "<div class=\"fault\">" << escapeMarkup(fault) << "</div>";
        out << "</figure>";
    }
    if (!state.empty()) out << "</div>\n";
    out << "<h2 id=\"tracks\">tracks</h2>\n";
    if (trackFaults.empty()) out << "<p>Every track lies inside the play area, clear of the HUD.</p>\n";
    for (const std::string& fault : trackFaults)
        out << "<div class=\"fault\">" << escapeMarkup(fault) << "</div>\n";
    out << "</body></html>\n";
    return static_cast<bool>(out);
}
